// Differential tests of the story language through the engine: tables
// decompiled and compiled again answer every command as the tables do (the
// shipped story, the lighthouse and random stories, on the walkthrough and
// random command rows); and the committed sources of the shipped story and
// the lighthouse compile to their committed tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "transcripts.hpp"

namespace {

// Each line becomes one command, blank lines included; a newline at the very end of the text adds
// no extra empty command.
std::vector<std::string> walkthrough() {
    std::vector<std::string> commands;
    std::istringstream lines(read_whole(GREENHOLD_WALKTHROUGH));
    for (std::string line; std::getline(lines, line);) {
        commands.push_back(line);
    }
    return commands;
}

StoryTables round_trip(const StoryTables& tables) {
    std::string problem;
    const std::optional<std::string> source = decompile_story(tables.view(), problem);
    EXPECT_TRUE(source) << problem;
    return source ? compiled(*source) : StoryTables{};
}

// Rows of commands: a part of the walkthrough (to reach its later rooms),
// then random commands.
void expect_same_play(const StoryTables& expected, const StoryTables& actual,
                      const std::vector<std::string>& route, int rows, unsigned seed) {
    // The whole route is compared once before the random rows, since a row might cut it short. A
    // difference here is recorded and the rows still run.
    EXPECT_EQ(transcript(expected, route), transcript(actual, route));
    // The words come from the expected tables alone, so both sides are given identical commands
    // even if the compiled vocabulary differs.
    const std::vector<std::string> words = vocabulary(expected);
    std::mt19937 random(seed);
    for (int row = 0; row < rows; ++row) {
        // Both bounds are included: a route of 10 commands gives a prefix of 0 to 10, so a row may
        // start from a new game or after the complete route.
        const std::size_t prefix =
            route.empty() ? 0 : std::uniform_int_distribution<std::size_t>(0, route.size())(random);
        std::vector<std::string> commands(route.begin(),
                                          route.begin() + static_cast<std::ptrdiff_t>(prefix));
        const int extra = std::uniform_int_distribution<int>(1, 40)(random);
        for (int i = 0; i < extra; ++i) {
            commands.push_back(random_command(words, random));
        }
        const std::string want = transcript(expected, commands);
        const std::string got = transcript(actual, commands);
        // The first differing row ends the comparison, which keeps the output to one pair of
        // transcripts.
        if (want != got) {
            ADD_FAILURE() << "row " << row << " differs:\n--- tables\n"
                          << want << "--- compiled\n"
                          << got;
            return;
        }
    }
}

const std::vector<std::string> kLighthouseRoute = {
    "E",           "OPEN DRAWER", "TAKE KEY", "TAKE OIL",  "W",
    "UNLOCK DOOR", "N",           "U",        "FILL LAMP", "LIGHT LAMP"};

TEST(StoryRoundTrip, TheShippedStoryPlaysAsItsTables) {
    const StoryTables tables = builtin_story();
    expect_same_play(tables, round_trip(tables), walkthrough(), 1500, 1);
}

TEST(StoryRoundTrip, TheLighthousePlaysAsItsTables) {
    const StoryTables tables = read_folder(GREENHOLD_EXAMPLES "/lighthouse");
    expect_same_play(tables, round_trip(tables), kLighthouseRoute, 1500, 2);
}

// The columns of every record of a table but the priority, as the loaders
// cut them; comment and blank lines of the rules are no records.
std::multiset<std::vector<std::string>> records(const std::string& text, std::size_t priority) {
    // A multiset ignores the order of the records but still counts them: a rule that stands twice
    // in one table and once in the other makes the two unequal.
    std::multiset<std::vector<std::string>> all;
    for_each_line(text, [&](std::string_view line, std::int32_t) {
        if (line.empty() || line[0] == '#') {
            return;
        }
        // The line is a read-only view while the cursor is a plain char pointer, so the cutting
        // works on a copy. The columns are stored as strings of their own, since this copy ends
        // with the lambda.
        std::string scratch(line);
        char* cursor = scratch.data();
        std::vector<std::string> columns;
        while (const Piece piece = cut_piece(cursor, "|")) {
            columns.emplace_back(piece.view());
        }
        // The index counts from zero: with priority 2, LOOK|*|5|x is kept as LOOK, * and x. A
        // record too short to have that column is kept whole and still compared.
        if (priority < columns.size()) {
            columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(priority));
        }
        all.insert(columns);
    });
    return all;
}

