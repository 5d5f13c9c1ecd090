// Diagnostics as values: every code formatted into its exact line of text for
// each table it can be reported in, and which codes refuse their line.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "diagnostic.hpp"

namespace {

using Code = DiagnosticCode;
using Table = TableId;

// Pins the text of every diagnostic by formatting hand-written values and comparing whole strings.
// A row carries the fields of a Diagnostic together with the expected text and whether the code
// refuses its line. One test walks the rows, checks both answers, and collects the codes it met,
// so that it can finally demand at least one row for each code in the enumeration.
struct Case {
    Code code;
    // Empty for reports that belong to no table line, such as those made during play.
    std::optional<Table> table;
    // Stays 0 where the text shows no line. The "loaded room ins" row sets 7 to prove that the
    // number is left out.
    std::int32_t line;
    // The piece of input being quoted, character for character: the carriage return in "HUT\r" has
    // to appear in the text as well.
    std::string subject;
    // Has two uses: the number that was stored after clamping, or the control byte that was found.
    // Other codes leave it 0.
    std::int32_t value;
    std::string text;
    bool refuses;
};

// The common ending of every refusal. Being a std::string, it lets a plain literal be joined to it
// with "+"; adjacent literals are merged before that.
const std::string kRefused = "; line refused";

std::vector<Case> cases() {
    const auto none = std::nullopt;
    // Limits and file names are spelled out instead of being built from the program's constants,
    // so changing a capacity also means changing its row here. Lines such as 201 for a table of
    // 200 are the first that no longer fit when every line holds an entry. The lower clamp is
    // written -2147483647 - 1 because 2147483648 itself does not fit a 32-bit int. The subject "
    // -99999999999" keeps its leading blank, which explains the two spaces after "number" in the
    // expected text. A clamped number does not refuse its line, unlike a control byte.
    return {
        // Progress: one line per table, whatever line was read last.
        {Code::table_loaded, Table::words, 0, "", 0, "loaded words", false},
        {Code::table_loaded, Table::flags, 0, "", 0, "loaded flags", false},
        {Code::table_loaded, Table::actions, 0, "", 0, "loaded actions", false},
        {Code::table_loaded, Table::rooms, 0, "", 0, "loaded rooms", false},
        {Code::table_loaded, Table::room_ins, 7, "", 0, "loaded room ins", false},
        {Code::table_loaded, Table::items, 0, "", 0, "loaded items", false},
        // Lookups and keywords: the bare line, while loading as during play,
        // with the subject as it is (never a format).
        {Code::word_not_found, Table::actions, 3, "NOPE", 0, "Can't find NOPE", false},
        {Code::word_not_found, none, 0, "%s %n", 0, "Can't find %s %n", false},
        {Code::flag_not_found, none, 0, "GHOST", 0, "Couldn't find flag GHOST", false},
        {Code::room_not_found, Table::room_ins, 2, "GHOST", 0, "Couldn't find room GHOST", false},
        {Code::room_not_found, Table::items, 4, "HUT\r", 0, "Couldn't find room HUT\r", false},
        {Code::room_not_found, none, 0, "YARD", 0, "Couldn't find room YARD", false},
        {Code::invalid_predicate, Table::actions, 5, "FOO", 0, "Invalid predicate FOO", false},
        {Code::invalid_predicate, Table::room_ins, 1, "in", 0, "Invalid predicate in", false},
        {Code::invalid_predicate_type, none, 0, "", 0, "Invalid predicate type", false},
        {Code::unknown_effect, Table::actions, 9, "goto", 0, "Unknown effect goto", false},
        {Code::no_valid_room_in, none, 0, "", 0, "Couldn't find a valid room_in", false},
        {Code::empty_room_table, none, 0, "", 0,
         "rooms.txt: the room table is empty, so there is no room to start in", false},
        // Numbers clamped to the 32-bit range, in each table that reads one.
        {Code::number_out_of_range, Table::flags, 2, "2147483648", 2147483647,
         "flags.txt:2: the number 2147483648 lies outside the 32-bit range; read as 2147483647",
         false},
        {Code::number_out_of_range, Table::actions, 12, " -99999999999", -2147483647 - 1,
         "actions.txt:12: the number  -99999999999 lies outside the 32-bit range; read as "
         "-2147483648",
         false},
        {Code::number_out_of_range, Table::room_ins, 1, "3000000000x", 2147483647,
         "room_ins.txt:1: the number 3000000000x lies outside the 32-bit range; read as "
         "2147483647",
         false},
        // Refusals, each at its table's file and line.
        {Code::missing_name, Table::words, 1, "", 0, "words.txt:1: a word needs a name" + kRefused,
         true},
        {Code::missing_name, Table::flags, 2, "", 0, "flags.txt:2: a flag needs a name" + kRefused,
         true},
        {Code::missing_name, Table::rooms, 3, "", 0, "rooms.txt:3: a room needs a name" + kRefused,
         true},
        {Code::missing_name, Table::room_ins, 4, "", 0,
         "room_ins.txt:4: a room description needs a room" + kRefused, true},
        {Code::missing_name, Table::items, 5, "", 0, "items.txt:5: an item needs a name" + kRefused,
         true},
        {Code::missing_columns, Table::flags, 6, "F", 0,
         "flags.txt:6: flag F has no value column" + kRefused, true},
        {Code::missing_columns, Table::actions, 7, "", 0,
         "actions.txt:7: a rule needs at least four columns (words, predicates, priority, "
         "message)" +
             kRefused,
         true},
        {Code::missing_columns, Table::room_ins, 8, "", 0,
         "room_ins.txt:8: a room description needs four columns (room, predicates, priority, "
         "description)" +
             kRefused,
         true},
        {Code::missing_columns, Table::items, 9, "A", 0,
         "items.txt:9: item A needs five columns (name, phrase, takeable, description, room)" +
             kRefused,
         true},
        {Code::table_full, Table::words, 201, "", 0,
         "words.txt:201: the word table holds at most 200 words" + kRefused, true},
        {Code::table_full, Table::flags, 201, "", 0,
         "flags.txt:201: the flag table holds at most 200 flags" + kRefused, true},
        {Code::table_full, Table::actions, 1001, "", 0,
         "actions.txt:1001: the action table holds at most 1000 rules" + kRefused, true},
        {Code::table_full, Table::rooms, 101, "", 0,
         "rooms.txt:101: the room table holds at most 100 rooms" + kRefused, true},
        {Code::table_full, Table::room_ins, 201, "", 0,
         "room_ins.txt:201: the room description table holds at most 200 entries" + kRefused, true},
        {Code::table_full, Table::items, 201, "", 0,
         "items.txt:201: the item table holds at most 200 items" + kRefused, true},
        {Code::too_many_synonyms, Table::words, 2, "", 0,
         "words.txt:2: a word holds at most 100 synonyms" + kRefused, true},
        {Code::too_many_words, Table::actions, 2, "", 0,
         "actions.txt:2: a rule holds at most 4 words" + kRefused, true},
        {Code::too_many_predicates, Table::actions, 3, "", 0,
         "actions.txt:3: a rule holds at most 10 predicates" + kRefused, true},
        {Code::too_many_predicates, Table::room_ins, 2, "", 0,
         "room_ins.txt:2: a room description holds at most 10 predicates" + kRefused, true},
        {Code::too_many_effects, Table::actions, 4, "", 0,
         "actions.txt:4: a rule holds at most 10 effects" + kRefused, true},
        // A control byte can stop a line of any table.
        {Code::control_character, Table::words, 1, "", 0x00,
         "words.txt:1: the line holds the control byte 0x00, which no table text may hold" +
             kRefused,
         true},
        {Code::control_character, Table::flags, 2, "", 0x07,
         "flags.txt:2: the line holds the control byte 0x07, which no table text may hold" +
             kRefused,
         true},
        {Code::control_character, Table::actions, 3, "", 0x09,
         "actions.txt:3: the line holds the control byte 0x09, which no table text may hold" +
             kRefused,
         true},
        {Code::control_character, Table::rooms, 4, "", 0x0D,
         "rooms.txt:4: the line holds the control byte 0x0D, which no table text may hold" +
             kRefused,
         true},
        {Code::control_character, Table::room_ins, 5, "", 0x1B,
         "room_ins.txt:5: the line holds the control byte 0x1B, which no table text may hold" +
             kRefused,
         true},
        {Code::control_character, Table::items, 6, "", 0x7F,
         "items.txt:6: the line holds the control byte 0x7F, which no table text may hold" +
             kRefused,
         true},
    };
}

// Every code has its cases: the codes run from table_loaded to
// control_character.
TEST(FormatDiagnostic, EachCodeGivesItsExactTextInEveryTableItIsReportedIn) {
    // Gathers the codes seen in the rows; codes with several rows count once.
    std::set<Code> covered;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.text);
        // Filled by position, so the order must remain code, table, line, subject, value.
        const Diagnostic diagnostic{c.code, c.table, c.line, c.subject, c.value};
        EXPECT_EQ(format_diagnostic(diagnostic), c.text);
        // Takes the code alone, so all rows of one code must agree on refusal whatever their
        // table.
        EXPECT_EQ(refuses_line(c.code), c.refuses);
        covered.insert(c.code);
    }
    // Walks the codes as integers, which relies on their values being consecutive. A code inserted
    // between the two ends fails here until it gets a row; one added after control_character is
    // reached only once the upper end of the loop is moved.
    for (int code = static_cast<int>(Code::table_loaded);
         code <= static_cast<int>(Code::control_character); ++code) {
        // A set holds a value at most once, so a count of 1 means that at least one row used the
        // code, and 0 names a code without any.
        EXPECT_EQ(covered.count(static_cast<Code>(code)), 1u) << "code " << code;
    }
}

}  // namespace
