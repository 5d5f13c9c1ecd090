// The story language's compiler: which answer wins (the order of chains,
// rooms before anywhere, longer commands first, the short forms), the
// refusals with their line and column, and reading a source where the
// terminal tools read a folder of tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "table_files.hpp"
#include "transcripts.hpp"

namespace {

// Two rooms, a key and a flag; every case adds its rules.
const std::string kWorld =
    "word NORTH N, SOUTH S, TAKE GET, KEY, LOOK, OPEN, DOOR, WAIT\n"
    "flag LIT\n"
    "item KEY \"a key\"\n"
    "room HALL \"Hall.\"\n"
    "room YARD \"Yard.\"\n"
    "  if LIT: \"Lit yard.\"\n";

// One play of a compiled story. The commands share one game, so a flag set or an item taken by an
// earlier command still counts for the later ones, and most cases ask the same command before and
// after such a change.
struct PlayCase {
    const char* what;
    // Appended to kWorld, whose last statement is the room YARD. Rules that open with an indented
    // line therefore belong to YARD: the case with several exits on a line starts with "  exit
    // NORTH to HALL" and has to go to YARD before it can try them.
    std::string rules;
    std::vector<std::string> commands;
    std::string expected;  // the transcript after the first room's description
};

// Names the case in test lists.
void PrintTo(const PlayCase& c, std::ostream* out) {
    *out << test_name_text(c.what);
}

// An empty fixture that only carries the parameter. Ranking and ShortForms both instantiate it, so
// the one test body below runs for the cases of either list.
class CompiledPlay : public ::testing::TestWithParam<PlayCase> {};

// Compiles the world with the case's rules, types the commands and compares the whole transcript,
// so a surplus or missing line fails as much as a wrong answer.
TEST_P(CompiledPlay, AnswersAsWritten) {
    const PlayCase& c = GetParam();
    const StoryTables tables = compiled(kWorld + c.rules);
    // Play opens in HALL, the first room of kWorld. Rules come after it, so a case that adds a
    // room such as CELLAR leaves the opening line as it is.
    EXPECT_EQ("Hall.\n" + c.expected, transcript(tables, c.commands)) << c.what;
}

// Each case makes two answers hold at once and shows which one wins. In the first, OPEN enables
// LIT and takes KEY, so both conditions of the chain are true and the second WAIT says "lit", the
// earlier link, not "key". In the exit case NORTH finds LIT on, prints "up", and then "Lit yard."
// although the answer also disables LIT: the move and its description come before the change.
// "TAKE KEY KEY" shows that a surplus word does not keep the longer rule TAKE KEY from answering.
INSTANTIATE_TEST_SUITE_P(
    Ranking, CompiledPlay,
    ::testing::Values(
        PlayCase{"the first answer of a chain that holds wins",
                 "on WAIT if LIT: \"lit\"\n  else if has KEY: \"key\"\n  else: \"plain\"\n"
                 "on OPEN: \"opened\" then enable LIT, take KEY\n",
                 {"WAIT", "OPEN", "WAIT"},
                 "> WAIT\nplain\n> OPEN\nopened\n> WAIT\nlit\n"},
        PlayCase{"a room's answer comes before the answer anywhere, wherever it is written",
                 "room CELLAR \"Cellar.\"\n  on WAIT: \"in the cellar\"\n"
                 "on WAIT if LIT: \"lit anywhere\"\n  else: \"anywhere\"\n"
                 "on OPEN: go CELLAR, enable LIT\n",
                 {"WAIT", "OPEN", "WAIT"},
                 "> WAIT\nanywhere\n> OPEN\nCellar.\n> WAIT\nin the cellar\n"},
        PlayCase{"a room's variants come before its plain answer, in any order of lines",
                 "room CELLAR \"Cellar.\"\n  on WAIT: \"plain\"\n  on WAIT if LIT: \"lit\"\n"
                 "on OPEN: go CELLAR\non LOOK: enable LIT\n",
                 {"OPEN", "WAIT", "LOOK", "WAIT"},
                 "> OPEN\nCellar.\n> WAIT\nplain\n> LOOK\n> WAIT\nlit\n"},
        PlayCase{"a longer command is tried before a shorter one, and falls back to it",
                 "on TAKE: \"take what?\"\non TAKE KEY if here KEY: \"taken\" then take KEY\n"
                 "on OPEN: drop KEY\n",
                 {"GET KEY", "OPEN", "TAKE KEY KEY", "TAKE"},
                 "> GET KEY\ntake what?\n> OPEN\n> TAKE KEY KEY\ntaken\n> TAKE\ntake what?\n"},
        PlayCase{"nested commands keep their place in the chain of the shorter one",
                 "on TAKE\n  if LIT: \"too bright\"\n  on KEY: \"the key\"\n  else: \"what?\"\n"
                 "on OPEN: enable LIT\n",
                 {"TAKE KEY", "OPEN", "TAKE KEY"},
                 "> TAKE KEY\nthe key\n> OPEN\n> TAKE KEY\ntoo bright\n"},
        PlayCase{"exits go before their message's changes, with else for the refusal",
                 "room CELLAR \"Cellar.\"\n"
                 "  exit NORTH to YARD if LIT: \"up\" then disable LIT\n    else: \"dark\"\n"
                 "on OPEN: go CELLAR\non LOOK: enable LIT\n",
                 {"OPEN", "N", "LOOK", "NORTH"},
                 "> OPEN\nCellar.\n> N\ndark\n> LOOK\n> NORTH\nup\nLit yard.\n"},
        PlayCase{"or gives an answer for each choice; a description's variant wins over it",
                 "on WAIT if has KEY or LIT: \"either\"\n  else: \"neither\"\n"
                 "on OPEN: enable LIT, go YARD\n",
                 {"WAIT", "OPEN", "WAIT"},
                 "> WAIT\nneither\n> OPEN\nLit yard.\n> WAIT\neither\n"},
        PlayCase{"refuse fills in the command; take and drop are the item's short forms",
                 "refuse NORTH, SOUTH: \"No way {command}.\"\n"
                 "item LAMP \"a lamp\" at HALL take drop\n",
                 {"S", "TAKE LAMP", "DROP LAMP", "DROP LAMP"},
                 "There is a lamp here.\n> S\nNo way south.\n> TAKE LAMP\nYou pick up the "
                 "lamp.\n> DROP LAMP\nYou drop the lamp.\n> DROP LAMP\nI don't know how to DROP "
                 "LAMP\n"}));

// The short forms: a text's variants, several entries to a statement, an
// item's messages on its line.
INSTANTIATE_TEST_SUITE_P(
    ShortForms, CompiledPlay,
    ::testing::Values(
        PlayCase{"a text's variants answer as a chain, the first that holds",
                 "on WAIT: \"It is {if LIT}bright{else if has KEY}keyed{else}dark{end}.\"\n"
                 "on DOOR: \"got\" then take KEY\non OPEN: enable LIT\n",
                 {"WAIT", "DOOR", "WAIT", "OPEN", "WAIT"},
                 "> WAIT\nIt is dark.\n> DOOR\ngot\n> WAIT\nIt is keyed.\n> OPEN\n> WAIT\nIt is "
                 "bright.\n"},
        PlayCase{"a variant without else leaves its part out; or holds for either side",
                 "on WAIT: \"Waiting{if LIT or has KEY} here{end}.\"\non OPEN: enable LIT\n",
                 {"WAIT", "OPEN", "WAIT"},
                 "> WAIT\nWaiting.\n> OPEN\n> WAIT\nWaiting here.\n"},
        PlayCase{"two variants in one text give every combination",
                 "on WAIT: \"{if LIT}lit{else}dark{end}, {if has KEY}key{else}no key{end}\"\n"
                 "on DOOR: take KEY\non OPEN: enable LIT\n",
                 {"WAIT", "DOOR", "WAIT", "OPEN", "WAIT"},
                 "> WAIT\ndark, no key\n> DOOR\n> WAIT\ndark, key\n> OPEN\n> WAIT\nlit, key\n"},
        PlayCase{"variants go on the line's own conditions, and an else follows them",
                 "on WAIT if has KEY: \"key{if LIT}, lit{end}\"\n  else: \"none\"\n"
                 "on DOOR: take KEY\non OPEN: enable LIT\n",
                 {"WAIT", "DOOR", "WAIT", "OPEN", "WAIT"},
                 "> WAIT\nnone\n> DOOR\n> WAIT\nkey\n> OPEN\n> WAIT\nkey, lit\n"},
        PlayCase{"a description's variants, and an escaped brace is text",
                 "room CELLAR \"A {if LIT}bright{else}dim{end} cellar.\"\n"
                 "on OPEN: go CELLAR\non WAIT: enable LIT\non LOOK: look\n"
                 "on DOOR: \"\\{if LIT}\"\n",
                 {"OPEN", "WAIT", "LOOK", "DOOR"},
                 "> OPEN\nA dim cellar.\n> WAIT\n> LOOK\nA bright cellar.\n> DOOR\n{if LIT}\n"},
        PlayCase{"several exits on a line; the lines below go with the last",
                 "  exit NORTH to HALL: \"north\", SOUTH to HALL if LIT: \"south\"\n"
                 "    else: \"barred\"\n"
                 "on OPEN: go YARD\non WAIT: enable LIT\n",
                 {"OPEN", "S", "WAIT", "S", "OPEN", "N"},
                 "> OPEN\nYard.\n> S\nbarred\n> WAIT\n> S\nsouth\n> OPEN\n> N\nnorth\n"},
        PlayCase{"several answers to one on, each with its own condition",
                 "on WAIT: \"waited\", OPEN DOOR: \"opened\" then enable LIT, LOOK if LIT: "
                 "\"lit\"\n  else: \"unlit\"\n",
                 {"LOOK", "WAIT", "OPEN DOOR", "LOOK"},
                 "> LOOK\nunlit\n> WAIT\nwaited\n> OPEN DOOR\nopened\n> LOOK\nlit\n"},
        PlayCase{"several refusals in one statement, each filling in its command",
                 "refuse NORTH: \"No {command}.\", TAKE KEY, OPEN DOOR: \"Not {command}.\"\n",
                 {"N", "GET KEY", "OPEN DOOR"},
                 "> N\nNo north.\n> GET KEY\nNot take key.\n> OPEN DOOR\nNot open door.\n"},
        PlayCase{"an item's take and drop messages on its line, with variants",
                 "item LAMP \"a lamp\" at HALL take \"Got it.\" drop \"Dropped{if LIT}, "
                 "lit{end}.\"\non WAIT: enable LIT\n",
                 {"TAKE LAMP", "DROP LAMP", "TAKE LAMP", "WAIT", "DROP LAMP"},
                 "There is a lamp here.\n> TAKE LAMP\nGot it.\n> DROP LAMP\nDropped.\n> TAKE "
                 "LAMP\nGot it.\n> WAIT\n> DROP LAMP\nDropped, lit.\n"}));

// One source that must be refused. Unlike a PlayCase it is complete in itself: kWorld is not put
// before it, so its lines count from its own first line.
struct ErrorCase {
    std::string source;
    std::string place;    // "LINE:COLUMN"
    std::string message;  // a part of the message
};

// GoogleTest finds this overload by the argument's type. An ErrorCase has no description of its
// own, so the place and the message together tell the cases apart.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << test_name_text(c.place + " " + c.message);
}

