// Checks the lines as written, before the engine loads them: how they end,
// "#" lines outside the action table (which only that table skips), empty
// columns (two "|" in a row read as one, so the columns after move left),
// and word lines whose name has no "|" to end it.
#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "lint/lint.hpp"
#include "util.hpp"

namespace {

// Lines ending in a carriage return that later findings cite, at most.
constexpr std::size_t kLinesCited = 100000;

// The columns each table reads, in order, and what the line is read as.
struct Layout {
    // Only the first `read` entries are set and the rest are null, so an index has to be tested
    // against `read` before use.
    std::array<const char*, 5> names;
    std::size_t read;
    const char* record;  // "a room named"
};

// Items are what is left after the switch, so a table number without a case of its own gets the
// item columns. Words count one column because the rest of their line is cut at commas, not at
// bars.
Layout layout(std::size_t table) {
    switch (table) {
        case kWords:
            return {{"name"}, 1, "a word named"};
        case kFlags:
            return {{"name", "value"}, 2, "a flag named"};
        case kActions:
            return {{"words", "predicates", "priority", "message", "effects"}, 5, "a rule"};
        case kRooms:
            return {{"name"}, 1, "a room named"};
        case kRoomIns:
            return {{"room", "predicates", "priority", "description"},
                    4,
                    "a description of a room named"};
        default:
            break;
    }
    return {{"name", "phrase", "takeable", "description", "room"}, 5, "an item named"};
}

// The first column as the loaders cut it: leading "|" skipped, up to the
// next "|".
std::string first_column(std::string_view line) {
    // The cut needs a mutable cursor and the line is only a view, so it runs on a copy, and the
    // name is copied out before that copy goes.
    std::string scratch(line);
    char* cursor = scratch.data();
    const Piece name = cut_piece(cursor, "|");
    return name ? std::string(name.view()) : std::string();
}

std::string quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    // A text of 40 characters is shown whole; one of 41 shows its first 40 and then "...".
    std::string out(1, '"');
    out.append(text.substr(0, kShown));
    out.append(text.size() > kShown ? "...\"" : "\"");
    return out;
}

// The fields between every single "|".
std::vector<std::string_view> split_at_bars(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t bar = line.find('|', start);
        // Empty fields are kept, so the index of a field is the column as written: "a||b" gives
        // "a", "" and "b", and "a|" gives "a" and "". At the last field npos serves as the length
        // and takes the rest.
        fields.push_back(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) {
            return fields;
        }
        start = bar + 1;
    }
}

// Warns about the first empty column that has text somewhere after it, at most once a line. For
// the room description line "hall||5|Dark", field 1 is empty and the next text is "5": written as
// the priority (field 2), but read as the predicates, since one column was read before it.
void check_column_shift(std::size_t table, std::string_view line, int number, Findings& findings) {
    const Layout columns = layout(table);
    const std::vector<std::string_view> fields = split_at_bars(line);
    const auto name_of = [&](std::size_t k) -> std::string {
        return k < columns.read ? std::string("the ") + columns.names[k]
                                : std::string("text after the last column");
    };
    std::size_t read = 0;  // columns the loader has read before field k
    for (std::size_t k = 0; k < fields.size() && k < columns.read; ++k) {
        if (!fields[k].empty()) {
            ++read;
            continue;
        }
        const auto moved =
            std::find_if(fields.begin() + static_cast<std::ptrdiff_t>(k) + 1, fields.end(),
                         [](std::string_view f) { return !f.empty(); });
        // Nothing but empty fields follows, so no text moves and there is nothing to report.
        if (moved == fields.end()) {
            return;
        }
        // This can lie past the columns the table reads; name_of() then says "text after the last
        // column".
        const auto written = static_cast<std::size_t>(moved - fields.begin());
        findings.warning(table, number,
                         "column " + std::to_string(k + 1) + " (" + name_of(k) +
                             ") is empty, but an empty column cannot be written: " +
                             (k == 0 ? std::string("a \"|\" at the start of a line is skipped")
                                     : std::string("\"||\" reads as one \"|\"")) +
                             ", so " + quoted(*moved) + ", written as " + name_of(written) +
                             ", is read as " + name_of(read));
        return;
    }
}