// The committed tables are the committed source compiled, up to the
// priorities' numbers and the rules' order: the same words, flags, rooms and
// items, line for line, the same rules and descriptions, and the same play.
void expect_source_gives_tables(const std::string& source_path, const StoryTables& tables,
                                const std::vector<std::string>& route) {
    const StoryTables from_source = compiled(read_whole(source_path));
    for (std::size_t t = 0; t < kTableKinds.size(); ++t) {
        const TableId id = kTableKinds[t].id;
        // These two tables carry a priority column and are compared as unordered records; the
        // remaining ones must match as exact text, line order included.
        if (id == TableId::actions || id == TableId::room_ins) {
            const std::size_t priority = 2;  // WORDS|PREDICATES|PRIORITY, ROOM|PREDICATES|PRIORITY
            EXPECT_EQ(records(tables.texts[t], priority), records(from_source.texts[t], priority))
                << kTableKinds[t].file_name << " and " << source_path << " differ";
        } else {
            EXPECT_EQ(tables.texts[t], from_source.texts[t])
                << kTableKinds[t].file_name << " and " << source_path << " differ";
        }
    }
    // The records were compared without their priorities, so a wrong precedence between rules or
    // descriptions can show up only here, in play.
    expect_same_play(tables, from_source, route, 1500, 3);
}

TEST(StorySources, TheShippedStorySourceGivesTheShippedTables) {
    expect_source_gives_tables(GREENHOLD_DATA "/greenhold.story", builtin_story(), walkthrough());
}

TEST(StorySources, TheLighthouseSourceGivesItsTables) {
    expect_source_gives_tables(GREENHOLD_EXAMPLES "/lighthouse/lighthouse.story",
                               read_folder(GREENHOLD_EXAMPLES "/lighthouse"), kLighthouseRoute);
}

// A random story the engine loads cleanly: names that all resolve, random
// priorities (ties, negative ones, shorter commands outranking longer),
// and rooms with and without a description that always holds.
std::string numbered(const char* prefix, int number) {
    std::string name = prefix;
    name += std::to_string(number);
    return name;
}

// Builds one set of tables from a seed. Names are collected in lists first, and later tables pick
// from those lists, which is why their references resolve. The lists are not cleared, so use a new
// object for each story; a second make() would mix in the names of the first.
class RandomStory {
  public:
    explicit RandomStory(unsigned seed) : random_(seed) {}

    StoryTables make() {
        StoryTables tables;
        // At least one room is needed because items and conditions pick from the rooms. Items and
        // flags may be missing altogether, and the code that picks them checks for that.
        const int rooms = between(1, 5), items = between(0, 3), flags = between(0, 3);
        const int words = between(2, 7);
        for (int r = 0; r < rooms; ++r) {
            rooms_.push_back(numbered("R", r));
            text(TableId::rooms, tables) += rooms_.back() + "\n";
        }
        for (int f = 0; f < flags; ++f) {
            flags_.push_back(numbered("F", f));
            text(TableId::flags, tables) +=
                flags_.back() + "|" + std::to_string(between(-1, 2)) + "\n";
        }
        for (int i = 0; i < items; ++i) {
            items_.push_back(numbered("I", i));
            // One item in three gets * in place of a starting room.
            const std::string start = between(0, 2) == 0 ? "*" : pick(rooms_);
            // The description holds double quotes, the same character that delimits texts in the
            // story source, so the round trip has to carry them through.
            text(TableId::items, tables) += items_.back() + "|item " + std::to_string(i) +
                                            "|true|It is \"item\" " + std::to_string(i) + "|" +
                                            start + "\n";
        }
        for (int w = 0; w < words; ++w) {
            const std::string name = numbered("W", w);
            std::string line = name + "|";
            const int synonyms = between(1, 3);
            for (int s = 0; s < synonyms; ++s) {
                const std::string synonym =
                    s == 0 && between(0, 1) == 0 ? name : numbered("S", w) + numbered("X", s);
                synonyms_.push_back(synonym);
                line += s == 0 ? synonym : "," + synonym;
            }
            text(TableId::words, tables) += line + "\n";
        }
        for (const std::string& room : rooms_) {
            const int count = between(0, 3);
            for (int d = 0; d < count; ++d) {
                // The room and the running number in the text, as in R0 seen 1, let a transcript
                // show which description was chosen.
                text(TableId::room_ins, tables) += room + "|" + predicates() + "|" +
                                                   std::to_string(between(-2, 3)) + "|" + room +
                                                   " seen " + std::to_string(d) + "\n";
            }
        }
        const int rules = between(3, 40);
        for (int a = 0; a < rules; ++a) {
            // Rules are written with one to three synonyms rather than word names, and a synonym
            // may repeat. The list cannot be empty here: there are at least two words with at
            // least one synonym each.
            std::string words_column = pick(synonyms_);
            for (int more = between(0, 2); more > 0; --more) {
                words_column += " " + pick(synonyms_);
            }
            // One rule in five has * as its message; the others carry their own number, so a
            // transcript tells which rule answered.
            const std::string message = between(0, 4) == 0 ? "*" : "said " + std::to_string(a);
            text(TableId::actions, tables) += words_column + "|" + predicates() + "|" +
                                              std::to_string(between(-3, 5)) + "|" + message + "|" +
                                              effects() + "\n";
        }
        return tables;
    }

