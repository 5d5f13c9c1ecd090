// The flag table: one "NAME|VALUE" per line, the value read as a decimal
// number; lookups by exact name in table order.
#include "flag.hpp"

#include "data.hpp"
#include "game.hpp"
#include "util.hpp"

#include <memory>

void game_load_flags(Game& game) { game_load_flags(game, {data_flags_txt, data_flags_txt_len}); }

void game_load_flags(Game& game, std::string_view text) {
    game.flags = std::make_unique<FlagTable>();
    begin_loading_table("flags.txt");
    parse_multiline_string(game, text, load_flag);
    end_loading_table();
    report("loaded flags");
}

void load_flag(Game& game, char* line) {
    FlagTable& table = *game.flags;
    char* cursor = line;
    const char* name = cut_piece(cursor, "|");
    const char* value = cut_piece(cursor, "|");
    if (name == nullptr) {
        report_load_problem("a flag needs a name; line refused");
        return;
    }
    if (value == nullptr) {
        report_load_problem("flag " + std::string(name) + " has no value column; line refused");
        return;
    }
    if (table.count >= kFlagCapacity) {
        report_load_problem("the flag table holds at most 200 flags; line refused");
        return;
    }
    Flag& flag = table.entries[static_cast<std::size_t>(table.count)];
    flag.name = name;
    flag.value = read_table_number(value);
    ++table.count;
}

const Flag* find_flag(const FlagTable& table, std::string_view name) {
    for (std::int32_t i = 0; i < table.count; ++i) {
        const Flag& flag = table.entries[static_cast<std::size_t>(i)];
        if (flag.name == name) {
            return &flag;
        }
    }
    report("Couldn't find flag " + std::string(name));
    return nullptr;
}

Flag* find_flag(FlagTable& table, std::string_view name) {
    return const_cast<Flag*>(find_flag(static_cast<const FlagTable&>(table), name));
}

std::int32_t flag_value(const FlagTable& table, std::string_view name) {
    const Flag* flag = find_flag(table, name);
    return flag != nullptr ? flag->value : -1;
}
