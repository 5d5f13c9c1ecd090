// The flag table: one "NAME|VALUE" per line, the value read as a decimal
// number; lookups by exact name in table order.
#include "flag.hpp"

#include "data.hpp"
#include "game.hpp"
#include "util.hpp"

void game_load_flags(Game& game) {
    game_load_flags(game, {data_flags_txt, data_flags_txt_len});
}

void game_load_flags(Game& game, std::string_view text) {
    load_table(game, game.flags, "flags.txt", text, load_flag, "loaded flags");
}

void load_flag(Game& game, char* line) {
    FlagTable& table = *game.flags;
    char* cursor = line;
    const Piece name = cut_piece(cursor, "|");
    const Piece value = cut_piece(cursor, "|");
    if (!name) {
        report_load_problem("a flag needs a name; line refused");
        return;
    }
    if (!value) {
        report_load_problem("flag " + std::string(name.view()) +
                            " has no value column; line refused");
        return;
    }
    if (table.entries.full()) {
        report_load_problem("the flag table holds at most 200 flags; line refused");
        return;
    }
    Flag& flag = table.entries.add();
    flag.name = name.view();
    flag.value = read_table_number(value.text);
    ++table.count;
}

namespace {

template <typename Table>
auto* find_flag_in(Table& table, std::string_view name) {
    auto* flag = find_by_name(table, name);
    if (flag == nullptr) {
        report("Couldn't find flag " + std::string(name));
    }
    return flag;
}

}  // namespace

const Flag* find_flag(const FlagTable& table, std::string_view name) {
    return find_flag_in(table, name);
}

Flag* find_flag(FlagTable& table, std::string_view name) {
    return find_flag_in(table, name);
}

std::int32_t flag_value(const FlagTable& table, std::string_view name) {
    const Flag* flag = find_flag(table, name);
    return flag != nullptr ? flag->value : -1;
}