  private:
    // Both ends are included. The class makes its random draws through here, so adding, removing
    // or moving a call changes the stories that later draws produce for a seed.
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    // The list must not be empty: the upper bound would be -1, below the lower one, which the
    // distribution does not allow. Callers test the item and flag lists first.
    const std::string& pick(const std::vector<std::string>& list) {
        return list[static_cast<std::size_t>(between(0, static_cast<int>(list.size()) - 1))];
    }
    // Finds the table's position by its id, since the texts are stored in the order of
    // kTableKinds. The first text is returned only if no kind has the id.
    static std::string& text(TableId id, StoryTables& tables) {
        for (std::size_t t = 0; t < kTableKinds.size(); ++t) {
            if (kTableKinds[t].id == id) {
                return tables.texts[t];
            }
        }
        return tables.texts[0];
    }

    // Joins up to three conditions with " & ". Kinds 1 to 3 select an item test by kind - 1;
    // without items they fall through to a flag test, and without flags too they add nothing, so
    // the result may have fewer parts than were drawn.
    std::string predicates() {
        std::vector<std::string> parts;
        for (int count = between(0, 3); count > 0; --count) {
            const int kind = between(0, 5);
            if (kind == 0) {
                parts.push_back("IN(" + pick(rooms_) + ")");
            } else if (kind <= 3 && !items_.empty()) {
                static const char* kItemTests[] = {"HAS_ITEM", "ITEM_HERE", "ITEM_NOT_HERE"};
                parts.push_back(std::string(kItemTests[kind - 1]) + "(" + pick(items_) + ")");
            } else if (!flags_.empty()) {
                parts.push_back("ENABLED(" + pick(flags_) + ")");
            }
        }
        std::string text;
        for (const std::string& part : parts) {
            text += text.empty() ? part : " & " + part;
        }
        return text.empty() ? "*" : text;
    }

    // Works like predicates(), but no changes give an empty column instead of *. With flags and
    // items present, kind 9 is left for quitting and passes a further one in six draw, so about
    // one change in 60 quits. Quitting is kept rare because a transcript stops when the game ends.
    std::string effects() {
        std::vector<std::string> parts;
        for (int count = between(0, 3); count > 0; --count) {
            const int kind = between(0, 9);
            if (kind <= 1) {
                parts.push_back("GOTO(" + pick(rooms_) + ")");
            } else if (kind <= 4 && !flags_.empty()) {
                static const char* kFlagChanges[] = {"ENABLE", "DISABLE", "INCREMENT", "DECREMENT"};
                parts.push_back(std::string(kFlagChanges[between(0, 3)]) + "(" + pick(flags_) +
                                ")");
            } else if (kind <= 7 && !items_.empty()) {
                static const char* kItemChanges[] = {"TAKE", "DROP", "DESTROY"};
                parts.push_back(std::string(kItemChanges[between(0, 2)]) + "(" + pick(items_) +
                                ")");
            } else if (kind == 8) {
                parts.push_back(between(0, 1) == 0 ? "LOOK_ROOM()" : "CHECK_INVENTORY()");
            } else if (between(0, 5) == 0) {
                parts.push_back("QUIT_GAME()");
            }
        }
        std::string text;
        for (const std::string& part : parts) {
            text += text.empty() ? part : " & " + part;
        }
        return text;
    }

    std::mt19937 random_;
    // Filled by make() and read through pick(). The synonyms of the different words share one
    // list, without their word names.
    std::vector<std::string> rooms_, items_, flags_, synonyms_;
};