// The plain TESTs further down use the same suite name without this fixture. GoogleTest registers
// the parameterized ones under "Refusals/CompileErrors", so the two kinds do not clash over their
// fixture class.
class CompileErrors : public ::testing::TestWithParam<ErrorCase> {};

// Joins all errors into one text and looks for the place and the message in it separately. A case
// need not list each error its source gives, and further errors do not fail it.
TEST_P(CompileErrors, NameTheirLineAndColumn) {
    const ErrorCase& c = GetParam();
    const CompileResult result = compile_story(c.source);
    EXPECT_FALSE(result.story);
    std::string all;
    for (const CompileError& error : result.errors) {
        // The name "s.story" is only a label for the formatter; the source is compiled from memory
        // and no such file is read.
        all += format_compile_error("s.story", error) + "\n";
    }
    // The file name before the place and ": error: " after it pin the match to the whole place. A
    // bare search for "2:1" would also be met by an error at 2:12.
    EXPECT_NE(all.find("s.story:" + c.place + ": error: "), std::string::npos) << all;
    EXPECT_NE(all.find(c.message), std::string::npos) << all;
}

const std::string kRoom = "room HALL \"Hall.\"\n";
const std::string kLit = kRoom + "flag LIT\n";

// Columns count from 1 and name the narrowest spot at fault. In on WAIT: "a|b" the quote is column
// 10 and the '|' column 12, so the place is 2:12, while a text refused as a whole, such as "*", is
// placed at its quote, 2:10. A rule that can never answer is placed at its statement, 3:1. The
// last case has eleven conditions, one over the limit, and declares F only after using it: a name
// may be used above its declaration.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CompileErrors,
    ::testing::Values(
        ErrorCase{kRoom + "on WAIT if not LIT: \"x\"\n", "2:12", "no other 'not'"},
        ErrorCase{kRoom + "on WAIT if LIT: \"x\"\n", "2:12", "no flag is named LIT"},
        ErrorCase{kRoom + "  if DARK: \"Dark.\"\n", "2:6", "no flag is named DARK"},
        ErrorCase{kRoom + "item KEY \"a key\"\non WAIT if KEY: \"x\"\n", "3:12", "(KEY is a item)"},
        ErrorCase{kRoom + "on WAIT: \"a\"\non WAIT: \"b\"\n", "3:1", "never answers"},
        ErrorCase{kRoom + "on WAIT: \"a\"\n  else: \"b\"\n", "3:3", "never reached"},
        ErrorCase{kRoom + "on WAIT\n  else: \"b\"\n", "3:3", "must follow an if"},
        ErrorCase{kRoom + "on WAIT: \"a|b\"\n", "2:12", "cannot hold '|'"},
        ErrorCase{kRoom + "on WAIT: \"*\"\n", "2:10", "says nothing"},
        ErrorCase{kRoom + "on WAIT: \"\"\n", "2:10", "empty text"},
        ErrorCase{kRoom + "on WAIT_NOW: \"x\"\n", "2:4", "cannot type WAIT_NOW"},
        ErrorCase{kRoom + "on A B C D E: \"x\"\n", "2:12", "at most 4 words"},
        ErrorCase{kRoom + "word A X, B X\n", "2:13", "X already stands for the word A"},
        ErrorCase{kRoom + "flag F = 2147483648\n", "2:10", "beyond the 32-bit range"},
        ErrorCase{kRoom + "flag F = 1-2\n", "2:11", "unexpected '-2'"},
        ErrorCase{kRoom + "on WAIT: \"x\" then go NOWHERE\n", "2:22", "no room is named NOWHERE"},
        ErrorCase{kRoom + "on Wait: \"x\"\n", "2:4", "mixes cases"},
        ErrorCase{kRoom + "on WAIT: \"x\n", "2:10", "no closing quote"},
        ErrorCase{"  flag F\n" + kRoom, "1:3", "indented under nothing"},
        ErrorCase{kRoom + "  \"Again.\"\n", "2:3", "never shown"},
        ErrorCase{kLit + "on WAIT: \"{if LIT}a{else}b\"\n", "3:11", "this {if ...} has no {end}"},
        ErrorCase{kLit + "on WAIT: \"a{else}b\"\n", "3:12", "'{else}' follows no {if ...}"},
        ErrorCase{kLit + "on WAIT: \"{if LIT}{if LIT}a{end}{end}\"\n", "3:19",
                  "a variant inside a variant"},
        ErrorCase{kLit + "on WAIT: \"{if LIT}a{else}b{else if LIT}c{end}\"\n", "3:27",
                  "nothing can follow an {else} but {end}"},
        ErrorCase{kLit + "on WAIT: \"{if DARK}a{else}b{end}\"\n", "3:15", "no flag is named DARK"},
        ErrorCase{kLit + "on WAIT: \"{if}a{end}\"\n", "3:14", "expected a condition"},
        ErrorCase{kLit + "on WAIT: \"{if LIT and}a{end}\"\n", "3:22", "expected a condition"},
        ErrorCase{kLit + "on WAIT: \"{if LIT a\"\n", "3:11", "no closing '}'"},
        ErrorCase{kLit + "on WAIT: \"{if LIT #}a{else}b{end}\"\n", "3:19", "unexpected '#'"},
        ErrorCase{kLit + "on WAIT: \"{if LIT}a{end}\"\n", "3:10",
                  "a variant of this text is empty"},
        ErrorCase{kRoom + "  \"{if LIT}a{else}b{end}\"\nflag LIT\n", "2:3", "never shown"},
        ErrorCase{kLit + "on WAIT: \"{if LIT}*{else}b{end}\"\n", "3:10", "says nothing"},
        ErrorCase{kLit + "refuse WAIT: \"a\",\n", "3:18", "expected the words of a command"},
        ErrorCase{kRoom + "  exit NORTH to HALL: \"a\", SOUTH: \"b\"\n", "2:33", "expected 'to'"},
        ErrorCase{kLit + "item LAMP \"a lamp\" take \"a\" then quit\n", "3:29",
                  "unexpected 'then'"},
        ErrorCase{"word A\n", "1:1", "needs a room"},
        ErrorCase{kRoom + "on WAIT if F and F and F and F and F and F and F and F and F and F "
                          "and F: \"x\"\nflag F\n",
                  "2:1", "the tables hold at most 10"}));

