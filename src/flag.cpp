// The flag table: one "NAME|VALUE" per line, the value read as a decimal
// number; lookups by exact name in table order.
#include "flag.hpp"

#include "data.hpp"
#include "game.hpp"
#include "util.hpp"

// Fills the game's flag table from text and answers lookups by name. Loading makes the table anew
// and hands each line to load_flag, so earlier flags and pointers to them do not survive a reload.
void game_load_flags(Game& game) {
    game_load_flags(game, {data_flags_txt, data_flags_txt_len});
}

void game_load_flags(Game& game, std::string_view text) {
    load_table(game, game.flags, "flags.txt", text, load_flag, "loaded flags");
}

void load_flag(Game& game, char* line) {
    FlagTable& table = *game.flags;
    char* cursor = line;
    // Runs of "|" count as one separator: "A||5" gives A the value 5, while "|5" makes 5 the name
    // and is refused for want of a value.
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
    // Counted last, since find_by_name looks only below count; a repeated name is stored too, but
    // lookups stop at the first.
    ++table.count;
}

namespace {

// A template, so that a const table yields a const flag and a mutable one a writable flag.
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

// A stored -1 reads like a missing flag; only find_flag's nullptr tells them apart.
std::int32_t flag_value(const FlagTable& table, std::string_view name) {
    const Flag* flag = find_flag(table, name);
    return flag != nullptr ? flag->value : -1;
}