TEST(StoryRoundTrip, RandomStoriesPlayAsTheirTables) {
    constexpr int kStories = 400;
    for (unsigned seed = 0; seed < kStories; ++seed) {
        const StoryTables tables = RandomStory(seed).make();
        std::string problem;
        const std::optional<std::string> source = decompile_story(tables.view(), problem);
        ASSERT_TRUE(source) << "story " << seed << ": " << problem;
        // Attaches the seed and the source to failures reported below in this scope, including
        // compile errors raised inside compiled().
        SCOPED_TRACE("story " + std::to_string(seed) + ":\n" + *source);
        // With an empty route the first comparison covers a game given no commands, and the rows
        // are purely random.
        expect_same_play(tables, compiled(*source), {}, 60, seed);
        // expect_same_play() records failures without aborting, so the loop has to check for them
        // itself to stop at the first bad story.
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace

namespace {

struct UnwritableCase {
    TableId table;
    std::string line;    // appended to the lighthouse's table
    std::string reason;  // a part of the refusal
};

// Names the case in test lists.
void PrintTo(const UnwritableCase& c, std::ostream* out) {
    *out << test_name_text(c.reason);
}

// The fixture is empty; it just binds the case type that GetParam() returns.
class UnwritableTables : public ::testing::TestWithParam<UnwritableCase> {};

// Tables the decompiler cannot write as a source are refused, naming the
// table line and why.
TEST_P(UnwritableTables, AreRefusedWithTheirLine) {
    const UnwritableCase& c = GetParam();
    StoryTables tables = read_folder(GREENHOLD_EXAMPLES "/lighthouse");
    for (std::size_t t = 0; t < kTableKinds.size(); ++t) {
        if (kTableKinds[t].id == c.table) {
            // The other tables stay as they were, so a refusal comes from this line. The table
            // text must end with a newline, or the addition would merge with its last record.
            tables.texts[t] += c.line + "\n";
        }
    }
    std::string problem;
    EXPECT_FALSE(decompile_story(tables.view(), problem));
    // The reason is searched for as a substring, so a case may leave out the file and line. Where
    // it gives them, as in actions.txt:49, the number is that of the appended line and must be
    // updated when the lighthouse table grows or shrinks.
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, UnwritableTables,
    ::testing::Values(
        UnwritableCase{TableId::actions, "LOOK|ENABLED(DARK)|5|x|",
                       "actions.txt:49: a condition names nothing"},
        UnwritableCase{TableId::actions, "LOOK|*|5|x|GOTO(MOON)",
                       "a change names nothing (GOTO(MOON))"},
        UnwritableCase{TableId::actions, "LOOK A B C D|*|5|x|", "only tables that load cleanly"},
        UnwritableCase{TableId::actions, "FLY|*|5|x|",
                       "actions.txt:49: Can't find FLY; only tables that load cleanly"},
        UnwritableCase{TableId::words, "PEEK|L",
                       "words.txt:22: the synonym L already finds an earlier word"},
        UnwritableCase{TableId::words, "PEEK|PE-EK", "nobody can type the synonym 'PE-EK'"},
        UnwritableCase{TableId::rooms, "SHORE", "a second room named SHORE"},
        UnwritableCase{TableId::rooms, "dock", "is not a name of the story language"},
        UnwritableCase{TableId::room_ins, "SHORE|HAS_ITEM(MAP)|3|x",
                       "room_ins.txt:9: a condition names nothing"}));

// Answers and descriptions that share most of their text are written as
// one text with its variants inside, a brace that starts no variant
// escaped; the source they make plays as the tables.
TEST(DecompiledSources, JoinAlikeTextsWithTheirVariantsInside) {
    const std::string source =
        "word WAIT, OPEN\nflag LIT\n"
        "room HALL \"A dim hall, {with} a door.\"\n"
        "  if LIT: \"A bright hall, {with} a door.\"\n"
        "on WAIT if LIT: \"The hall is bright now.\"\n  else: \"The hall is dim now.\"\n"
        "on OPEN if LIT: \"It is open.\"\n  else: \"Opened.\" then enable LIT\n";
    const StoryTables tables = compiled(source);
    std::string problem;
    const std::optional<std::string> decompiled = decompile_story(tables.view(), problem);
    ASSERT_TRUE(decompiled) << problem;
    // The two descriptions share "A " and " hall, {with} a door.", so just bright and dim become
    // variants. The brace before "with" is expected with a backslash, which is doubled here for
    // the C++ literal.
    EXPECT_NE(decompiled->find("room HALL \"A {if LIT}bright{else}dim{end} hall, \\{with} a "
                               "door.\"\n"),
              std::string::npos)
        << *decompiled;
    EXPECT_NE(decompiled->find("on WAIT: \"The hall is {if LIT}bright{else}dim{end} now.\"\n"),
              std::string::npos)
        << *decompiled;
    // Different changes keep their own lines.
    EXPECT_NE(decompiled->find("  else: \"Opened.\" then enable LIT\n"), std::string::npos)
        << *decompiled;
    // After the first OPEN the flag LIT is on, whichever branch ran, so the second WAIT and OPEN
    // play the answers for the lit hall.
    const std::vector<std::string> commands = {"WAIT", "OPEN", "WAIT", "OPEN", "LOOK"};
    EXPECT_EQ(transcript(tables, commands), transcript(compiled(*decompiled), commands));
}

}  // namespace
