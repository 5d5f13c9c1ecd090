// Checks the texts of the records: texts the log cannot wrap at spaces, and
// number columns that do not hold a whole decimal number (the loaders read
// such text up to its first other character, and no digits as 0).
#include "lint/lint.hpp"
#include "log_lines.hpp"
#include "model/table_text.hpp"

namespace {

// The longest run of characters without a space, and where it starts.
struct Run {
    std::size_t start = 0;
    std::size_t length = 0;
};

Run longest_run(std::string_view text) {
    Run longest;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            if (i - start > longest.length) {
                longest = {start, i - start};
            }
            start = i + 1;
        }
    }
    return longest;
}

void check_wrap(std::string_view text, const char* what, std::size_t table, int line,
                Findings& findings) {
    const Run run = longest_run(text);
    if (run.length <= kLogLineWidth) {
        return;
    }
    findings.error(table, line,
                   std::string(what) + " has a run of " + std::to_string(run.length) +
                       " characters without a space (\"" + std::string(text.substr(run.start, 20)) +
                       "...\"), so the log breaks it in the middle; a log line holds 60");
}

// Whether the column is a whole decimal number: blanks around it, an
// optional sign, and digits only (a carriage return ending the line is
// reported on its own).
bool whole_number(std::string_view text) {
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    const std::size_t start = text.find_first_not_of(" \t");
    const std::size_t end = text.find_last_not_of(" \t");
    if (start == std::string_view::npos) {
        return false;
    }
    text = text.substr(start, end - start + 1);
    if (text.front() == '+' || text.front() == '-') {
        text.remove_prefix(1);
    }
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// `what` names the column ("priority"), `whose` the record, if it says.
void check_number(const std::string& column, const char* what, const std::string& whose,
                  std::int32_t read, std::size_t table, int line, Findings& findings) {
    if (!whole_number(column)) {
        findings.error(table, line,
                       std::string("the ") + what + " \"" + column + "\"" + whose +
                           " is not a whole decimal number, so the game reads it as " +
                           std::to_string(read));
    }
}

void check_actions(const LoadedTables& loaded, Findings& findings) {
    const ActionTable& actions = *loaded.game->actions;
    for (std::int32_t i = 0; i < actions.count; ++i) {
        const Action& action = actions.entries[static_cast<std::size_t>(i)];
        const int line = loaded.record_line(kActions, i);
        const RawColumns raw = cut_raw_columns(loaded.record_text(kActions, i));
        check_number(raw.columns[2], "priority", "", action.priority, kActions, line, findings);
        if (action.message != "*") {
            check_wrap(action.message, "the message", kActions, line, findings);
        }
    }
}

void check_descriptions(const LoadedTables& loaded, Findings& findings) {
    const RoomInTable& room_ins = *loaded.game->room_ins;
    for (std::int32_t i = 0; i < room_ins.count; ++i) {
        const RoomIn& room_in = room_ins.entries[static_cast<std::size_t>(i)];
        const int line = loaded.record_line(kRoomIns, i);
        const RawColumns raw = cut_raw_columns(loaded.record_text(kRoomIns, i));
        check_number(raw.columns[2], "priority", "", room_in.priority, kRoomIns, line, findings);
        check_wrap(room_in.description, "the description", kRoomIns, line, findings);
    }
}

void check_flags(const LoadedTables& loaded, Findings& findings) {
    const FlagTable& flags = *loaded.game->flags;
    for (std::int32_t i = 0; i < flags.count; ++i) {
        const Flag& flag = flags.entries[static_cast<std::size_t>(i)];
        const RawColumns raw = cut_raw_columns(loaded.record_text(kFlags, i));
        check_number(raw.columns[1], "value", " of flag " + quoted_name(flag.name), flag.value,
                     kFlags, loaded.record_line(kFlags, i), findings);
    }
}

void check_display_names(const LoadedTables& loaded, Findings& findings) {
    const ItemTable& items = *loaded.game->items;
    for (std::int32_t i = 0; i < items.count; ++i) {
        check_wrap(items.entries[static_cast<std::size_t>(i)].display_name, "the display phrase",
                   kItems, loaded.record_line(kItems, i), findings);
    }
}

}  // namespace

void lint_texts(const LoadedTables& loaded, Findings& findings) {
    check_flags(loaded, findings);
    check_actions(loaded, findings);
    check_descriptions(loaded, findings);
    check_display_names(loaded, findings);
}
