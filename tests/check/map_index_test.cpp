// The map and the index of a story, printed by greenhold-check --map and
// --index for the working fixture and for edits of it.
#include "check_runner.hpp"

namespace check_test {
namespace {

// The last GOTO of a rule is where it leaves the player.
TEST(MapTest, DotHasEveryRoomAndEveryRuleThatMovesThePlayer) {
    Tables tables;
    // CELLAR goes in the middle so that GARDEN stays the last room, which is the default goal and
    // is drawn with peripheries=2. No edge may enter CELLAR, so it is expected dashed where GARDEN
    // is solid.
    tables.rooms = "HALL\nCELLAR\nGARDEN\n";
    tables.room_ins += "CELLAR|*|1|A cellar.\n";
    tables.words += "XYZZY|XYZZY\n";
    // The fixture has six rules, so this one is actions.txt:7 in the tooltip. Its condition is *,
    // so the edge starts at the any_room node instead of at one room.
    tables.actions += "XYZZY|*|5|Poof.|GOTO(CELLAR) & GOTO(HALL)\n";
    // Never wins, so it draws no edge into the cellar.
    tables.actions += "NORTH|IN(HALL) & IN(GARDEN)|20|Nowhere.|GOTO(CELLAR)\n";
    const Outcome run = run_check_on(tables, "--map dot");
    EXPECT_EQ(run.status, 0) << run.errors;
    // The whole graph is compared in order: rooms as rooms.txt lists them, then edges as
    // actions.txt lists their rules. A new fixture row shifts the row numbers in the tooltips.
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{
                  "digraph story {", "  node [shape=box, fontname=\"sans-serif\"];",
                  "  edge [fontname=\"sans-serif\", fontsize=10];",
                  "  \"HALL\" [style=bold, tooltip=\"rooms.txt:1\"];",
                  "  \"CELLAR\" [style=dashed, tooltip=\"rooms.txt:2\"];",
                  "  \"GARDEN\" [style=solid, peripheries=2, tooltip=\"rooms.txt:3\"];",
                  "  any_room [label=\"any room\", shape=ellipse, style=dotted];",
                  "  \"HALL\" -> \"GARDEN\" [label=\"NORTH\\nif ENABLED(DOOR_OPEN)\", "
                  "tooltip=\"actions.txt:5\"];",
                  "  \"GARDEN\" -> \"HALL\" [label=\"SOUTH\", tooltip=\"actions.txt:6\"];",
                  "  any_room -> \"HALL\" [label=\"XYZZY\", tooltip=\"actions.txt:7\"];", "}"}));
}

// A name holding a quote or a backslash cannot break out of its DOT string.
TEST(MapTest, NamesAreQuotedForDot) {
    Tables tables;
    tables.rooms = "HALL\nGAR\"DEN\\\n";
    // Gives the oddly named room an edge leading in, so that it is expected solid.
    tables.actions += "SOUTH|IN(HALL)|10|South.|GOTO(GAR\"DEN\\)\n";
    const Outcome run = run_check_on(tables, "--map dot");
    EXPECT_EQ(run.status, 0) << run.errors;
    // The printed line must hold "GAR\"DEN\\" as the name. Were the last backslash not doubled, it
    // would escape the closing quote and the string would run on.
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(),
                        "  \"GAR\\\"DEN\\\\\" [style=solid, peripheries=2, "
                        "tooltip=\"rooms.txt:2\"];"),
              run.lines.end())
        << ::testing::PrintToString(run.lines);
}

// Needs Graphviz's dot on the PATH of the machine running the tests; without it the status is 2,
// as the next test shows.
TEST(MapTest, SvgIsDrawnByGraphviz) {
    const Outcome run = run_check_on(Tables{}, "--map svg");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string svg = [&] {
        std::string all;
        for (const std::string& line : run.lines) {
            all += line + "\n";
        }
        return all;
    }();
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // Graphviz titles an edge with its two node names and writes the arrow between them as
    // character entities.
    EXPECT_NE(svg.find("<title>HALL&#45;&gt;GARDEN</title>"), std::string::npos) << svg;
    // Each line of a label becomes a text element of its own, so NORTH stands alone here although
    // the label goes on with its condition.
    EXPECT_NE(svg.find(">NORTH</text>"), std::string::npos);
}