// Writes one rule more than the table holds. The condition matters: a second plain on WAIT would
// be refused as one that never answers, and that error would come long before the limit.
TEST(CompileErrors, TheRuleTableHoldsAThousandRules) {
    std::string source = kRoom + "flag F\n";
    for (int i = 0; i < 1001; ++i) {
        source += "on WAIT if F: \"x\"\n";
    }
    const CompileResult result = compile_story(source);
    ASSERT_FALSE(result.story);
    EXPECT_EQ(1003, result.errors.front().at.line);
    EXPECT_NE(result.errors.front().message.find("at most 1000 rules"), std::string::npos);
}

// A broken statement must neither hide the errors below it nor add errors of its own making: two
// broken lines give exactly two errors, in the order of the source.
TEST(CompileErrors, EveryStatementIsCheckedAfterAnError) {
    const CompileResult result = compile_story(kRoom + "on WAIT: \"a\" then fly\nflag 1X = x\n");
    // Stops the test when the count differs, since the lines below index both errors.
    ASSERT_EQ(2u, result.errors.size());
    EXPECT_EQ(2, result.errors[0].at.line);
    EXPECT_EQ(3, result.errors[1].at.line);
}

// Guards against output that depends on anything but the source, such as the order of an unordered
// container. The shipped story is used as a source of real size.
TEST(CompiledTables, TheSameSourceGivesTheSameTables) {
    const std::string source = read_whole(GREENHOLD_DATA "/greenhold.story");
    const CompileResult first = compile_story(source);
    const CompileResult second = compile_story(source);
    // The tables are read through both optionals next, so the test has to end here if either
    // compile was refused.
    ASSERT_TRUE(first.story && second.story);
    EXPECT_EQ(first.story->tables, second.story->tables);
}

