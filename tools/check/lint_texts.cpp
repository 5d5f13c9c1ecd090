// Checks the texts as written: texts the log cannot wrap at spaces, columns
// longer than their scratch areas, and line ends the splitter treats
// differently from what an author expects.
#include "lint.hpp"
#include "log_lines.hpp"
#include "table_language.hpp"

namespace {

// A column of exactly this size passes. The number is repeated in the message of check_column, so
// change both.
constexpr std::size_t kColumnLimit = 199;

// The longest run of characters without a space, and where it starts.
struct Run {
    std::size_t start = 0;
    std::size_t length = 0;
};

// A run ends at a space or at the end of the text. In "go north" the space at 2 gives {0, 2}, then
// the end at 8 gives {3, 5}, which wins. Empty text gives length 0.
Run longest_run(std::string_view text) {
    Run longest;
    std::size_t start = 0;
    // Goes one step past the last character so that a run reaching the end is closed too. The size
    // test comes first in the condition below, so text[i] is not read there.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            // The strict comparison keeps the first of several equally long runs, and drops the
            // empty runs between adjacent spaces.
            if (i - start > longest.length) {
                longest = {start, i - start};
            }
            start = i + 1;
        }
    }
    return longest;
}

// Reports at most one run per text, the longest, so a shorter run that is also too wide shows up
// only once the longest is mended. A run exactly kLogLineWidth long passes.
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

// Takes the column as cut from the raw line, not the parsed record, because the limit applies to
// the text as written.
void check_column(const std::string& column, const char* name, std::size_t table, int line,
                  Findings& findings) {
    if (column.size() > kColumnLimit) {
        findings.error(table, line,
                       std::string("the ") + name + " column has " + std::to_string(column.size()) +
                           " characters; at most 199 fit");
    }
}

void check_actions(const LoadedTables& loaded, Findings& findings) {
    const ActionTable& actions = *loaded.game->actions;
    for (std::int32_t i = 0; i < actions.count; ++i) {
        const Action& action = actions.entries[static_cast<std::size_t>(i)];
        const int line = loaded.record_line(kActions, i);
        // The columns come from the record's own line in the file, while the message below is
        // taken from the parsed action. Columns 0, 1 and 4 are measured here.
        const RawColumns raw = cut_raw_columns(loaded.raw_line(kActions, line));
        check_column(raw.columns[0], "words", kActions, line, findings);
        check_column(raw.columns[1], "predicates", kActions, line, findings);
        check_column(raw.columns[4], "effects", kActions, line, findings);
        if (action.message != "*") {
            check_wrap(action.message, "the message", kActions, line, findings);
        }
    }
}

void check_descriptions(const LoadedTables& loaded, Findings& findings) {
    const RoomInTable& room_ins = *loaded.game->room_ins;
    for (std::int32_t i = 0; i < room_ins.count; ++i) {
        const int line = loaded.record_line(kRoomIns, i);
        const RawColumns raw = cut_raw_columns(loaded.raw_line(kRoomIns, line));
        // The predicates are column 1 here as well, but the line belongs to the kRoomIns table, so
        // both the lookup and the finding must use that index.
        check_column(raw.columns[1], "predicates", kRoomIns, line, findings);
        check_wrap(room_ins.entries[static_cast<std::size_t>(i)].description, "the description",
                   kRoomIns, line, findings);
    }
}

void check_display_names(const LoadedTables& loaded, Findings& findings) {
    const ItemTable& items = *loaded.game->items;
    for (std::int32_t i = 0; i < items.count; ++i) {
        check_wrap(items.entries[static_cast<std::size_t>(i)].display_name, "the display phrase",
                   kItems, loaded.record_line(kItems, i), findings);
    }
}

void check_line_ends(const LoadedTables& loaded, std::size_t table, Findings& findings) {
    const auto& lines = loaded.lines[table];
    int first = 0;
    int count = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i].back() == '\r') {
            // Zero means none found yet, which works because line numbers start at 1 while i
            // starts at 0.
            first = first == 0 ? static_cast<int>(i) + 1 : first;
            ++count;
        }
    }
    if (count > 0) {
        findings.warning(table, first,
                         std::to_string(count) + (count == 1 ? " line ends" : " lines end") +
                             " with a carriage return, which stays in the line's last field");
    }
    if (!loaded.unterminated[table].empty()) {
        findings.warning(table, static_cast<int>(lines.size()) + 1,
                         "the last line has no newline after it, so the loader ignores it");
    }
}

}  // namespace

// The first three checks read the game's records and need a non-null game. The line-end check uses
// only the split text and covers all six tables.
void lint_texts(const LoadedTables& loaded, Findings& findings) {
    check_actions(loaded, findings);
    check_descriptions(loaded, findings);
    check_display_names(loaded, findings);
    for (std::size_t table = 0; table < kTableCount; ++table) {
        check_line_ends(loaded, table, findings);
    }
}