void check_word_line(LoadedTables& loaded, std::string_view line, int number) {
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
        loaded.findings.error(kWords, number,
                              "the line has no \"|\", so all of it, " + quoted(line) +
                                  ", is read as the word's name, and the word has no synonyms: "
                                  "no command can reach it");
        // Each piece between spaces and commas is noted as a name this line broke: "lamp, lantern"
        // notes both lamp and lantern. The last piece ends at the end of the line.
        std::size_t start = 0;
        while ((start = line.find_first_not_of(" ,", start)) != std::string_view::npos) {
            const std::size_t end = std::min(line.find_first_of(" ,", start), line.size());
            loaded.causes.note(kWords, line.substr(start, end - start), number, LineFault::no_bar);
            start = end;
        }
        return;
    }
    // Cut as the word loader cuts it: the name up to a "|", then the rest of
    // the line at commas.
    std::string scratch(line);
    char* cursor = scratch.data();
    // This cut also moves the cursor past the name, so it has to come before the loop over the
    // synonyms. A line with no name to cut gets no finding here.
    if (!cut_piece(cursor, "|")) {
        return;
    }
    // In "lamp|light|lantern,torch" the name is lamp and the first synonym is "light|lantern",
    // which gets the warning. One such synonym is enough, and the rest of the line is left
    // unchecked.
    while (const Piece synonym = cut_piece(cursor, ",")) {
        if (synonym.view().find('|') != std::string_view::npos) {
            loaded.findings.warning(kWords, number,
                                    "the synonym " + quoted(synonym.view()) +
                                        " holds a \"|\": only the name ends at a \"|\", and the "
                                        "rest of the line is the synonyms, so no command finds it");
            return;
        }
    }
}

void check_line(LoadedTables& loaded, std::size_t table, std::string_view line, int number) {
    // The carriage return is already cut off by check_table(), so a line holding nothing else
    // counts as empty too.
    if (line.empty()) {
        return;
    }
    // Tested before the column checks, so a "#" line gets at most this one warning, and none in
    // the action table.
    if (line.front() == '#') {
        if (table != kActions) {
            loaded.findings.warning(table, number,
                                    std::string("the line is read as ") + layout(table).record +
                                        " '" + first_column(line) +
                                        "', not as a comment (only actions.txt has comment "
                                        "lines)");
        }
        return;
    }
    if (table == kWords) {
        check_word_line(loaded, line, number);
    } else {
        check_column_shift(table, line, number, loaded.findings);
    }
}

// What a carriage return before the newline does to a line, by table.
const char* spoiled_by_carriage_return(std::size_t table) {
    // The text completes the sentence check_table() builds, so it starts in lower case and has no
    // full stop. Items are again the table without a case.
    switch (table) {
        case kWords:
            return "each word's last synonym ends in it, and no player can type that";
        case kFlags:
            return "a value is read up to it, so the values stay as written";
        case kActions:
            return "it ends each rule's last column (its effects, or its message when it has "
                   "none)";
        case kRooms:
            return "it ends each room's name, which no GOTO, IN or item then names";
        case kRoomIns:
            return "it ends each description, and the player sees it";
        default:
            break;
    }
    return "it ends each item's starting room";
}

// The name a carriage return went into: a room's name, a word's last
// synonym. Other tables end in a text or a number.
void note_carriage_return(LoadedTables& loaded, std::size_t table, std::string_view line,
                          int number) {
    if (table == kRooms) {
        note_names_of_line(loaded, table, line, number, LineFault::carriage_return);
    } else if (table == kWords && line.find('|') != std::string_view::npos) {
        // The last synonym starts after the last comma, or after the bar when there is no comma:
        // "lamp|light,lantern" notes lantern, "lamp|light" notes light. The bar tested for above
        // means the search cannot fail; a line without one has its words noted by
        // check_word_line().
        const std::size_t comma = line.find_last_of(",|");
        loaded.causes.note(table, line.substr(comma + 1), number, LineFault::carriage_return);
    }
}

