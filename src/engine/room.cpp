// The room table: one room name per line (anything after a "|" ignored), the
// first line being the starting room.
#include "room.hpp"

#include "data.hpp"
#include "game.hpp"
#include "util.hpp"

void game_load_rooms(Game& game) {
    game_load_rooms(game, {data_rooms_txt, data_rooms_txt_len});
}

void game_load_rooms(Game& game, std::string_view text) {
    load_table(game, game.rooms, "rooms.txt", text, load_room, "loaded rooms");
}

void load_room(Game& game, char* line) {
    RoomTable& table = *game.rooms;
    char* cursor = line;
    const Piece name = cut_piece(cursor, "|");
    if (!name) {
        report_load_problem("a room needs a name; line refused");
        return;
    }
    if (table.entries.full()) {
        report_load_problem("the room table holds at most 100 rooms; line refused");
        return;
    }
    Room& room = table.entries.add();
    room.name = name.view();
    room.visited = false;
    ++table.count;
}

Room* find_room(RoomTable& table, std::string_view name) {
    Room* room = find_by_name(table, name);
    if (room == nullptr) {
        report("Couldn't find room " + std::string(name));
    }
    return room;
}

void free_rooms(RoomTable& table) {
    for (std::int32_t i = 0; i < table.count; ++i) {
        free_room(table.entries[static_cast<std::size_t>(i)]);
    }
}

void free_room(Room& room) {
    std::string().swap(room.name);
}