// A scratch folder, removed at the end of the test.
struct ScratchFolder {
    // The process id keeps test programs that run side by side out of each other's folder. Tests
    // within one process get the same path, which works because each removes its folder before the
    // next begins.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("story-test-" + std::to_string(::getpid()));
    // A folder that already exists is no error here, so one left behind under the same process id
    // does not stop the test.
    ScratchFolder() { std::filesystem::create_directories(path); }
    // Runs on an early return from a failed ASSERT too, and takes the files written by the test
    // along with the folder.
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::string write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the caller gets the path to read.
        std::ofstream(path / name) << text;
        return (path / name).string();
    }
};

// A source is read into the same table files as a folder would give, and each table line can be
// traced back to the line of the source it came from.
TEST(SourceFiles, AreReadWhereAFolderOfTablesIs) {
    const ScratchFolder folder;
    const std::string path = folder.write("s.story", kRoom + "\n# the rule\non WAIT: \"waited\"\n");
    std::string error;
    const std::optional<TableFiles> files = read_table_files(path, error);
    ASSERT_TRUE(files) << error;
    EXPECT_EQ("HALL\n", files->contents[3]);
    EXPECT_EQ("WAIT|*|1|waited|\n", files->contents[2]);
    EXPECT_EQ(path + ":4", files->source_of(2, 1));
    EXPECT_EQ(path + ":1", files->source_of(3, 1));
    // Table 3 has a single line, HALL. Asking for the origin of a line past the end gives an empty
    // text.
    EXPECT_EQ("", files->source_of(3, 2));
}