TEST(MapTest, SvgWithoutGraphvizSaysWhatToInstall) {
    const std::filesystem::path folder = write_tables(Tables{});
    // The assignment before the command changes PATH for this one run only, so dot cannot be found
    // while the test's own environment stays as it was.
    const Outcome run = run_command("PATH=/nonexistent '" + std::string(GREENHOLD_CHECK) +
                                    "' --tables '" + folder.string() + "' --map svg");
    EXPECT_EQ(run.status, 2);
    // A failed map leaves standard output empty, so the reason appears on standard error alone.
    EXPECT_TRUE(run.lines.empty());
    EXPECT_EQ(run.errors,
              "greenhold-check: no SVG map: Graphviz's dot is not installed (Debian's package "
              "graphviz); --map dot writes the graph\n");
}

TEST(IndexTest, ListsWhereEachNameIsDefinedTestedChangedAndUsed) {
    Tables tables;
    // Becomes actions.txt:7. It gives LOOK and KEY a second use, and tests an item that items.txt
    // lacks: LAMP must still be listed, marked as defined nowhere, without failing the run.
    tables.actions += "LOOK KEY|HAS_ITEM(LAMP)|5|A key.|\n";
    const Outcome run = run_check_on(tables, "--index");
    EXPECT_EQ(run.status, 0) << run.errors;
    // Words come first, then flags, items, rooms and endings. KEY appears both as a word and as an
    // item, and TAKE KEY counts as testing and as changing the item. A heading with nothing to
    // list is left out, as "holds" is for GARDEN.
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{
                  "word 'LOOK'",
                  "  defined   words.txt:1",
                  "  used      actions.txt:2 (LOOK), actions.txt:7 (LOOK KEY)",
                  "word 'NORTH'",
                  "  defined   words.txt:2",
                  "  used      actions.txt:5 (NORTH)",
                  "word 'SOUTH'",
                  "  defined   words.txt:3",
                  "  used      actions.txt:6 (SOUTH)",
                  "word 'TAKE'",
                  "  defined   words.txt:4",
                  "  used      actions.txt:3 (TAKE KEY)",
                  "word 'KEY'",
                  "  defined   words.txt:5",
                  "  used      actions.txt:3 (TAKE KEY), actions.txt:7 (LOOK KEY)",
                  "word 'OPEN'",
                  "  defined   words.txt:6",
                  "  used      actions.txt:4 (OPEN DOOR)",
                  "word 'DOOR'",
                  "  defined   words.txt:7",
                  "  used      actions.txt:4 (OPEN DOOR)",
                  "word 'QUIT'",
                  "  defined   words.txt:8",
                  "  used      actions.txt:1 (QUIT)",
                  "flag 'DOOR_OPEN'",
                  "  defined   flags.txt:1",
                  "  tested    actions.txt:5 (NORTH)",
                  "  changed   actions.txt:4 (OPEN DOOR)",
                  "item 'KEY'",
                  "  defined   items.txt:1",
                  "  tested    actions.txt:3 (TAKE KEY), actions.txt:4 (OPEN DOOR)",
                  "  changed   actions.txt:3 (TAKE KEY)",
                  "item 'LAMP' (defined nowhere)",
                  "  tested    actions.txt:7 (LOOK KEY)",
                  "room 'HALL'",
                  "  defined   rooms.txt:1",
                  "  described room_ins.txt:1",
                  "  holds     items.txt:1 ('KEY')",
                  "  tested    actions.txt:4 (OPEN DOOR), actions.txt:5 (NORTH)",
                  "  entered   actions.txt:6 (SOUTH)",
                  "room 'GARDEN'",
                  "  defined   rooms.txt:2",
                  "  described room_ins.txt:2",
                  "  tested    actions.txt:6 (SOUTH)",
                  "  entered   actions.txt:5 (NORTH)",
                  "endings",
                  "  goal      room 'GARDEN', rooms.txt:2 (the last room; --goal-room or --goal "
                  "names another goal)",
                  "  quits     actions.txt:1 (QUIT)"}));
}

TEST(IndexTest, MapAndIndexTakeNoAnalysis) {
    // In turn: the index with a search, the map with a strict check, a format that is neither dot
    // nor svg, and both outputs at once.
    for (const char* arguments :
         {"--index --solve", "--map dot --strict", "--map png", "--map dot --index"}) {
        // The tables are the unedited fixture, which --map svg accepts above, so status 2 comes
        // from the arguments and not from the story.
        const Outcome run = run_check_on(Tables{}, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_TRUE(run.lines.empty()) << arguments;
    }
}

}  // namespace
}  // namespace check_test
