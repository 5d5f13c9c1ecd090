// Creating the game: the load order and its progress lines, the console
// linked both ways, the first room entered; and command handling's answers.
#include <gtest/gtest.h>

#include "test_game.hpp"

namespace {

// Checks what creating a game leaves behind and how the finished game answers commands. The
// creation tests keep a capture open around make_game, compare what it took with this one list of
// progress lines, and then look into the rooms, the log and the console. The command tests share a
// set-up that throws away the loading lines and notes the log's length, so their checks cover only
// what their own commands add.
const std::vector<std::string> kProgressLines{
    "loaded words", "loaded flags",    "loaded actions",
    "loaded rooms", "loaded room ins", "loaded items",
};

TEST(GameCreate, LoadsTheSixTablesInOrderAndEntersTheFirstRoom) {
    CapturedReports reports;
    Fixture fixture;
    // YARD comes first here but second in the room texts below, so the test shows that the
    // starting room follows the order of the room table.
    fixture.rooms = "YARD\nHUT\n";
    fixture.room_ins =
        "HUT|*|1|A hut.\nYARD|*|1|A yard with a long wall of scrap metal all round it.\n";
    // ROPE's room is *, so it lies nowhere and gets no line. KEY has x where the others have true,
    // yet it is still listed and nothing is reported about it.
    fixture.items =
        "PAIL|a pail|true|A pail.|YARD\nROPE|a rope|true|A rope.|*\nKEY|a key|x|A key.|YARD\n";
    std::unique_ptr<Game> game = make_game(fixture);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(reports.lines, kProgressLines);
    EXPECT_FALSE(game->quit);
    EXPECT_EQ(game->current_room, &game->rooms->entries[0]);
    EXPECT_TRUE(game->rooms->entries[0].visited);
    EXPECT_FALSE(game->rooms->entries[1].visited);
    EXPECT_EQ(game->log->lines,
              (std::vector<std::string>{"A yard with a long wall of scrap metal all round it.",
                                        "There is a pail here.", "There is a key here."}));
}

TEST(GameCreate, LinksTheConsoleBothWays) {
    CapturedReports reports;
    std::unique_ptr<Game> game = make_game(Fixture{});
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->input->log, game->log);
    EXPECT_EQ(game->log->input, game->input);
    EXPECT_EQ(game->input->game, game.get());
    EXPECT_EQ(game->input->length, 0);
    // The prompt is part of the text but not of the length, which is 0 before any typing.
    EXPECT_STREQ(game->input->text.data(), ">");
    EXPECT_EQ(game->input->position.x, 20.0f);
    EXPECT_EQ(game->input->position.y, 400.0f);
}

TEST(GameCreate, ShippedTablesReportOnlyTheProgressLinesAndShowTheHut) {
    CapturedReports reports;
    std::unique_ptr<Game> game = make_game(builtin_tables());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(reports.lines, kProgressLines);
    EXPECT_EQ(game->current_room->name, "HUT");
    EXPECT_FALSE(game->log->lines.empty());
    for (const std::string& line : game->log->lines) {
        EXPECT_LE(line.size(), 60u);
        EXPECT_EQ(line.find("There is"), std::string::npos);
    }
    EXPECT_STREQ(typed_text(*game->input), "");
}

TEST(GameCreate, AnEmptyRoomTableIsReportedAndNoGameStarts) {
    CapturedReports reports;
    Fixture fixture;
    fixture.rooms = "";
    fixture.room_ins = "";
    EXPECT_EQ(make_game(fixture), nullptr);
    // Six progress lines and one refusal: all the tables load before the empty room table is
    // refused.
    ASSERT_EQ(reports.lines.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(reports.lines.begin(), reports.lines.begin() + 6),
              kProgressLines);
    EXPECT_EQ(reports.lines[6].rfind("rooms.txt: ", 0), 0u) << reports.lines[6];
}

TEST(FreeGame, ReleasesTheRoomsAndTheConsole) {
    CapturedReports reports;
    std::unique_ptr<Game> game = make_game(Fixture{});
    ASSERT_NE(game, nullptr);
    // No check follows; the test passes by getting through the release.
    free_game(std::move(game));  // and nothing is left to leak (checked under ASan)
}

class Commands : public ::testing::Test {
  protected:
    void SetUp() override {
        Fixture fixture;
        fixture.words = "LOOK|LOOK,L\nWAIT|WAIT,Z\nQUIT|QUIT\n";
        fixture.actions =
            "LOOK|*|1|*|LOOK_ROOM()\n"
            "WAIT|*|1|Time passes.|\n"
            "QUIT|*|1000|Bye!|QUIT_GAME() & LOOK_ROOM()\n";
        game = make_game(fixture);
        reports.take();
        start = game->log->lines.size();
    }
    // Declared before the game, so it is built first and destroyed last, and the capture is alive
    // for the game's whole life.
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
    // The cases run in turn on one game. Three blanks are not an empty command: the answer ends in
    // four spaces, one from the sentence and three typed. Unknown words after WAIT are reported,
    // but the action still runs.
    const Case cases[] = {
        {"", {"?"}, {}},
        {"   ", {"I don't know how to    "}, {}},
        {"Z", {"Time passes."}, {}},
        {"L", {"A hut."}, {}},
        {"DANCE", {"I don't know how to DANCE"}, {"Can't find DANCE"}},
        {"WAIT HERE NOW", {"Time passes."}, {"Can't find HERE", "Can't find NOW"}},
    };
    for (const Case& c : cases) {
        const std::size_t before = game->log->lines.size();
        run(*game, c.command);
        EXPECT_EQ(log_since(*game, before), c.log) << '"' << c.command << '"';
        EXPECT_EQ(reports.take(), c.reported) << '"' << c.command << '"';
    }
}

// The QUIT row raises the request first and looks at the room second, so "A hut." in the log shows
// that the rest of the row was carried out.
TEST_F(Commands, QuitOnlyRaisesTheRequestAndLaterEffectsStillRun) {
    run(*game, "QUIT");
    EXPECT_TRUE(game->quit);
    EXPECT_EQ(log_since(*game, start), (std::vector<std::string>{"Bye!", "A hut."}));
}

}  // namespace
