// The lint, one broken fixture per finding: each case changes the working
// fixture of check_runner.hpp and lists every line the checker must print
// (the closing summary aside) and its exit status.
#include <functional>

#include "check_runner.hpp"

namespace check_test {
namespace {

// One edit of the working fixture and what the checker must answer to it. The cases below fill the
// fields by position, so a new field belongs at the end with a default, as `arguments` has, or
// every case must change.
struct LintCase {
    const char* name;
    std::function<void(Tables&)> edit;
    // Whole lines, compared exactly and in order: words, flags, actions, rooms, room_ins, items,
    // and by rising line number within a table. Findings about a file as a whole, which carry no
    // line number, come first for that file.
    std::vector<std::string> expected;
    // 1 as soon as one finding is an error, 0 when there are only warnings or nothing at all. With
    // --strict a warning gives 1 too.
    int status;
    // Extra options for the run; the --strict case is the one that sets it.
    const char* arguments = "";
};

// One character more than a log line's 60, the shortest run that must be reported. It has to stay
// above kCases: that table calls k61.substr while it is being initialised, and objects of one
// source file are initialised in the order they are defined.
const std::string k61(61, 'A');
// The longest run that still fits a log line, so it must give no finding. Together with k61 it
// pins the limit from both sides.
const std::string k60(60, 'A');

// A predicates column just past 199 characters. One ENABLED(DOOR_OPEN) has 18 characters and each
// further one adds 21 with its " & ", so ten make 18 + 9 * 21 = 207, while nine would stop at 186.
// It names a flag the fixture has, so a column read whole gives no finding, and one cut short
// could leave a broken name behind.
std::string ten_predicates() {
    std::string column = "ENABLED(DOOR_OPEN)";
    // Starts at 1 because the column already holds the first predicate.
    for (int i = 1; i < 10; ++i) {
        column += " & ENABLED(DOOR_OPEN)";
    }
    return column;
}

// Each case edits its own fresh fixture, so no case sees another's changes. The first one edits
// nothing and expects nothing, which shows that the findings of the others come from their edits
// alone. An edit should also avoid side findings, or list them: a new room needs a description, a
// new flag both a test and a change, a new word a rule that uses it.
const LintCase kCases[] = {
    {"working_fixture_has_no_findings", [](Tables&) {}, {}, 0},
    // Errors: what the engine reports while loading, at the line it read.
    {"rule_word_not_in_vocabulary",
     [](Tables& t) { t.actions += "OPEN BOX|*|5|No box.|\n"; },
     {"actions.txt:7:6: error: Can't find BOX; the rule word is no synonym of any word, so the "
      "rule never matches"},
     1},
    {"description_of_missing_room",
     [](Tables& t) { t.room_ins += "CELLAR|*|1|A cellar.\n"; },
     {"room_ins.txt:3:1: error: Couldn't find room CELLAR; the description belongs to no room and "
      "is never shown"},
     1},
    {"item_in_missing_room",
     [](Tables& t) { t.items = "KEY|a key|true|A small key.|ATTIC\n"; },
     {"rooms.txt:2: error: the goal room 'GARDEN' can never be reached, so the story cannot be "
      "won: the one rule that leads there never applies: actions.txt:5 (NORTH): it needs "
      "ENABLED(DOOR_OPEN), but flag DOOR_OPEN never rises above 0, as the one rule that raises "
      "it never applies: actions.txt:4 (OPEN DOOR): it needs HAS_ITEM(KEY), but item KEY is "
      "never carried, as the one rule that takes it never applies: actions.txt:3 (TAKE KEY): it "
      "needs ITEM_HERE(KEY), but item KEY never lies in a room the player can be in",
      "items.txt:1:29: error: Couldn't find room ATTIC; the item starts nowhere"},
     1},
    {"invalid_predicate",
     [](Tables& t) { t.actions += "LOOK KEY|HOLDS(KEY)|5|A key.|\n"; },
     {"actions.txt:7:10: error: Invalid predicate HOLDS; the rule never applies"},
     1},
    {"unknown_effect",
     [](Tables& t) { t.actions += "LOOK KEY|*|5|A key.|SHOUT()\n"; },
     {"actions.txt:7:21: error: Unknown effect SHOUT; the effect does nothing"},
     1},
    {"refused_line_and_the_lines_after_it",
     [](Tables& t) {
         t.actions +=
             "# more\n\nLOOK KEY DOOR LOOK KEY|*|5|Hm.|\nLOOK KEY|*|5|A key.|GOTO(CELLAR)\n";
     },
     {"actions.txt:9: error: a rule holds at most 4 words; line refused",
      "actions.txt:10:26: error: GOTO(CELLAR) names 'CELLAR', which is no room of rooms.txt, so it "
      "does nothing"},
     1},
    {"empty_room_table",
     [](Tables& t) { t.rooms = t.room_ins = t.items = ""; },
     {"rooms.txt: error: the room table is empty, so there is no room to start in"},
     1},
    {"first_room_without_a_description_at_the_start",
     [](Tables& t) {
         // DOOR_OPEN starts at 0, so HALL's only description fails when the game opens. GARDEN
         // keeps a "*" description and adds no finding of its own.
         t.room_ins = "HALL|ENABLED(DOOR_OPEN)|1|An open hall.\nGARDEN|*|1|A garden.\n";
     },
     {"rooms.txt:1: warning: no description of the first room 'HALL' holds at the start (Couldn't "
      "find a valid room_in); the game opens with the first line of room_ins.txt"},
     0},
    {"refused_flag_line",
     [](Tables& t) { t.flags += "BROKEN\n"; },
     {"flags.txt:2: error: flag BROKEN has no value column; line refused"},
     1},
    // Errors: names that match nothing, of each kind, in predicates and effects.
    {"names_that_match_nothing",
     [](Tables& t) {
         // Every bad name in the rule is reported, not just the first, from left to right. Columns
         // count from 1 and point at the argument rather than the keyword: "LOOK KEY|" takes 9
         // characters and "ENABLED(" 8 more, so LAMP_LIT is at 18. GOTO() has no argument to point
         // at, so its column, 104, is that of the closing parenthesis.
         t.actions +=
             "LOOK KEY|ENABLED(LAMP_LIT) & HAS_ITEM(LAMP) & IN(CELLAR)|5|A key.|TAKE(LAMP) & "
             "ENABLE(LAMP_LIT) & GOTO()\n";
     },
     {"actions.txt:7:18: error: ENABLED(LAMP_LIT) names 'LAMP_LIT', which is no flag of "
      "flags.txt, so it never holds",
      "actions.txt:7:39: error: HAS_ITEM(LAMP) names 'LAMP', which is no item of items.txt, so it "
      "never holds",
      "actions.txt:7:50: error: IN(CELLAR) names 'CELLAR', which is no room of rooms.txt, so it "
      "never holds",
      "actions.txt:7:72: error: TAKE(LAMP) names 'LAMP', which is no item of items.txt, so it "
      "does nothing",
      "actions.txt:7:87: error: ENABLE(LAMP_LIT) names 'LAMP_LIT', which is no flag of "
      "flags.txt, so it does nothing",
      "actions.txt:7:104: error: GOTO() names no room, so it does nothing"},
     1},
    {"description_predicate_names_nothing",
     [](Tables& t) { t.room_ins += "GARDEN|ITEM_HERE(LAMP)|2|A garden with a lamp.\n"; },
     {"room_ins.txt:3:18: error: ITEM_HERE(LAMP) names 'LAMP', which is no item of items.txt, so "
      "it "
      "never holds"},
     1},
    {"rule_without_words",
     [](Tables& t) { t.actions += " |*|1|Nothing.|\n"; },
     {"actions.txt:7: error: the rule has no words, so it never matches"},
     1},
    {"rule_word_nobody_can_type",
     [](Tables& t) {
         t.words += "look|look\n";
         // The rule's word is found in the table, so this is not the "Can't find" error. The word
         // exists, but its single synonym is lower-case, which leaves a player no way to type it,
         // and the rule gets an error of its own beside the warning for the synonym.
         t.actions += "look|*|1|Hm.|\n";
     },
     {"words.txt:9:6: warning: the synonym 'look' of the word 'look' can never be typed: the "
      "command line types 'l' as 'L'",
      "actions.txt:7: error: no synonym of the word 'look' can be typed (upper-case letters and "
      "digits, not listed by an earlier word), so the rule never matches"},
     1},
    {"rule_whose_shortest_synonyms_overflow_the_command_line",
     [](Tables& t) {
         // LONGA has one synonym of 40 characters, LONGB one of 40 and one of 42. The shortest
         // command for the two words is 40 + 1 + 40 = 81 characters with the space, one more than
         // the command line holds.
         t.words += "LONGA|" + std::string(40, 'X') + "\nLONGB|" + std::string(40, 'Y') + "," +
                    std::string(42, 'Z') + "\n";
         // Written with the longer synonym of LONGB, which makes 83 characters as it stands. The
         // finding must still say 81, since a player may type either synonym and only the shortest
         // command decides whether the rule can match.
         t.actions += std::string(40, 'X') + " " + std::string(42, 'Z') + "|*|1|Hm.|\n";
     },
     {"actions.txt:7: error: the rule's shortest command has 81 characters, but the command "
      "line holds 80, so it never matches"},
     1},
    // Errors: texts and columns past their limits.
    {"message_that_cannot_wrap",
     [](Tables& t) { t.actions += "LOOK KEY|*|5|A key: " + k61 + "|\n"; },
     {"actions.txt:7: error: the message has a run of 61 characters without a space (\"" +
      k61.substr(0, 20) + "...\"), so the log breaks it in the middle; a log line holds 60"},
     1},
    {"message_with_a_run_of_60_wraps",
     [](Tables& t) { t.actions += "LOOK KEY|*|5|A key: " + k60 + " here.|\n"; },
     {},
     0},
    {"description_that_cannot_wrap",
     [](Tables& t) { t.room_ins += "GARDEN|ENABLED(DOOR_OPEN)|2|" + k61 + "\n"; },
     {"room_ins.txt:3: error: the description has a run of 61 characters without a space (\"" +
      k61.substr(0, 20) + "...\"), so the log breaks it in the middle; a log line holds 60"},
     1},
    // The engine reads a column of any length whole.
    {"predicates_column_past_199_characters_is_read_whole",
     [](Tables& t) { t.actions += "LOOK KEY|" + ten_predicates() + "|5|A key.|\n"; },
     {},
     0},
    // Errors: number columns that are not whole decimal numbers.
    {"priority_that_is_not_a_number",
     [](Tables& t) {
         // The search text runs from the rule's words to its priority because "|10|" alone also
         // stands in other rules, and the first of those would be changed instead.
         const std::string rule = "OPEN DOOR|IN(HALL) & HAS_ITEM(KEY)|10|";
         // If the fixture no longer holds the text, find gives npos and replace throws
         // std::out_of_range, so the case fails instead of checking an unedited table. The new
         // priority has two letters O after the 1 and is read as 1. The rule can still win with
         // that, so the garden stays reachable and no second finding appears.
         t.actions.replace(t.actions.find(rule), rule.size(),
                           "OPEN DOOR|IN(HALL) & HAS_ITEM(KEY)|1OO|");
     },
     {"actions.txt:4: error: the priority \"1OO\" is not a whole decimal number, so the game "
      "reads it as 1"},
     1},
    {"flag_value_that_is_not_a_number",
     [](Tables& t) {
         // The value has no leading digit and is read as 0, where "1OO" above is read as 1.
         t.flags += "LAMP_LIT|maybe\n";
         // Tests the flag and changes it in one rule. Without the test the flag would also be
         // reported as changed but never tested, and without the DISABLE as tested but never
         // changed.
         t.actions += "LOOK KEY|ENABLED(LAMP_LIT)|5|A key.|DISABLE(LAMP_LIT)\n";
     },
     {"flags.txt:2: error: the value \"maybe\" of flag 'LAMP_LIT' is not a whole decimal number, "
      "so the game reads it as 0"},
     1},
    {"description_priority_that_is_not_a_number",
     [](Tables& t) { t.room_ins += "GARDEN|ENABLED(DOOR_OPEN)|x|An open garden.\n"; },
     {"room_ins.txt:3: error: the priority \"x\" is not a whole decimal number, so the game "
      "reads it as 0",
      "room_ins.txt:3: warning: the description is never shown: the one on line 2 holds "
      "whenever it does and has a higher priority (1)"},
     1},
    {"number_outside_32_bits",
     [](Tables& t) { t.actions += "LOOK KEY|*|99999999999|A key.|\n"; },
     {"actions.txt:7: error: the number 99999999999 lies outside the 32-bit range; read as "
      "2147483647"},
     1},
    // Errors at the line that broke a record, and the findings that follow
    // from it naming that line.
    {"word_line_without_a_bar_and_the_rules_that_use_its_word",
     [](Tables& t) { t.words.replace(t.words.find("NORTH|NORTH,N"), 13, "NORTH NORTH,N"); },
     {"words.txt:2: error: the line has no \"|\", so all of it, \"NORTH NORTH,N\", is read as "
      "the word's name, and the word has no synonyms: no command can reach it",
      "actions.txt:5:1: error: Can't find NORTH; the rule word is no synonym of any word, so the "
      "rule never matches; this follows from words.txt:2, which has no \"|\"",
      "rooms.txt:2: error: the goal room 'GARDEN' can never be reached, so the story cannot be "
      "won: the one rule that leads there never applies: actions.txt:5 (NORTH): no command a "
      "player can type matches its words"},
     1},
    {"word_without_synonyms",
     [](Tables& t) { t.words += "JUMP|\n"; },
     {"words.txt:9: error: the word 'JUMP' has no synonyms, so nothing finds it",
      "words.txt:9: warning: no rule uses the word 'JUMP', so a command that starts with it is "
      "answered \"I don't know how to ...\""},
     1},
    {"refused_flag_line_and_the_rules_that_name_its_flag",
     [](Tables& t) { t.flags = "DOOR_OPEN\n"; },
     {"flags.txt:1: error: flag DOOR_OPEN has no value column; line refused",
      "actions.txt:4:62: error: ENABLE(DOOR_OPEN) names 'DOOR_OPEN', which is no flag of "
      "flags.txt, so it does nothing; this follows from flags.txt:1, which was refused",
      "actions.txt:5:26: error: ENABLED(DOOR_OPEN) names 'DOOR_OPEN', which is no flag of "
      "flags.txt, so it never holds; this follows from flags.txt:1, which was refused",
      "rooms.txt:2: error: the goal room 'GARDEN' can never be reached, so the story cannot be "
      "won: the one rule that leads there never applies: actions.txt:5 (NORTH): it needs "
      "DOOR_OPEN, which no table defines"},
     1},
    {"carriage_return_line_ends_alone",
     [](Tables& t) { t.rooms = "HALL\rGARDEN\r"; },
     {"rooms.txt: error: the lines end in a carriage return alone, with no newline, so the "
      "loader reads no line of it",
      "rooms.txt: error: the room table is empty, so there is no room to start in; this follows "
      "from the line ends of rooms.txt",
      "room_ins.txt:1:1: error: Couldn't find room HALL; the description belongs to no room and "
      "is never shown; this follows from the line ends of rooms.txt",
      "room_ins.txt:2:1: error: Couldn't find room GARDEN; the description belongs to no room and "
      "is never shown; this follows from the line ends of rooms.txt",
      "items.txt:1:29: error: Couldn't find room HALL; the item starts nowhere; this follows from "
      "the line ends of rooms.txt"},
     1},
    {"carriage_return_line_ends_alone_in_the_words",
     [](Tables& t) { t.words = "LOOK|LOOK,L\rNORTH|NORTH,N\r"; },
     {"words.txt: error: the lines end in a carriage return alone, with no newline, so the "
      "loader reads no line of it",
      "actions.txt:1:1: error: Can't find QUIT; the rule word is no synonym of any word, so "
      "the rule never matches; this follows from the line ends of words.txt",
      "actions.txt:2:1: error: Can't find LOOK; the rule word is no synonym of any word, so "
      "the rule never matches; this follows from the line ends of words.txt",
      "actions.txt:3:1: error: Can't find TAKE; the rule word is no synonym of any word, so "
      "the rule never matches; this follows from the line ends of words.txt",
      "actions.txt:3:6: error: Can't find KEY; the rule word is no synonym of any word, so "
      "the rule never matches; this follows from the line ends of words.txt",
      "actions.txt:4:1: error: Can't find OPEN; the rule word is no synonym of any word, so "
      "the rule never matches; this follows from the line ends of words.txt",
      "actions.txt:4:6: error: Can't find DOOR; the rule word is no synonym of any word, so "
      "the rule never matches; this follows from the line ends of words.txt",
      "actions.txt:5:1: error: Can't find NORTH; the rule word is no synonym of any word, so "
      "the rule never matches; this follows from the line ends of words.txt",
      "actions.txt:6:1: error: Can't find SOUTH; the rule word is no synonym of any word, so "
      "the rule never matches; this follows from the line ends of words.txt",
      "rooms.txt:2: error: the goal room 'GARDEN' can never be reached, so the story cannot be "
      "won: the one rule that leads there never applies: actions.txt:5 (NORTH): no command a "
      "player can type matches its words"},
     1},
    // Warnings: lines read otherwise than they look.
    {"empty_column_moves_the_effects_into_the_message",
     [](Tables& t) { t.actions += "LOOK DOOR|IN(HALL)|5||LOOK_ROOM()\n"; },
     {"actions.txt:7: warning: column 4 (the message) is empty, but an empty column cannot be "
      "written: \"||\" reads as one \"|\", so \"LOOK_ROOM()\", written as the effects, is read "
      "as the message"},
     0},
    {"empty_first_column_moves_every_column",
     [](Tables& t) { t.items = "|KEY|a key|true|A small key.|HALL\n"; },
     {"items.txt:1: warning: column 1 (the name) is empty, but an empty column cannot be "
      "written: a \"|\" at the start of a line is skipped, so \"KEY\", written as the phrase, "
      "is read as the name"},
     0},
    {"synonym_holding_a_bar",
     [](Tables& t) { t.words.replace(t.words.find("DOOR|DOOR"), 9, "DOOR|DOOR,|GATE"); },
     {"words.txt:7: warning: the synonym \"|GATE\" holds a \"|\": only the name ends at a "
      "\"|\", and the rest of the line is the synonyms, so no command finds it"},
     0},
    {"comment_lines_outside_the_action_table",
     [](Tables& t) {
         // This line has no value column, so it gets two findings: the warning that it is no
         // comment, then the refusal that any flag line without a value gets.
         t.flags += "# the flags\n";
         // A room line needs no second column, so this one is accepted as a room. Being the last,
         // it also becomes the goal room, and so it draws an error that the story cannot be won,
         // plus warnings that nothing leads there and that it has no description.
         t.rooms += "# the rooms\n";
     },
     {"flags.txt:2: warning: the line is read as a flag named '# the flags', not as a comment "
      "(only actions.txt has comment lines)",
      "flags.txt:2: error: flag # the flags has no value column; line refused",
      "rooms.txt:3: warning: the line is read as a room named '# the rooms', not as a comment "
      "(only actions.txt has comment lines)",
      "rooms.txt:3: error: the goal room '# the rooms' can never be reached, so the story cannot "
      "be won: no rule leads there (no GOTO(# the rooms) in actions.txt)",
      "rooms.txt:3: warning: no GOTO leads to room '# the rooms', so it is never entered",
      "rooms.txt:3: warning: room '# the rooms' has no description; entering it shows the first "
      "line of room_ins.txt"},
     1},
    // Repeated findings are folded into one line.
    {"ten_blank_word_lines_fold_after_three",
     [](Tables& t) { t.words += std::string(10, '\n'); },
     {"words.txt:9: error: a word needs a name; line refused",
      "words.txt:10: error: a word needs a name; line refused",
      "words.txt:11: error: a word needs a name; line refused",
      "words.txt:12: error: ... and 7 more like it, up to line 18"},
     1},
    // Warnings: what is certainly unused or unreachable.
    {"room_no_goto_leads_to",
     [](Tables& t) {
         // CELLAR goes in the middle because the last room is the goal. Appended after GARDEN it
         // would become the goal and bring the error that the story cannot be won.
         t.rooms = "HALL\nCELLAR\nGARDEN\n";
         // Gives CELLAR a description that holds, so the missing GOTO is the only thing left to
         // report.
         t.room_ins += "CELLAR|*|1|A cellar.\n";
     },
     {"rooms.txt:2: warning: no GOTO leads to room 'CELLAR', so it is never entered"},
     0},
    {"room_without_description_and_line_without_newline",
     [](Tables& t) { t.room_ins = "HALL|*|1|A hall.\nGARDEN|*|1|A garden."; },
     {"rooms.txt:2: warning: room 'GARDEN' has no description; entering it shows the first "
      "line of room_ins.txt",
      "room_ins.txt:2: error: the last line has no newline after it, so the loader never reads "
      "it; end the file with a newline"},
     1},
    {"flag_tested_but_never_changed",
     [](Tables& t) {
         // The flag starts at 0 and no rule changes it, so the test in the rule below can never
         // succeed. The finding is placed at the flag's line, and the rule itself gets none.
         t.flags += "LAMP_LIT|0\n";
         t.actions += "LOOK KEY|ENABLED(LAMP_LIT)|5|A key.|\n";
     },
     {"flags.txt:2: warning: flag 'LAMP_LIT' is tested but never changed, so ENABLED(LAMP_LIT) "
      "always fails"},
     0},
    {"flag_changed_but_never_tested",
     [](Tables& t) {
         // The reverse of the case before: a rule sets the flag and no predicate reads it. The
         // rule still prints its message, so only the flag is reported.
         t.flags += "LAMP_LIT|0\n";
         t.actions += "LOOK KEY|*|5|A key.|ENABLE(LAMP_LIT)\n";
     },
     {"flags.txt:2: warning: flag 'LAMP_LIT' is changed but never tested"},
     0},
    {"word_no_rule_uses",
     [](Tables& t) { t.words += "JUMP|JUMP\n"; },
     {"words.txt:9: warning: no rule uses the word 'JUMP', so a command that starts with it is "
      "answered \"I don't know how to ...\""},
     0},
    {"strict_makes_a_warning_fail",
     [](Tables& t) { t.words += "JUMP|JUMP\n"; },
     {"words.txt:9: warning: no rule uses the word 'JUMP', so a command that starts with it is "
      "answered \"I don't know how to ...\""},
     1,
     "--strict"},
    {"synonym_under_two_words",
     [](Tables& t) {
         t.words += "FETCH|FETCH,GET\n";
         // Uses the new word, so that it is not also reported as one no rule uses.
         t.actions += "FETCH KEY|ITEM_HERE(KEY)|10|You take the key.|TAKE(KEY)\n";
     },
     {"words.txt:9: warning: the synonym 'GET' is also listed by the word 'TAKE' on line 4, which "
      "always finds it; here it is never found"},
     0},
    {"names_listed_twice",
     [](Tables& t) {
         // The second row has another value, 1, but lookups stop at the first, so DOOR_OPEN still
         // starts at 0. The three tables are edited in one case because the finding reads the same
         // for a flag, a room and an item.
         t.flags += "DOOR_OPEN|1\n";
         t.rooms += "HALL\n";
         t.items += "KEY|a key|true|Another key.|HALL\n";
     },
     {"flags.txt:2: warning: flag 'DOOR_OPEN' is already on line 1, which every lookup finds; "
      "this line is never used",
      "rooms.txt:3: warning: room 'HALL' is already on line 1, which every lookup finds; this "
      "line is never used",
      "items.txt:2: warning: item 'KEY' is already on line 1, which every lookup finds; this "
      "line is never used"},
     0},
    {"carriage_returns",
     [](Tables& t) { t.words = "LOOK|LOOK,L\r\n" + t.words.substr(t.words.find('\n') + 1); },
     {"words.txt:1: error: 1 line ends with a carriage return and a newline (the line ends of "
      "Windows): the carriage return stays in the line's last field: each word's last synonym "
      "ends in it, and no player can type that; save the file with newline line ends",
      "words.txt:1:11: warning: the synonym 'L\\r' of the word 'LOOK' can never be typed: no key "
      "of the command line types '\\r'; this follows from the carriage return that ends the "
      "line"},
     1},
    // Warnings: rules and descriptions that can never win.
    {"rule_beaten_by_a_weaker_rule_of_higher_priority",
     [](Tables& t) {
         t.actions +=
             "OPEN DOOR|IN(HALL) & HAS_ITEM(KEY) & ENABLED(DOOR_OPEN)|5|It is open already.|\n";
     },
     {"actions.txt:7: warning: the rule never wins: the one on line 4 holds whenever it does and "
      "has a higher priority (10)"},
     0},
    {"rule_beaten_by_a_later_weaker_rule_of_equal_priority",
     [](Tables& t) { t.actions += "LOOK DOOR|IN(HALL)|5|A door.|\nLOOK DOOR|*|5|A door.|\n"; },
     {"actions.txt:7: warning: the rule never wins: the one on line 8 holds whenever it does and "
      "has the same priority and comes later"},
     0},
    {"earlier_weaker_rule_of_equal_priority_beats_nothing",
     [](Tables& t) { t.actions += "LOOK DOOR|*|5|A door.|\nLOOK DOOR|IN(HALL)|5|A door.|\n"; },
     {},
     0},
    {"rule_beaten_by_a_rule_of_its_first_words",
     [](Tables& t) { t.actions += "LOOK KEY|*|0|A key.|\n"; },
     {"actions.txt:7: warning: the rule never wins: the one on line 2 holds whenever it does and "
      "has a higher priority (1)"},
     0},
    {"rule_with_contradicting_predicates",
     [](Tables& t) { t.actions += "LOOK KEY|ITEM_HERE(KEY) & HAS_ITEM(KEY)|5|A key.|\n"; },
     {"actions.txt:7: warning: the rule never wins: ITEM_HERE(KEY) and HAS_ITEM(KEY) never hold "
      "together"},
     0},
    {"rule_priority_below_minus_one",
     [](Tables& t) { t.actions += "LOOK KEY|*|-2|A key.|\n"; },
     {"actions.txt:7: warning: the rule never wins: its priority -2 is below -1"},
     0},
    {"description_beaten_by_a_later_one",
     [](Tables& t) { t.room_ins += "HALL|*|1|Another hall.\n"; },
     {"room_ins.txt:1: warning: the description is never shown: the one on line 3 holds "
      "whenever it does and has the same priority and comes later"},
     0},
    {"description_guarded_by_another_room",
     [](Tables& t) { t.room_ins += "HALL|IN(GARDEN)|2|A hall seen from the garden.\n"; },
     {"room_ins.txt:3: warning: the description is never shown: IN(GARDEN) never holds in room "
      "'HALL'"},
     0},
    // Mistakes that pass every check above.
    {"synonyms_that_cannot_be_typed",
     [](Tables& t) {
         // Both synonyms hold a space, but only ' GET' gets the hint that it could be typed
         // without it: its space is in front, while the one in 'PICK UP' separates two words. The
         // first starts at column 11, since the space after the comma belongs to the synonym, and
         // the second at 16. TAKE itself is untouched, so TAKE KEY still works and the garden
         // stays reachable.
         t.words.replace(t.words.find("TAKE|TAKE,GET"), 13, "TAKE|TAKE, GET,PICK UP");
     },
     {"words.txt:4:11: warning: the synonym ' GET' of the word 'TAKE' can never be typed: it "
      "holds a space, and a command is cut into words at spaces; without the space it would be "
      "typable",
      "words.txt:4:16: warning: the synonym 'PICK UP' of the word 'TAKE' can never be typed: it "
      "holds a space, and a command is cut into words at spaces"},
     0},
    {"room_whose_only_description_has_a_condition",
     [](Tables& t) { t.room_ins = "HALL|*|1|A hall.\nGARDEN|ENABLED(DOOR_OPEN)|1|A garden.\n"; },
     {"rooms.txt:2: warning: every description of room 'GARDEN' has a condition, and none is "
      "\"*\": entering the room when none holds shows the first line of room_ins.txt instead"},
     0},
    {"text_that_is_not_ascii",
     [](Tables& t) {
         // Two stretches of bytes outside ASCII in one text, but one finding, for the first of
         // them. It starts at column 17, after the 9 characters of "HALL|*|1|" and the 7 of "A
         // hall ". In C++ a hex escape takes in every hex digit that follows it, so whatever comes
         // after the last byte of a stretch must not be one; here it is a space and a full stop.
         t.room_ins = "HALL|*|1|A hall \xE2\x80\x94 caf\xC3\xA9.\nGARDEN|*|1|A garden.\n";
     },
     {"room_ins.txt:1:17: warning: the text '\\xE2\\x80\\x94' is not ASCII: texts are ASCII, the "
      "log wraps at 60 bytes rather than characters, and a terminal shows the bytes as its own "
      "encoding reads them"},
     0},
    {"windows_line_ends_and_what_follows_from_them",
     [](Tables& t) { t.rooms = "HALL\r\nGARDEN\r\n"; },
     {"actions.txt:4:14: error: IN(HALL) names 'HALL', which is no room of rooms.txt, so it never "
      "holds; this follows from rooms.txt:1, whose carriage return is part of the name",
      "actions.txt:5:10: error: IN(HALL) names 'HALL', which is no room of rooms.txt, so it never "
      "holds; this follows from rooms.txt:1, whose carriage return is part of the name",
      "actions.txt:5:59: error: GOTO(GARDEN) names 'GARDEN', which is no room of rooms.txt, so it "
      "does nothing; this follows from rooms.txt:2, whose carriage return is part of the name",
      "actions.txt:6:10: error: IN(GARDEN) names 'GARDEN', which is no room of rooms.txt, so it "
      "never holds; this follows from rooms.txt:2, whose carriage return is part of the name",
      "actions.txt:6:40: error: GOTO(HALL) names 'HALL', which is no room of rooms.txt, so it "
      "does nothing; this follows from rooms.txt:1, whose carriage return is part of the name",
      "rooms.txt:1: error: 2 lines end with a carriage return and a newline (the line ends of "
      "Windows): the carriage return stays in the line's last field: it ends each room's name, "
      "which no GOTO, IN or item then names; save the file with newline line ends",
      "rooms.txt:1: warning: room 'HALL\\r' has no description; entering it shows the first line "
      "of room_ins.txt; this follows from the carriage return that ends the line",
      "rooms.txt:2: error: the goal room 'GARDEN\\r' can never be reached, so the story cannot be "
      "won: no rule leads there; this follows from actions.txt:5 (NORTH), whose GOTO(GARDEN) "
      "names no room",
      "rooms.txt:2: warning: no GOTO leads to room 'GARDEN\\r', so it is never entered; this "
      "follows from the carriage return that ends the line",
      "rooms.txt:2: warning: room 'GARDEN\\r' has no description; entering it shows the first "
      "line of room_ins.txt; this follows from the carriage return that ends the line",
      "room_ins.txt:1:1: error: Couldn't find room HALL; the description belongs to no room and "
      "is never shown; this follows from rooms.txt:1, whose carriage return is part of the name",
      "room_ins.txt:2:1: error: Couldn't find room GARDEN; the description belongs to no room "
      "and is never shown; this follows from rooms.txt:2, whose carriage return is part of the "
      "name",
      "items.txt:1:29: error: Couldn't find room HALL; the item starts nowhere; this follows from "
      "rooms.txt:1, whose carriage return is part of the name"},
     1},
    {"last_line_without_a_newline_and_the_rules_that_need_it",
     [](Tables& t) { t.flags = "DOOR_OPEN|0"; },
     {"flags.txt:1: error: the last line has no newline after it, so the loader never reads it; "
      "end the file with a newline",
      "actions.txt:4:62: error: ENABLE(DOOR_OPEN) names 'DOOR_OPEN', which is no flag of "
      "flags.txt, so it does nothing; this follows from flags.txt:1, which has no newline after "
      "it",
      "actions.txt:5:26: error: ENABLED(DOOR_OPEN) names 'DOOR_OPEN', which is no flag of "
      "flags.txt, so it never holds; this follows from flags.txt:1, which has no newline after "
      "it",
      "rooms.txt:2: error: the goal room 'GARDEN' can never be reached, so the story cannot be "
      "won: the one rule that leads there never applies: actions.txt:5 (NORTH): it needs "
      "DOOR_OPEN, which no table defines"},
     1},
    {"rule_in_a_room_no_rule_enters",
     [](Tables& t) {
         // CELLAR stands before GARDEN so that the goal stays the same, and it gets a description
         // below. That leaves one cause, the missing GOTO, with two findings.
         t.rooms = "HALL\nCELLAR\nGARDEN\n";
         t.room_ins += "CELLAR|*|1|A cellar.\n";
         // IN(CELLAR) names a real room, so this is not the error for an unknown name. The rule is
         // reported because the room can never be entered, and the room's own warning follows
         // under rooms.txt.
         t.actions += "LOOK KEY|IN(CELLAR)|5|A key in the cellar.|\n";
     },
     {"actions.txt:7: warning: the rule never wins: IN(CELLAR) never holds: no GOTO leads to room "
      "'CELLAR'",
      "rooms.txt:2: warning: no GOTO leads to room 'CELLAR', so it is never entered"},
     0},
    {"carried_item_rule_beaten_by_a_rule_for_an_item_not_here",
     [](Tables& t) {
         t.actions +=
             "LOOK KEY|HAS_ITEM(KEY)|1|You hold the key.|\nLOOK KEY|ITEM_NOT_HERE(KEY)|2|No key "
             "here.|\n";
     },
     {"actions.txt:7: warning: the rule never wins: the one on line 8 holds whenever it does and "
      "has a higher priority (2)"},
     0},
    {"story_that_cannot_be_won",
     [](Tables& t) {
         // Takes away the only TAKE(KEY) in the table. The error then follows the chain back from
         // the goal: GARDEN needs NORTH, NORTH needs DOOR_OPEN, OPEN DOOR raises it but needs the
         // key, and nothing picks the key up.
         const std::string rule = "TAKE KEY|ITEM_HERE(KEY)|10|You take the key.|TAKE(KEY)";
         // The new text ends in a bar with nothing after it, so the rule has no effects, which is
         // allowed and gives no finding. The message therefore ends at "never carried", whereas an
         // item in a missing room still has a TAKE rule to name.
         t.actions.replace(t.actions.find(rule), rule.size(),
                           "TAKE KEY|ITEM_HERE(KEY)|10|It is chained to the wall.|");
     },
     {"rooms.txt:2: error: the goal room 'GARDEN' can never be reached, so the story cannot be "
      "won: the one rule that leads there never applies: actions.txt:5 (NORTH): it needs "
      "ENABLED(DOOR_OPEN), but flag DOOR_OPEN never rises above 0, as the one rule that raises "
      "it never applies: actions.txt:4 (OPEN DOOR): it needs HAS_ITEM(KEY), but item KEY is "
      "never carried"},
     1},
    // Did you mean: the closest name of its kind, a synonym of the same
    // word, a keyword, and how the language says "not".
    {"names_that_are_slips",
     [](Tables& t) {
         // FLASK is a synonym of the word OIL but not the name of any item. That is the mix-up the
         // first suggestion has to see through, as FLASK and OIL are not alike in spelling.
         t.words += "OIL|OIL,FLASK\n";
         t.items += "OIL|a flask of oil|true|A flask.|HALL\n";
         // One rule with both kinds of slip. TAKE(FLASK) is resolved through the synonyms to the
         // item OIL, and GOTO(HALLL) by its closeness to HALL. The rule's words use OIL, so the
         // new word is not reported as unused.
         t.actions += "TAKE OIL|ITEM_HERE(OIL)|10|You take it.|TAKE(FLASK) & GOTO(HALLL)\n";
     },
     {"actions.txt:7:46: error: TAKE(FLASK) names 'FLASK', which is no item of items.txt, so it "
      "does nothing; did you mean 'OIL'? ('FLASK' is a synonym of the word 'OIL')",
      "actions.txt:7:60: error: GOTO(HALLL) names 'HALLL', which is no room of rooms.txt, so it "
      "does nothing; did you mean 'HALL'?"},
     1},
    // A name that ends in a space shows it in quotes, and is what was meant.
    {"room_name_with_a_trailing_space",
     [](Tables& t) { t.rooms = "HALL\nGARDEN \n"; },
     {"actions.txt:5:59: error: GOTO(GARDEN) names 'GARDEN', which is no room of rooms.txt, so "
      "it does nothing; did you mean 'GARDEN '?",
      "actions.txt:6:10: error: IN(GARDEN) names 'GARDEN', which is no room of rooms.txt, so it "
      "never holds; did you mean 'GARDEN '?",
      "rooms.txt:2: error: the goal room 'GARDEN ' can never be reached, so the story cannot be "
      "won: no rule leads there; this follows from actions.txt:5 (NORTH), whose GOTO(GARDEN) "
      "names no room",
      "rooms.txt:2: warning: no GOTO leads to room 'GARDEN ', so it is never entered",
      "rooms.txt:2: warning: room 'GARDEN ' has no description; entering it shows the first line "
      "of room_ins.txt",
      "room_ins.txt:2:1: error: Couldn't find room GARDEN; the description belongs to no room and "
      "is never shown"},
     1},
    {"keywords_that_are_slips",
     [](Tables& t) {
         // Suggestions stay within the kind of the column. HAS is compared with predicates and
         // gives HAS_ITEM; ENABLED is a good predicate but stands among the effects, so it is
         // unknown there and gives ENABLE. NOT is read as the predicate's own keyword, and its
         // advice explains how to write the rule instead of offering a near name.
         t.actions +=
             "LOOK KEY|NOT HAS_ITEM(KEY)|5|No key.|\nLOOK DOOR|HAS(KEY)|5|A "
             "door.|ENABLED(DOOR_OPEN)\n";
     },
     {"actions.txt:7:10: error: Invalid predicate NOT; the rule never applies; the language has "
      "no NOT: a rule that needs ENABLED(F) to fail is written below one with ENABLED(F) and a "
      "higher priority, which wins while F is set; ITEM_NOT_HERE(I) is the opposite of "
      "ITEM_HERE(I)",
      "actions.txt:8:11: error: Invalid predicate HAS; the rule never applies; did you mean "
      "HAS_ITEM?",
      "actions.txt:8:30: error: Unknown effect ENABLED; the effect does nothing; did you mean "
      "ENABLE?"},
     1},
};

// gtest prints a parameter on failure; the name says which case it is.
void PrintTo(const LintCase& c, std::ostream* out) {
    *out << c.name;
}

// Empty, because a case needs nothing beyond GetParam. The tests further down use the same suite
// name through plain TEST, which derives from ::testing::Test and not from this class, so set-up
// added here would reach only the table's cases.
class LintTest : public ::testing::TestWithParam<LintCase> {};

// Runs one row of kCases. The whole list is compared, so a finding that is missing, extra,
// reworded or out of order fails the case.
TEST_P(LintTest, PrintsEachFindingAndTheStatus) {
    const LintCase& c = GetParam();
    Tables tables;
    c.edit(tables);
    Outcome run = run_check_on(tables, c.arguments);
    // Stops the test here if nothing was printed, since back() and pop_back() on an empty vector
    // are undefined. The message shows standard error, where a run that could not start explains
    // itself.
    ASSERT_FALSE(run.lines.empty()) << run.errors;
    // rfind with position 0 finds the text only at the very start, so this asks whether the line
    // begins with it. It must come before pop_back: if the summary were missing, a real finding
    // would be dropped in its place.
    EXPECT_EQ(run.lines.back().rfind("greenhold-check: ", 0), 0u) << run.lines.back();
    run.lines.pop_back();
    EXPECT_EQ(run.lines, c.expected);
    EXPECT_EQ(run.status, c.status);
}

// The case's name becomes the last part of the test's name, so a single case can be picked with a
// filter. Names must therefore be unique and made of letters, digits and underscores only, or
// GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(Fixtures, LintTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Past a few hundred findings in one table the rest are counted only.
TEST(LintTest, FoldsAFloodOfFindingsIntoOneLine) {
    Tables tables;
    for (int i = 1; i <= 600; ++i) {
        tables.words += 'W';
        tables.words += std::to_string(i);
        tables.words += '\n';
    }
    const Outcome run = run_check_on(tables);
    EXPECT_EQ(run.status, 1);
    // 500 findings, one line for the rest and the summary. The indexes below rely on this size, so
    // a mismatch ends the test here.
    ASSERT_EQ(run.lines.size(), 502u);
    EXPECT_EQ(run.lines[499],
              "words.txt:508: error: the line has no \"|\", so all of it, \"W500\", is read as "
              "the word's name, and the word has no synonyms: no command can reach it");
    EXPECT_EQ(run.lines[500],
              "words.txt: error: ... and 508 more errors not shown, from line 509 up to line 608");
    // The summary counts the findings that were not shown as well: 500 + 508 = 1,008.
    EXPECT_EQ(run.lines[501], "greenhold-check: 1,008 errors, 0 warnings");
}

// Findings name the files as given; an editor's error list, started in the
// folder above the tables, opens each at its line: vim reads the output with
// its default error format.
TEST(LintTest, FindingsOpenInAnEditorAtTheirFileAndLine) {
    // One finding in each of three tables: a word no rule uses, a flag no rule names, and a rule
    // whose second word is unknown. The last is an error, hence status 1.
    Tables tables;
    tables.words += "JUMP|JUMP\n";
    tables.flags += "LAMP_LIT|0\n";
    tables.actions += "OPEN BOX|*|5|No box.|\n";
    const std::filesystem::path folder = write_tables(tables);
    const std::filesystem::path above = folder.parent_path();
    const std::string name = folder.filename().string();
    // The run starts in the folder above and gets the bare folder name, so the findings carry
    // relative paths such as name/words.txt:9. The output goes to a file beside the tables, where
    // vim reads it as an error list.
    const Outcome run = run_command("cd '" + above.string() + "' && '" + GREENHOLD_CHECK +
                                    "' --tables '" + name + "' > '" + name + ".out'");
    EXPECT_EQ(run.status, 1);
    const std::string output = read_file(above / (name + ".out"));
    EXPECT_EQ(output.rfind(name + "/words.txt:9: warning: ", 0), 0u) << output;
    const std::string script = above / (name + ".vim");
    // Jumps to each entry vim recognises and notes the file and line it
    // lands on.
    std::string commands = "set errorformat&\ncfile ";
    // Built from the same name as the output file above, and relative as well, so vim has to be
    // started in the same folder.
    commands += name;
    // Entries that vim could not match to a file and line are not valid and are skipped, which
    // leaves out the closing summary. Each jump is noted as the current file and line after the
    // move, so the test sees where vim really ended up and not just what it parsed.
    commands +=
        ".out\n"
        "let jumps = []\n"
        "for i in range(1, len(getqflist()))\n"
        "  if getqflist()[i - 1].valid\n"
        "    silent execute 'cc' i\n"
        "    call add(jumps, expand('%') . ':' . line('.'))\n"
        "  endif\n"
        "endfor\n"
        "call writefile(jumps, '";
    commands += name;
    commands += ".jumps')\nqa!\n";
    write_file(script, commands);
    // -u NONE and -i NONE keep the user's own settings and history out, so the default error
    // format is what gets tested. -es runs vim without a screen, and the script's qa! ends it.
    const Outcome vim = run_command("cd '" + above.string() +
                                    "' && vim -es -N -u NONE -i NONE -S '" + script + "'");
    std::string jumps;
    for (const char* place : {"/words.txt:9", "/flags.txt:2", "/actions.txt:7"}) {
        jumps += name;
        jumps += place;
        // writefile ends each entry with a newline, the last one included, so the expected text
        // does the same.
        jumps += '\n';
    }
    EXPECT_EQ(read_file(above / (name + ".jumps")), jumps) << vim.errors;
}

// Without --tables the checker reads the built-in story, and its findings must still name a path
// that a maintainer can open.
TEST(LintTest, BuiltInStoryFindingsNameTheDataFolder) {
    const Outcome run = run_check("");
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front().rfind("data/words.txt:13: warning: ", 0), 0u) << run.lines.front();
}

// A megabyte of blank lines: one refusal each, folded, in little memory.
TEST(LintTest, AFloodOfBlankLinesStaysSmall) {
    Tables tables;
    tables.words += std::string(1 << 20, '\n');
    const Outcome run = run_check_on(tables);
    EXPECT_EQ(run.status, 1);
    // Three refusals are shown and the other 1,048,573 are folded into one line, while the summary
    // still counts them all. Counts are printed with commas and line numbers without, since a line
    // number is there to be typed into an editor.
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{"words.txt:9: error: a word needs a name; line refused",
                                        "words.txt:10: error: a word needs a name; line refused",
                                        "words.txt:11: error: a word needs a name; line refused",
                                        "words.txt:12: error: ... and 1,048,573 more like it, up "
                                        "to line 1048584",
                                        "greenhold-check: 1,048,576 errors, 0 warnings"}));
}

