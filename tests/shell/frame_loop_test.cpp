// The frame loop: its two stop conditions and their order, keys handled
// before the frame is drawn, and the order of one frame's drawing.
#include <gtest/gtest.h>

#include "fake_platform.hpp"
#include "frame_loop.hpp"
#include "test_game.hpp"

namespace {

// A newline becomes KEY_ENTER. Other characters go through unsigned char first, so a byte above
// 127 gives a positive key code instead of a negative one.
std::vector<int> keys_for(std::string_view text) {
    std::vector<int> keys;
    for (char c : text) {
        keys.push_back(c == '\n' ? int{KEY_ENTER} : int{static_cast<unsigned char>(c)});
    }
    return keys;
}

class FrameLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset();
        Fixture fixture;
        fixture.words = "QUIT|QUIT,Q\nLOOK|LOOK,L\n";
        fixture.actions = "QUIT|*|1000|Bye!|QUIT_GAME()\nLOOK|*|1|*|LOOK_ROOM()\n";
        game = make_game(fixture);
    }
    std::vector<std::string> last_frame_text() {
        std::vector<std::string> texts;
        for (const auto& call : fake::last_frame_texts()) {
            texts.push_back(call.text);
        }
        return texts;
    }

    // Declared before game, so it is built first and is still alive while game is destroyed.
    CapturedReports reports;
    std::unique_ptr<Game> game;
};

TEST_F(FrameLoop, AClosingWindowStopsBeforeAnyFrame) {
    fake::request_close_after_frames(0);
    game_run_until_close(*game);
    EXPECT_EQ(fake::frames_ended(), 0);
    EXPECT_EQ(fake::key_queries(), 0);
}

TEST_F(FrameLoop, RunsFramesUntilTheWindowCloses) {
    fake::request_close_after_frames(3);
    game_run_until_close(*game);
    EXPECT_EQ(fake::frames_ended(), 3);
    // Three queries answer no and each is followed by a frame; the fourth answers yes and ends the
    // loop.
    EXPECT_EQ(fake::close_queries(), 4);
}

TEST_F(FrameLoop, TheLibraryIsAskedBeforeQuitIsTested) {
    // No close is requested, so quit alone ends the loop. Testing quit first would leave
    // close_queries at 0.
    game->quit = true;
    game_run_until_close(*game);
    EXPECT_EQ(fake::frames_ended(), 0);
    EXPECT_EQ(fake::close_queries(), 1);
}

TEST_F(FrameLoop, KeysOfAFrameAreHandledBeforeItIsDrawn) {
    fake::script_keys({keys_for("LOOK\nLO")});
    fake::request_close_after_frames(1);
    game_run_until_close(*game);
    // In order: the opening description, the echo, the answer to LOOK, the prompt and the
    // unfinished input. Drawing before the keys were handled would show neither the echo nor LO.
    EXPECT_EQ(last_frame_text(),
              (std::vector<std::string>{"A hut.", ">LOOK", "A hut.", "> ", "LO"}));
}

TEST_F(FrameLoop, AQuittingCommandIsAnsweredInItsOwnFrameAndNoFrameFollows) {
    // X follows Enter in the same batch and still lands in the input line. The second batch would
    // need a second frame, so no LOOK shows up.
    fake::script_keys({keys_for("QUIT\nX"), keys_for("LOOK\n")});
    game_run_until_close(*game);
    EXPECT_EQ(fake::frames_ended(), 1);
    EXPECT_EQ(last_frame_text(), (std::vector<std::string>{"A hut.", ">QUIT", "Bye!", "> ", "X"}));
}

TEST_F(FrameLoop, AFrameClearsToBlackThenDrawsLogThenCommandLine) {
    fake::request_close_after_frames(1);
    game_run_until_close(*game);
    const auto& calls = fake::calls();
    // Begin, clear, one log line, prompt, input and end make six. The input is drawn even when
    // nothing has been typed.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, fake::Call::begin);
    EXPECT_EQ(calls[1].kind, fake::Call::clear);
    EXPECT_EQ((std::array<int, 4>{calls[1].color.r, calls[1].color.g, calls[1].color.b,
                                  calls[1].color.a}),
              (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(calls[2].text, "A hut.");
    EXPECT_EQ(calls[3].text, "> ");
    EXPECT_EQ(calls[4].text, "");
    EXPECT_EQ(calls[5].kind, fake::Call::end);
}

}  // namespace