// Every finding at a line that ends with a carriage return says so.
void cite_carriage_returns(LoadedTables& loaded, std::set<std::pair<std::size_t, int>> lines) {
    if (lines.empty()) {
        return;
    }
    // The set is moved into the closure, not referenced, so the lookup does not depend on a local
    // of lint_lines() after that returns.
    loaded.findings.set_cause([lines = std::move(lines)](std::size_t table, int line) {
        return lines.count({table, line}) > 0
                   ? std::string("; this follows from the carriage return that ends the line")
                   : std::string();
    });
}

void check_table(LoadedTables& loaded, std::size_t table,
                 std::set<std::pair<std::size_t, int>>& carriage_returns) {
    const std::string& text = loaded.texts[table];
    Findings& findings = loaded.findings;
    const std::size_t last_newline = text.rfind('\n');
    // With no newline at all there are no lines to check, so this one error stands for the whole
    // table and the early return skips the missing last newline below.
    if (last_newline == std::string::npos && text.find('\r') != std::string::npos) {
        findings.error(table, 0,
                       "the lines end in a carriage return alone, with no newline, so the loader "
                       "reads no line of it");
        loaded.causes.note_line_ends(table);
        return;
    }
    int count = 0;
    int first = 0;
    int lines = 0;
    for_each_line(text, [&](std::string_view line, std::int32_t number) {
        lines = number;
        if (!line.empty() && line.back() == '\r') {
            // Only the first such line is remembered: the table gets one finding there, with the
            // count, instead of one for each line.
            first = first == 0 ? number : first;
            ++count;
            // Cut off before the line is noted or checked, so that names and quoted texts do not
            // carry it and an otherwise blank line is seen as empty.
            line.remove_suffix(1);
            note_carriage_return(loaded, table, line, number);
            // The limit bounds only the set of cited lines; `count` goes on past it, so the number
            // reported stays exact.
            if (carriage_returns.size() < kLinesCited) {
                carriage_returns.insert({table, number});
            }
        }
        check_line(loaded, table, line, number);
    });
    if (count > 0) {
        // Flag values are read correctly in spite of the carriage return, so that table gets a
        // warning where the others get an error.
        findings.add(table, first, table == kFlags ? Severity::warning : Severity::error,
                     std::to_string(count) + (count == 1 ? " line ends" : " lines end") +
                         " with a carriage return and a newline (the line ends of Windows): "
                         "the carriage return stays in the line's last field: " +
                         spoiled_by_carriage_return(table) +
                         "; save the file with newline line ends");
    }
    // The start of whatever follows the last newline. For "a\nb" it is 2, leaving "b" unread; a
    // text ending in a newline gives its own size, and an empty text gives 0, so neither is
    // reported.
    const std::size_t after = last_newline == std::string::npos ? 0 : last_newline + 1;
    if (after < text.size()) {
        findings.error(table, lines + 1,
                       "the last line has no newline after it, so the loader never reads it; "
                       "end the file with a newline");
        // The unread line would have given these names, so they are noted for the findings that
        // follow from their absence.
        note_names_of_line(loaded, table, std::string_view(text).substr(after), lines + 1,
                           LineFault::no_newline);
    }
}

}  // namespace

void lint_lines(LoadedTables& loaded) {
    // One set is shared by all the tables, so kLinesCited limits their lines together, not those
    // of each table.
    std::set<std::pair<std::size_t, int>> carriage_returns;
    for (std::size_t table = 0; table < kTableCount; ++table) {
        check_table(loaded, table, carriage_returns);
    }
    // Comes after the loop because it gives the set away, and by then the lines of every table are
    // in it.
    cite_carriage_returns(loaded, std::move(carriage_returns));
}
