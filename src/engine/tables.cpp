// The list of the six tables and the story built into the program.
#include "tables.hpp"

#include "action.hpp"
#include "data.hpp"
#include "flag.hpp"
#include "item.hpp"
#include "room.hpp"
#include "room_in.hpp"
#include "word.hpp"

// Ties each table id to its file name, progress line, text and loader, so a table can be found by
// id or all can be walked in load order. The pointer to member lets one row pick its text out of
// whichever TableTexts is given.
const std::array<TableKind, 6> kTableKinds{{
    {TableId::words, "words.txt", "loaded words", &TableTexts::words, game_load_words},
    {TableId::flags, "flags.txt", "loaded flags", &TableTexts::flags, game_load_flags},
    {TableId::actions, "actions.txt", "loaded actions", &TableTexts::actions, game_load_actions},
    {TableId::rooms, "rooms.txt", "loaded rooms", &TableTexts::rooms, game_load_rooms},
    {TableId::room_ins, "room_ins.txt", "loaded room ins", &TableTexts::room_ins,
     game_load_room_ins},
    {TableId::items, "items.txt", "loaded items", &TableTexts::items, game_load_items},
}};

const TableKind& table_kind(TableId id) {
    for (const TableKind& kind : kTableKinds) {
        if (kind.id == id) {
            return kind;
        }
    }
    // Reached only for an id with no row.
    return kTableKinds[0];
}

TableTexts builtin_tables() {
    // Filled by position, so the pairs must follow the member order of TableTexts; a swapped pair
    // would still compile.
    return TableTexts{
        {data_words_txt, data_words_txt_len},       {data_flags_txt, data_flags_txt_len},
        {data_actions_txt, data_actions_txt_len},   {data_rooms_txt, data_rooms_txt_len},
        {data_room_ins_txt, data_room_ins_txt_len}, {data_items_txt, data_items_txt_len},
    };
}