// A goal room that is a slip gets the room meant; the bytes a terminal
// would act on are written as escapes.
TEST(LintTest, UnknownGoalRoomIsSuggestedAndEscaped) {
    // A goal room that does not exist is a mistake on the command line, so the status is 2 and not
    // the 1 that errors in the tables give. The lookup minds upper and lower case, but the
    // suggestion sees past it.
    const Outcome slip = run_check_on(Tables{}, "--solve --goal-room garden");
    EXPECT_EQ(slip.status, 2);
    EXPECT_NE(slip.errors.find("no room named 'garden' in "), std::string::npos) << slip.errors;
    // Checked apart from the start of the message because the path of the tables' folder stands
    // between the two.
    EXPECT_NE(slip.errors.find("rooms.txt; did you mean 'GARDEN'?\n"), std::string::npos)
        << slip.errors;
    // The shell's printf turns \033 into a real escape byte, so the checker receives the byte
    // itself and not the four characters written here.
    const Outcome control = run_check_on(Tables{}, "--solve --goal-room \"$(printf 'X\\033[2J')\"");
    EXPECT_EQ(control.status, 2);
    // Both checks are needed: this one shows that the raw byte does not get out, and the next that
    // it appears as readable text and was not simply dropped.
    EXPECT_EQ(control.errors.find('\033'), std::string::npos) << control.errors;
    EXPECT_NE(control.errors.find("no room named 'X\\x1B[2J'"), std::string::npos)
        << control.errors;
}