// The reader returns nothing and fills the error text: a heading with the path, then one line per
// error with no newline after the last. The missing flag name is reported at column 5, directly
// after the four letters of "flag".
TEST(SourceFiles, WithErrorsGiveEachOnALineOfItsOwn) {
    const ScratchFolder folder;
    const std::string path = folder.write("s.story", kRoom + "on WAIT if X: \"a\"\nflag\n");
    std::string error;
    EXPECT_FALSE(read_table_files(path, error));
    EXPECT_EQ("the story source " + path + " has errors:\n" + path +
                  ":2:12: error: no flag is named X\n" + path +
                  ":3:5: error: expected a flag's name",
              error);
}

}  // namespace

namespace {

// Sources broken at random (bytes changed, lines cut, dropped or repeated):
// the compiler never fails but with errors at places inside the source, and
// whatever it compiles the engine loads without a refused line.
TEST(MangledSources, AreRefusedAtTheirPlaceOrLoadCleanly) {
    const std::string original = read_whole(GREENHOLD_EXAMPLES "/lighthouse/lighthouse.story");
    // The line count before any edit, kept as a lower limit for the bound on error lines, since an
    // edit can take newlines out.
    const int lines = static_cast<int>(std::count(original.begin(), original.end(), '\n'));
    // A fixed seed makes a failing round come back on the next run. The standard leaves the
    // distributions' algorithms open, so another standard library may draw other sources.
    std::mt19937 random(7);
    // Mostly characters the language gives a meaning to, and letters of its keywords, so that
    // edits often get past the first checks. The last two are a control byte and the first byte of
    // a two-byte UTF-8 character, which is broken when it stands alone.
    const std::string alphabet = "\"\\:,=#| \tifelsonAZ_09-\n\x01\xc3";
    for (int round = 0; round < 3000; ++round) {
        // Each round starts from the intact story; damage adds up only over the one to four edits
        // of a round.
        std::string source = original;
        for (int edits = std::uniform_int_distribution<int>(1, 4)(random); edits > 0; --edits) {
            // Made anew for each edit because the length changes. The source must not be empty, or
            // size() - 1 would wrap round to a huge value; the cut in case 1 sees to that.
            std::uniform_int_distribution<std::size_t> at(0, source.size() - 1);
            const std::size_t position = at(random);
            switch (std::uniform_int_distribution<int>(0, 3)(random)) {
                case 0:
                    // Here the distribution serves only as a supply of numbers, brought into the
                    // alphabet's range by the remainder.
                    source[position] = alphabet[at(random) % alphabet.size()];
                    break;
                case 1:
                    // Cuts at most 39 bytes and never the last one of the source. With 100 bytes
                    // and position 90 at most 9 go; at position 99 none do. So at least one byte
                    // is left for the next edit.
                    source.erase(position, std::min<std::size_t>(source.size() - position - 1,
                                                                 at(random) % 40));
                    break;
                case 2:
                    // Copies up to 59 bytes from anywhere to anywhere, which can repeat whole
                    // lines or tear a statement apart. The start lies inside the source, so substr
                    // cannot throw, and it stops at the end by itself.
                    source.insert(position, source.substr(at(random), at(random) % 60));
                    break;
                default:
                    source.insert(position, 1, alphabet[at(random) % alphabet.size()]);
                    break;
            }
        }
        const CompileResult result = compile_story(source);
        // The text after the last newline counts as a line too, so an error found at the very end
        // of the source is still within the bound.
        const int source_lines =
            static_cast<int>(std::count(source.begin(), source.end(), '\n')) + 1;
        for (const CompileError& error : result.errors) {
            ASSERT_GE(error.at.line, 1) << error.message;
            ASSERT_LE(error.at.line, std::max(source_lines, lines)) << error.message;
            ASSERT_GE(error.at.column, 1) << error.message;
        }
        // Holds both ways: a refusal always brings at least one error to show, and a story is
        // never handed out together with errors.
        ASSERT_EQ(result.story.has_value(), result.errors.empty());
        if (result.story) {
            StoryTables tables;
            tables.texts = result.story->tables;
            std::string problem;
            // Tables that load cleanly decompile; a refusal would name the
            // line the engine reported.
            EXPECT_TRUE(decompile_story(tables.view(), problem)) << problem << "\n" << source;
        }
    }
}

}  // namespace
