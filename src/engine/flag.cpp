// The flag table: one "NAME|VALUE" per line, the value read as a decimal
// number; lookups by exact name in table order.
#include "flag.hpp"

#include "game.hpp"
#include "util.hpp"

// Fills the flag table and finds flags in it for reading or changing. load_flag gets one line at a
// time and adds a record only after its checks have passed; both find_flag overloads share one
// search, which reports a miss.
void game_load_flags(Game& game, std::string_view text) {
    load_table(game, game.flags, TableId::flags, text, load_flag);
}

void load_flag(Game& game, char* line) {
    FlagTable& table = *game.flags;
    char* cursor = line;
    const Piece name = cut_piece(cursor, "|");
    const Piece value = cut_piece(cursor, "|");
    if (!name) {
        game.reporting(DiagnosticCode::missing_name);
        return;
    }
    if (!value) {
        game.reporting(DiagnosticCode::missing_columns, name.view());
        return;
    }
    // Tested last, so a malformed line is refused for its own fault even when the table is full.
    if (table.entries.full()) {
        game.reporting(DiagnosticCode::table_full);
        return;
    }
    Flag& flag = table.entries.add();
    flag.name = name.view();
    flag.value = read_table_number(value.text, game.reporting);
    flag.line = game.reporting.position.line;
    ++table.count;
}

namespace {

// The template serves const and mutable tables alike; the returned pointer takes its constness
// from the table.
template <typename Table>
auto* find_flag_in(Table& table, std::string_view name, const Reporting& reporting) {
    auto* flag = find_by_name(table, name);
    if (flag == nullptr) {
        reporting(DiagnosticCode::flag_not_found, name);
    }
    return flag;
}

}  // namespace

const Flag* find_flag(const FlagTable& table, std::string_view name, const Reporting& reporting) {
    return find_flag_in(table, name, reporting);
}

Flag* find_flag(FlagTable& table, std::string_view name, const Reporting& reporting) {
    return find_flag_in(table, name, reporting);
}

std::int32_t flag_value(const FlagTable& table, std::string_view name, const Reporting& reporting) {
    const Flag* flag = find_flag(table, name, reporting);
    // A flag that really holds -1 gives the same result; only the report tells the two apart.
    return flag != nullptr ? flag->value : -1;
}
