// The shipped story played through the command line: the walkthrough wins,
// and the story's own edge cases answer as the tables say.
#include <gtest/gtest.h>

#include "story_support.hpp"

namespace {

using Lines = std::vector<std::string>;

TEST(Walkthrough, TheCheckedInCommandsAreTheStorysOwnSolutionThenQuit) {
    // The expected list is read from the story's own reply at run time, so changing the solution
    // in the tables without changing the checked-in commands fails here. The story's list has no
    // QUIT, which is why it is added.
    std::vector<std::string> expected = solution_in_the_story();
    expected.push_back("QUIT");
    EXPECT_EQ(walkthrough_commands(true), expected);
}

TEST(Walkthrough, TheGamesOwnSolutionWinsFromAFreshGame) {
    const std::vector<std::string> commands = walkthrough_commands();
    // Called without an argument, the list leaves out the final QUIT, so the game is still running
    // when the ending is checked below.
    ASSERT_EQ(commands.size(), 49u);
    EXPECT_EQ(commands.front(), "OPEN LOCKER");
    EXPECT_EQ(commands.back(), "PUSH BUTTON");

    StoryGame story;
    const Lines log = story.play(commands);
    EXPECT_EQ(story.room(), "END_OF_GAME");
    EXPECT_EQ(story.flag("GAME_COMPLETE"), 1);
    ASSERT_GE(log.size(), 2u);
    // The closing sentence wraps at 60 characters. Its first line has 53, and adding " enjoyed"
    // would make 61, one too many.
    EXPECT_EQ(Lines(log.end() - 2, log.end()),
              (Lines{"Thank you for playing Greenhold! I sincerely hope you", "enjoyed it!"}));
    for (const std::string& line : log) {
        // Searching backwards from position 0 can match only at the start of the line, so this
        // tests for a prefix. A hit means that a command of the walkthrough matched no rule.
        EXPECT_EQ(line.rfind("I don't know how to", 0), std::string::npos) << line;
    }
    // StoryGame empties the reports once the game is made, so anything found here was reported
    // during play.
    EXPECT_TRUE(story.reports.lines.empty()) << "no diagnostic during the walkthrough";

    // The game goes on after the end, until QUIT.
    EXPECT_EQ(story.answer("NORTH"), Lines{"You can't go north from here."});
    EXPECT_FALSE(story.game->quit);
    EXPECT_EQ(story.answer("QUIT"), Lines{"Bye!"});
    EXPECT_TRUE(story.game->quit);
}

TEST(Creation, TheLogHoldsOnlyTheHutDescription) {
    StoryGame story;
    // The test relies on the hut's description being the first entry of the table.
    const RoomIn& hut = story.game->room_ins->entries[0];
    Log expected;
    // The expected text goes through the same wrapping as the game's log, so the test holds no
    // line breaks of its own. The size check below makes sure that the description is long enough
    // to wrap at all.
    push_line_to_log(expected, hut.description);
    EXPECT_EQ(story.game->log->lines, expected.lines);
    EXPECT_GE(expected.lines.size(), 2u);
}

// One question put to a fresh game: setup is played first and its output ignored, then command is
// typed and its answer, without the echo, must equal expected.
struct EdgeCase {
    const char* name;
    std::vector<std::string> setup;
    std::string command;
    Lines expected;
};

// The route from the hut to the office, shared by several tests. Its order matters: the barrel is
// poured before going NORTH, because the gate opens only for saved plants, and dropped before UP,
// because the climb is refused while carrying it. REBAR has to be taken before USE ANVIL can turn
// it into the prybar, which is still held at the end.
const std::vector<std::string> kToTheOffice{
    "OPEN LOCKER",  "TAKE HAMMER", "WEST",       "TAKE BARREL", "EAST",  "EAST",
    "POUR BARREL",  "DROP BARREL", "NORTH",      "WEST",        "WEST",  "SOUTH",
    "ATTACK ROBOT", "WEST",        "LOOK SHELF", "TAKE GLOVES", "EAST",  "NORTH",
    "EAST",         "NORTH",       "UP",         "TAKE REBAR",  "DOWN",  "SOUTH",
    "WEST",         "SOUTH",       "WEST",       "USE ANVIL",   "EAST",  "NORTH",
    "EAST",         "EAST",        "NORTH",      "USE PRYBAR",  "NORTH", "EAST"};

// The first list is taken by value, so extending it leaves the shared kToTheOffice as it was.
std::vector<std::string> then(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST(StoryEdgeCases, AnswerAsTheTablesSay) {
    // Some cases differ from a working route by a single step. The refused climb follows
    // kToTheOffice but leaves out DROP BARREL, and the last two cases differ in whether INSERT KEY
    // has already been played.
    const EdgeCase cases[] = {
        {"north in the hut", {}, "NORTH", {"You can't go north from here."}},
        {"take hammer before the footlocker is open",
         {},
         "TAKE HAMMER",
         {"I don't know how to TAKE HAMMER"}},
        {"get is take", {"OPEN LOCKER"}, "GET HAMMER", {"You pick up the hammer."}},
        {"taking it twice",
         {"OPEN LOCKER", "TAKE HAMMER"},
         "TAKE HAMMER",
         {"You've already taken it."}},
        {"barrels is no rule's word", {}, "BARRELS", {"I don't know how to BARRELS"}},
        {"talk is no rule's word", {}, "TALK", {"I don't know how to TALK"}},
        {"i lists an empty inventory", {}, "I", {"Your inventory is empty."}},
        {"inv lists the inventory", {"OPEN LOCKER", "TAKE HAMMER"}, "INV", {"You have a hammer."}},
        {"inventory in full", {}, "INVENTORY", {"Your inventory is empty."}},
        {"robots in the hut", {}, "LOOK ROBOTS", {"There aren't any robots to look at here."}},
        {"climbing with gloves and a barrel is refused",
         {"OPEN LOCKER", "TAKE HAMMER", "WEST", "TAKE BARREL", "EAST", "EAST", "POUR BARREL",
          "NORTH", "WEST", "WEST", "SOUTH", "ATTACK ROBOT", "WEST", "LOOK SHELF", "TAKE GLOVES",
          "EAST", "NORTH", "EAST", "NORTH"},
         "UP",
         {"You can't make the climb while carrying a barrel around."}},
        {"throw prybar with none", {}, "THROW PRYBAR", {"What prybar?"}},
        {"insert key with none", {}, "INSERT KEY", {"What key?"}},
        {"look shelves twice",
         {"OPEN LOCKER", "TAKE HAMMER", "WEST", "TAKE BARREL", "EAST", "EAST", "POUR BARREL",
          "NORTH", "WEST", "WEST", "SOUTH", "ATTACK ROBOT", "WEST", "LOOK SHELVES"},
         "LOOK SHELF",
         {"The shelves are full of dusty and broken junk."}},
        {"exit quits", {}, "EXIT", {"Bye!"}},
        {"the key is inserted after reading the manual",
         then(kToTheOffice, {"THROW PRYBAR", "TAKE PRYBAR", "OPEN CABINET", "READ BOOK", "WEST",
                             "WEST", "HIT ROBOT", "TAKE KEY", "EAST", "NORTH", "HOOK WIRES"}),
         "INSERT KEY",
         {"You insert the key into the hole mentioned by the manual."}},
        {"and once in, it is in",
         then(kToTheOffice,
              {"THROW PRYBAR", "TAKE PRYBAR", "OPEN CABINET", "READ BOOK", "WEST", "WEST",
               "HIT ROBOT", "TAKE KEY", "EAST", "NORTH", "HOOK WIRES", "INSERT KEY"}),
         "USE KEY",
         {"The key's already in."}},
    };
    for (const EdgeCase& c : cases) {
        // Each case needs its own game: flags, items and the current room would otherwise carry
        // over, and the EXIT case ends its game.
        StoryGame story;
        story.play(c.setup);
        const Lines answer = story.answer(c.command);
        EXPECT_EQ(answer, c.expected) << c.name;
    }
}

// Both barrels at once cannot happen in play (pouring destroys the full
// one), so the items are placed directly.
TEST(StoryEdgeCases, DroppingABarrelWhileCarryingBothDropsTheEmptyOne) {
    StoryGame story;
    // Calling take_item directly skips the rules, so neither pickup adds a line to the log.
    take_item(*story.game, "FULL_BARREL");
    take_item(*story.game, "EMPTY_BARREL");
    EXPECT_EQ(story.answer("DROP BARREL"), Lines{"You drop the barrel."});
    // The answer reads the same for either barrel, so the test looks at the items: the empty one
    // must lie in this room and the full one must still be carried.
    EXPECT_EQ(find_item(*story.game->items, "EMPTY_BARREL")->room, story.game->current_room);
    EXPECT_TRUE(find_item(*story.game->items, "FULL_BARREL")->in_inventory);
}

TEST(StoryEdgeCases, LookRobotInTheOfficeGetsTheOfficesRule) {
    StoryGame office;
    office.play(kToTheOffice);
    // If the route stopped short, the check below would be testing another room's answer, so the
    // test ends here instead.
    ASSERT_EQ(office.room(), "OFFICE");
    const Lines answer = office.answer("LOOK ROBOT");
    ASSERT_FALSE(answer.empty());
    // Only the difference from the general answer is checked, which leaves the office's wording
    // free to change. The hut then shows that the general answer still applies elsewhere.
    EXPECT_NE(answer, Lines{"There aren't any robots to look at here."});

    StoryGame hut;
    EXPECT_EQ(hut.answer("LOOK ROBOT"), Lines{"There aren't any robots to look at here."});
}

TEST(StoryEdgeCases, TheEastYardGatesOpenOnlyForSavedPlants) {
    StoryGame story;
    story.play({"EAST"});
    const Lines refusal = story.answer("NORTH");
    // The refused move must leave the player in the yard. The commands that follow go back through
    // the hut to fetch the barrel, then return here to pour it.
    EXPECT_EQ(story.room(), "EAST_YARD");
    ASSERT_FALSE(refusal.empty());
    story.play({"WEST", "WEST", "TAKE BARREL", "EAST", "EAST", "POUR BARREL"});
    EXPECT_EQ(story.flag("PLANTS_SAVED"), 1);
    const Lines through = story.answer("NORTH");
    EXPECT_EQ(story.room(), "SE_RESERVOIR");
    // Only the first line is compared, so whatever follows it may change freely.
    EXPECT_EQ(through.front(), "You open the north gate and head through it.");
}

TEST(StoryEdgeCases, WalkthroughAnswersTwiceDifferently) {
    StoryGame story;
    const Lines first = story.answer("WALKTHROUGH");
    EXPECT_EQ(story.flag("ASKED_FOR_WALKTHROUGH"), 1);
    // GUIDE is another word for WALKTHROUGH and must reach the same rules. The flag set by the
    // first request selects the second reply, so changing the word in between does not start over.
    const Lines second = story.answer("GUIDE");
    EXPECT_NE(first, second);
    EXPECT_EQ(second.front().rfind("OPEN LOCKER, TAKE HAMMER, WEST,", 0), 0u);
}

TEST(StoryEdgeCases, UseAnvilMakesThePrybarAnywhere) {
    StoryGame story;
    story.play({"OPEN LOCKER",  "TAKE HAMMER", "WEST",       "TAKE BARREL", "EAST", "EAST",
                "POUR BARREL",  "DROP BARREL", "NORTH",      "WEST",        "WEST", "SOUTH",
                "ATTACK ROBOT", "WEST",        "LOOK SHELF", "TAKE GLOVES", "EAST", "NORTH",
                "EAST",         "NORTH",       "UP",         "TAKE REBAR"});
    // This is where the rebar is found. kToTheOffice walks several rooms further before USE ANVIL,
    // so staying here shows that the rule is not tied to that place.
    ASSERT_EQ(story.room(), "DAM");
    story.play({"USE ANVIL"});
    EXPECT_TRUE(find_item(*story.game->items, "PRYBAR")->in_inventory);
    // The rebar is used up in making the prybar, so the two are not carried together.
    EXPECT_FALSE(find_item(*story.game->items, "REBAR")->in_inventory);
    EXPECT_EQ(story.answer("THROW PRYBAR"), Lines{"Okay! You gleefully toss the prybar."});
    // A thrown prybar lands in the current room, which is why other routes can follow THROW PRYBAR
    // with TAKE PRYBAR.
    EXPECT_EQ(find_item(*story.game->items, "PRYBAR")->room, story.game->current_room);
}

}  // namespace
