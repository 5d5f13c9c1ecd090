// Creating the game: the load order and its progress lines, the first room
// entered, the tear-down; and command handling's answers and effects.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine_game.hpp"
#include "worlds.hpp"

namespace {

using Lines = std::vector<std::string>;

// Builds games from fixture tables or the shipped ones, types commands at them and compares the
// log, the reports and the state left behind. Creation loads six tables, reporting one progress
// line for each, and then enters the first room, which logs its description and the items lying
// there. A command picks a rule, logs its message and runs its effects in order. Since the log
// only grows, the tests note its length first and look at the lines added after that.
const std::vector<std::string> kProgressLines{
    "loaded words", "loaded flags",    "loaded actions",
    "loaded rooms", "loaded room ins", "loaded items",
};

TEST(GameCreate, LoadsTheSixTablesInOrderAndEntersTheFirstRoom) {
    CapturedReports reports;
    Fixture fixture;
    fixture.rooms = "YARD\nHUT\n";
    // The descriptions are listed in the opposite order to the rooms, so starting in YARD shows
    // that the room table decides the first room.
    fixture.room_ins =
        "HUT|*|1|A hut.\nYARD|*|1|A yard with a long wall of scrap metal all round it.\n";
    // ROPE has "*" for a room and lies nowhere, so it is not listed. KEY is listed although its
    // third column is not "true": being takeable plays no part in the listing.
    fixture.items =
        "PAIL|a pail|true|A pail.|YARD\nROPE|a rope|true|A rope.|*\nKEY|a key|x|A key.|YARD\n";
    std::unique_ptr<Game> game = make_game(fixture);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(reports.lines, kProgressLines);
    EXPECT_FALSE(game->quit);
    EXPECT_EQ(game->current_room, &game->rooms->entries[0]);
    EXPECT_TRUE(game->rooms->entries[0].visited);
    EXPECT_FALSE(game->rooms->entries[1].visited);
    EXPECT_EQ(said(*game),
              (std::vector<std::string>{"A yard with a long wall of scrap metal all round it.",
                                        "There is a pail here.", "There is a key here."}));
}

TEST(GameCreate, ShippedTablesReportOnlyTheProgressLinesAndDescribeTheHut) {
    CapturedReports reports;
    std::unique_ptr<Game> game = make_game(builtin_tables());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(reports.lines, kProgressLines);
    EXPECT_EQ(game->current_room->name, "HUT");
    ASSERT_EQ(said(*game).size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with"; the
    // rest of the shipped text may change freely.
    EXPECT_EQ(said(*game)[0].rfind("You are in a dingy little hut", 0), 0u);
}

TEST(GameCreate, ANullNarratorIsSilentAsANullReporterIs) {
    std::unique_ptr<Game> game = game_create(builtin_tables(), nullptr, nullptr);
    ASSERT_NE(game, nullptr);
    // Nothing can be logged or reported here, so the proof that commands still work is the change
    // of room after "W".
    game_handle_command(*game, "LOOK");
    game_handle_command(*game, "W");
    EXPECT_EQ(game->current_room->name, "WEST_YARD");
    free_game(std::move(game));
}

TEST(GameCreate, AnEmptyRoomTableIsReportedAndNoGameStarts) {
    CapturedReports reports;
    Fixture fixture;
    fixture.rooms = "";
    fixture.room_ins = "";
    EXPECT_EQ(make_game(fixture), nullptr);
    // Six progress lines come before the complaint, so an empty room table is noticed only after
    // all tables are loaded. The ASSERT also guards the iterator range and the index 6 below.
    ASSERT_EQ(reports.lines.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(reports.lines.begin(), reports.lines.begin() + 6),
              kProgressLines);
    EXPECT_EQ(reports.lines[6].rfind("rooms.txt: ", 0), 0u) << reports.lines[6];
}

TEST(FreeGame, ReleasesTheRoomsAndTheConsole) {
    CapturedReports reports;
    std::unique_ptr<Game> game = make_game(Fixture{});
    ASSERT_NE(game, nullptr);
    // Ownership is handed over here, so game must not be used afterwards.
    free_game(std::move(game));  // and nothing is left to leak (checked under ASan)
}

// ---- Answering -------------------------------------------------------------

class Commands : public ::testing::Test {
  protected:
    // Runs before each TEST_F, giving every test a fresh game. The loading reports are discarded
    // and start marks the end of the opening text, so the tests see only what their own commands
    // cause.
    void SetUp() override {
        Fixture fixture;
        fixture.words = "LOOK|LOOK,L\nWAIT|WAIT,Z\nQUIT|QUIT\n";
        fixture.actions =
            "LOOK|*|1|*|LOOK_ROOM()\n"
            "WAIT|*|1|Time passes.|\n"
            "QUIT|*|1000|Bye!|QUIT_GAME() & LOOK_ROOM()\n";
        game = make_game(fixture);
        reports.take();
        start = said(*game).size();
    }
    // Declared before game, so it is already capturing when SetUp loads the tables and is
    // destroyed after the game.
    CapturedReports reports;
    std::unique_ptr<Game> game;
    std::size_t start = 0;
};

TEST_F(Commands, AnswersEachKindOfCommand) {
    struct Case {
        const char* command;
        std::vector<std::string> log;
        std::vector<std::string> reported;
    };
    // The cases share one game and run in order. An empty command gets "?", while blanks are
    // echoed back as typed, without a report because they hold no word. Unknown words are reported
    // but do not spoil a match: WAIT HERE NOW still answers as WAIT.
    const Case cases[] = {
        {"", {"?"}, {}},
        {"   ", {"I don't know how to    "}, {}},
        {"Z", {"Time passes."}, {}},
        {"L", {"A hut."}, {}},
        {"DANCE", {"I don't know how to DANCE"}, {"Can't find DANCE"}},
        {"WAIT HERE NOW", {"Time passes."}, {"Can't find HERE", "Can't find NOW"}},
    };
    for (const Case& c : cases) {
        const std::size_t before = said(*game).size();
        run(*game, c.command);
        EXPECT_EQ(said_since(*game, before), c.log) << '"' << c.command << '"';
        EXPECT_EQ(reports.take(), c.reported) << '"' << c.command << '"';
    }
}

TEST_F(Commands, QuitOnlyRaisesTheRequestAndLaterEffectsStillRun) {
    run(*game, "QUIT");
    EXPECT_TRUE(game->quit);
    // "A hut." comes from the LOOK_ROOM listed after QUIT_GAME, so the request does not stop the
    // remaining effects.
    EXPECT_EQ(said_since(*game, start), (std::vector<std::string>{"Bye!", "A hut."}));
}

TEST(GameHandleCommand, AnswersWithTheRuleOrWithTheCommandAsTyped) {
    // Each row gives a title, the rules, the commands typed, the expected log and the expected
    // reports. In the last row the first LOOK matches only the "*" rule and turns OFF on. The
    // second LOOK matches both rules, the one with 2 wins over the one with 1 and turns OFF off
    // again, so the third answers "One." once more.
    check_commands({
        {"empty command", "LOOK|*|1|Look.\n", {""}, {"?"}, {}},
        {"spaces only", "LOOK|*|1|Look.\n", {"   "}, {"I don't know how to    "}, {}},
        {"the command exactly as typed",
         "LOOK BOX|*|1|Box.\n",
         {"  LOOK   NOPE "},
         {"I don't know how to   LOOK   NOPE "},
         {"Can't find NOPE"}},
        {"typed and table text are never formats",
         "LOOK|*|1|100% %s %n done.\n",
         {"%s %n", "LOOK"},
         {"I don't know how to %s %n", "100% %s %n done."},
         {"Can't find %s", "Can't find %n"}},
        {"a \"*\" message logs nothing but the effects run",
         "LOOK|*|1|*|LOOK_ROOM()\n",
         {"LOOK"},
         {"A hut."},
         {}},
        {"the message comes before the effects",
         "LOOK|*|1|You look around.|LOOK_ROOM() & LOOK_ROOM()\n",
         {"LOOK"},
         {"You look around.", "A hut.", "A hut."},
         {}},
        {"a rule without effects only logs its message",
         "LOOK|*|1|Just this.\n",
         {"LOOK"},
         {"Just this."},
         {}},
        {"rules are matched in the state before the winner's effects",
         "LOOK|*|1|One.|ENABLE(OFF)\nLOOK|ENABLED(OFF)|2|Two.|DISABLE(OFF)\n",
         {"LOOK", "LOOK", "LOOK"},
         {"One.", "Two.", "One."},
         {}},
    });
}

// ---- Effects of the winning rule -------------------------------------------

TEST(GameHandleCommand, EffectsRunInListOrderEachSeeingTheOnesBefore) {
    struct Case {
        const char* what;
        std::string actions;
        std::vector<std::string> commands;
        Lines logged;
        bool quit;
        std::int32_t off;   // the flag OFF afterwards
        std::string apple;  // APPLE's place afterwards
        std::string room;   // current room afterwards
    };
    // APPLE starts nowhere and the player in HUT. Order shows in pairs of rows: GOTO(YARD)
    // describes the room at once, so ENABLE(LIT) counts for that description only when it comes
    // first, and an apple dropped after GOTO appears at the next look. A description is logged on
    // the first visit alone; HUT was visited at the start, so going back there adds nothing but
    // the rule's message.
    const std::vector<Case> cases = {
        {"QUIT_GAME does not cut the list short",
         "QUIT|*|1000|Bye!|QUIT_GAME() & ENABLE(OFF) & TAKE(APPLE) & LOOK_ROOM()\n",
         {"QUIT"},
         {"Bye!", "A hut."},
         true,
         1,
         "carried",
         "HUT"},
        {"take, then destroy",
         "TAKE|*|1|Gone.|TAKE(APPLE) & DESTROY(APPLE)\n",
         {"TAKE"},
         {"Gone."},
         false,
         0,
         "nowhere",
         "HUT"},
        {"destroy, then take",
         "TAKE|*|1|Kept.|DESTROY(APPLE) & TAKE(APPLE)\n",
         {"TAKE"},
         {"Kept."},
         false,
         0,
         "carried",
         "HUT"},
        {"an unknown effect is skipped",
         "LOOK|*|1|Ok.|FOO(OFF) & ( & INCREMENT(OFF)\n",
         {"LOOK"},
         {"Ok."},
         false,
         1,
         "nowhere",
         "HUT"},
        {"GOTO before ENABLE shows the description without the flag",
         "NORTH|*|1|You walk.|GOTO(YARD) & ENABLE(LIT)\nLOOK|*|1|*|LOOK_ROOM()\n",
         {"N", "LOOK"},
         {"You walk.", "A yard.", "A lit yard."},
         false,
         0,
         "nowhere",
         "YARD"},
        {"ENABLE before GOTO shows the description with the flag",
         "NORTH|*|1|You walk.|ENABLE(LIT) & GOTO(YARD)\n",
         {"N"},
         {"You walk.", "A lit yard."},
         false,
         0,
         "nowhere",
         "YARD"},
        {"an item dropped before GOTO stays behind",
         "NORTH|*|1|North.|TAKE(APPLE) & DROP(APPLE) & GOTO(YARD)\n",
         {"N"},
         {"North.", "A yard."},
         false,
         0,
         "HUT",
         "YARD"},
        {"an item dropped after GOTO lies in the new room, listed from the next look on",
         "NORTH|*|1|North.|GOTO(YARD) & DROP(APPLE)\nLOOK|*|1|*|LOOK_ROOM()\n",
         {"N", "LOOK"},
         {"North.", "A yard.", "A yard.", "There is an apple here."},
         false,
         0,
         "YARD",
         "YARD"},
        {"the second visit logs only the rule's message",
         "NORTH|IN(HUT)|1|North.|GOTO(YARD)\nNORTH|IN(YARD)|1|South.|GOTO(HUT)\n",
         {"N", "N", "N"},
         {"North.", "A yard.", "South.", "North."},
         false,
         0,
         "nowhere",
         "YARD"},
        {"going to the current room logs nothing",
         "LOOK|*|1|Stay.|GOTO(HUT)\n",
         {"LOOK"},
         {"Stay."},
         false,
         0,
         "nowhere",
         "HUT"},
        {"the inventory listing",
         "TAKE|*|1|*|CHECK_INVENTORY() & TAKE(APPLE) & CHECK_INVENTORY()\n",
         {"TAKE"},
         {"Your inventory is empty.", "You have an apple."},
         false,
         0,
         "carried",
         "HUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedReports reports;
        const auto game = make_game(rule_world(c.actions));
        const std::size_t from = said(*game).size();
        // All commands of a row go to the same game, so later ones see the flags, places and
        // visits left by earlier ones.
        for (const std::string& command : c.commands) {
            run(*game, command);
        }
        EXPECT_EQ(said_since(*game, from), c.logged);
        EXPECT_EQ(game->quit, c.quit);
        EXPECT_EQ(game->flags->entries[1].value, c.off);
        const Item& apple = game->items->entries[0];
        // Being carried is tested before the room, as in the expected words. The room's name makes
        // the whole expression a std::string, so the text is compared and not a pointer.
        EXPECT_EQ(apple.in_inventory ? "carried"
                  : apple.room       ? apple.room->name
                                     : "nowhere",
                  c.apple);
        EXPECT_EQ(game->current_room->name, c.room);
    }
}

}  // namespace
