// The command line: which keys type what, the 80-character limit, Backspace,
// submitting with Enter, and the drawing of the prompt and typed text.
#include <gtest/gtest.h>

#include "fake_platform.hpp"
#include "test_game.hpp"

namespace {

// Drives the command line of a game whose action table holds the single rule LOOK, and judges keys
// by what they leave in the typed text and in the log. SetUp resets the fake platform first,
// builds the game, then stores in start how many lines the log already holds, so that tests
// compare only lines added later. Keys go through handleKeyPress one by one, or through
// handle_pressed_keys as a scripted frame. Drawing is read back from the calls the fake recorded.
class CommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset();
        Fixture fixture;
        fixture.actions = "LOOK|*|1|You look.|\n";
        game = make_game(fixture);
        start = game->log->lines.size();
    }
    Input& input() { return *game->input; }
    std::string typed() const { return typed_text(*game->input); }
    void press(std::initializer_list<int> keys) {
        for (int key : keys) {
            handleKeyPress(input(), key);
        }
    }
    void type(std::string_view text) {
        for (char c : text) {
            // Key codes of capitals, digits and the space equal their ASCII codes, so text can
            // stand for keys. The cast keeps a char above 127 from turning into a negative code.
            handleKeyPress(input(), static_cast<unsigned char>(c));
        }
    }

    // Declared before game, so it is built first and destroyed last.
    CapturedReports reports;
    std::unique_ptr<Game> game;
    std::size_t start = 0;
};

TEST_F(CommandLine, TypesLettersDigitsAndSpacesAndIgnoresEveryOtherKey) {
    press({KEY_A, KEY_Z, KEY_ZERO, KEY_NINE, KEY_SPACE});
    EXPECT_EQ(typed(), "AZ09 ");
    // Besides named keys, the list holds the neighbours of each accepted range: 31 and 33 around
    // the space, 47 and 58 around the digits, 64 and 91 around the capitals.
    const int ignored[] = {KEY_ESCAPE, KEY_TAB,  KEY_DELETE,   KEY_RIGHT,
                           KEY_LEFT,   KEY_DOWN, KEY_UP,       KEY_KP_0,
                           325,        KEY_KP_9, KEY_KP_ENTER, KEY_LEFT_SHIFT,
                           39,         44,       97,           122,
                           1,          -1,       31,           33,
                           47,         58,       64,           91,
                           255,        260,      1000};
    for (int key : ignored) {
        handleKeyPress(input(), key);
    }
    EXPECT_EQ(typed(), "AZ09 ");
    EXPECT_EQ(game->log->lines.size(), start) << "no ignored key submits";
}

TEST_F(CommandLine, KeepsEightyCharactersAndDropsTheRest) {
    type(std::string(80, 'X'));
    press({KEY_Y});
    EXPECT_EQ(typed(), std::string(80, 'X'));
    EXPECT_EQ(input().length, 80);
    // One Backspace frees one place: 79 X remain and the new Y is the 80th character.
    press({KEY_BACKSPACE, KEY_Y});
    EXPECT_EQ(typed(), std::string(79, 'X') + "Y");
}

TEST_F(CommandLine, BackspaceErasesOnlyTypedCharacters) {
    press({KEY_BACKSPACE});
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(input().text[0], '>');
    type("AB");
    // The third Backspace meets an empty line and must leave the prompt, which shares the buffer
    // but is not counted in length.
    press({KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE});
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(input().length, 0);
    EXPECT_EQ(input().text[0], '>');
}

TEST_F(CommandLine, EnterEchoesThenAnswersThenEmptiesTheLine) {
    type("LOOK");
    press({KEY_ENTER});
    EXPECT_EQ(log_since(*game, start), (std::vector<std::string>{">LOOK", "You look."}));
    EXPECT_EQ(typed(), "");
    // Enter on an empty line still echoes the bare prompt; start + 2 skips the two lines of the
    // first command.
    press({KEY_ENTER});
    EXPECT_EQ(log_since(*game, start + 2), (std::vector<std::string>{">", "?"}));
}

TEST_F(CommandLine, TheUnknownAnswerQuotesTheCommandAsTyped) {
    type("  ZOOM  ZOOM ");
    press({KEY_ENTER});
    EXPECT_EQ(log_since(*game, start),
              (std::vector<std::string>{">  ZOOM  ZOOM ", "I don't know how to   ZOOM  ZOOM "}));
}

TEST_F(CommandLine, KeysOfOneFrameAreHandledInOrderAcrossAnEnter) {
    fake::script_keys({{KEY_L, KEY_O, KEY_O, KEY_K, KEY_ENTER, KEY_X, KEY_BACKSPACE, KEY_Q}});
    handle_pressed_keys(input());
    EXPECT_EQ(log_since(*game, start), (std::vector<std::string>{">LOOK", "You look."}));
    EXPECT_EQ(typed(), "Q");
    // Eight keys and the closing 0 make nine queries.
    EXPECT_EQ(fake::key_queries(), 9) << "drained until GetKeyPressed gave 0";
}

TEST_F(CommandLine, DrawsTheYellowPromptThenTheTypedText) {
    type("TAKE HAMMER");
    draw_text(input());
    const auto texts = fake::calls_of(fake::Call::text);
    ASSERT_EQ(texts.size(), 2u);
    struct Expected {
        const char* text;
        int x;
        std::array<int, 4> rgba;
    };
    const Expected expected[] = {{"> ", 20, {253, 249, 0, 255}},
                                 {"TAKE HAMMER", 40, {245, 245, 245, 255}}};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_EQ(texts[i].x, expected[i].x);
        EXPECT_EQ(texts[i].y, 400);
        EXPECT_EQ(texts[i].size, 20);
        EXPECT_EQ((std::array<int, 4>{texts[i].color.r, texts[i].color.g, texts[i].color.b,
                                      texts[i].color.a}),
                  expected[i].rgba)
            << expected[i].text;
    }
}

TEST_F(CommandLine, PositionsAreTruncatedTowardZero) {
    // Rounding would give 21, 401 and 41 instead.
    input().position = Vector2{20.9f, 400.9f};
    draw_text(input());
    const auto texts = fake::calls_of(fake::Call::text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].x, 20);
    EXPECT_EQ(texts[0].y, 400);
    EXPECT_EQ(texts[1].x, 40);  // 20.9 + 20 = 40.9
    EXPECT_EQ(texts[1].y, 400);
}

}  // namespace