// One finding folded alone is shown as itself.
TEST(LintTest, ASingleFoldedFindingIsShownItself) {
    Tables tables;
    // One more than the three that are shown before folding starts. A fold would stand for a
    // single finding and take a line as well, so the fourth is printed in full.
    tables.words += std::string(4, '\n');
    const Outcome run = run_check_on(tables);
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{"words.txt:9: error: a word needs a name; line refused",
                                        "words.txt:10: error: a word needs a name; line refused",
                                        "words.txt:11: error: a word needs a name; line refused",
                                        "words.txt:12: error: a word needs a name; line refused",
                                        "greenhold-check: 4 errors, 0 warnings"}));
}

TEST(LintTest, MissingTableFileIsStatusTwo) {
    // Writes all six tables and then removes one, so the missing file is the only thing wrong. The
    // folder is passed by --tables because the run has to use it as it is after the removal.
    const std::filesystem::path folder = write_tables(Tables{});
    std::filesystem::remove(folder / "items.txt");
    const Outcome run = run_check("--tables '" + folder.string() + "'");
    // 2 means the check could not be done at all, as opposed to 1 for tables that were read and
    // have errors. Nothing may appear on standard output then, or a script could take it for a
    // result.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find((folder / "items.txt").string()), std::string::npos) << run.errors;
    EXPECT_TRUE(run.lines.empty());
}

TEST(LintTest, ShippedStoryHasNoError) {
    const Outcome run = run_check("");
    EXPECT_EQ(run.status, 0) << run.errors;
    // Adds nothing to the verdict when the status is right, but prints the offending findings when
    // it is not. ": error:" fits findings with a line number, with a column or with neither.
    for (const std::string& line : run.lines) {
        EXPECT_EQ(line.find(": error:"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace check_test
