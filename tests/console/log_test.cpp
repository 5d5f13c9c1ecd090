// The message log: breaking texts into lines of at most 60 characters, and
// drawing them upward from the command line.
#include <gtest/gtest.h>

#include <random>

#include "fake_platform.hpp"
#include "input.hpp"
#include "log.hpp"
#include "log_lines.hpp"

namespace {

// Checks the log in two halves: how push_line_to_log breaks a text into lines, and where draw_log
// puts those lines on the screen. The breaking tests push into a fresh Log and compare its lines,
// first with fixed cases and then by rebuilding random texts from their pieces. The drawing tests
// link a Log to an Input, whose position is the point the lines stack up from, and read the
// recorded text calls.
std::vector<std::string> broken(std::string_view text) {
    Log log;
    push_line_to_log(log, text);
    return log.lines;
}

std::string repeat(char c, std::size_t n) {
    return std::string(n, c);
}

struct BreakCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

// The cases together describe the rule. A text under 60 characters stays whole; a longer one is
// cut at the last space among its first 61 characters, and that space is dropped. With no such
// space the cut is forced after 60 characters and nothing is dropped. For example, the
// unknown-command answer has its last usable space at index 19, which leaves a first line of 19
// characters, and the 80 letters then split into 60 and 20.
std::vector<BreakCase> break_cases() {
    const std::string fifty_eight = repeat('a', 58);
    return {
        {"sixty characters cut at the last space",
         "The hammer doesn't have quite enough reach to hit the robot.",
         {"The hammer doesn't have quite enough reach to hit the", "robot."}},
        {"space at position 60 gives a full line",
         "The footlocker is made of cheap plastic. It's closed but not locked.",
         {"The footlocker is made of cheap plastic. It's closed but not", "locked."}},
        {"full stop at position 60",
         "The door is very sturdy and made of metal, but it's open now.",
         {"The door is very sturdy and made of metal, but it's open", "now."}},
        {"59 characters with trailing spaces stay whole",
         repeat('b', 55) + "    ",
         {repeat('b', 55) + "    "}},
        {"empty text is one empty line", "", {""}},
        {"61 characters ending in a space leave an empty rest",
         repeat('c', 60) + " ",
         {repeat('c', 60), ""}},
        {"spaces at 58 and 59 cut at 59, the line ending in a space",
         fifty_eight + "  " + "tail-end",
         {fifty_eight + " ", "tail-end"}},
        {"a leading space and no other space within 61 gives an empty line",
         " " + repeat('d', 60) + " rest",
         {"", repeat('d', 60), "rest"}},
        {"60 characters with no space are one line", repeat('e', 60), {repeat('e', 60)}},
        {"61 characters with no space", repeat('f', 61), {repeat('f', 60), "f"}},
        {"80 characters with no space", repeat('g', 80), {repeat('g', 60), repeat('g', 20)}},
        {"85 characters with no space", repeat('h', 85), {repeat('h', 60), repeat('h', 25)}},
        {"120 characters with no space", repeat('i', 120), {repeat('i', 60), repeat('i', 60)}},
        {"the unknown-command answer quoting 80 letters",
         "I don't know how to " + repeat('Z', 80),
         {"I don't know how to", repeat('Z', 60), repeat('Z', 20)}},
    };
}

TEST(PushLineToLog, BreaksEachCaseExactly) {
    for (const BreakCase& c : break_cases()) {
        EXPECT_EQ(broken(c.text), c.lines) << c.name;
    }
}

TEST(PushLineToLog, NextTextStartsOnItsOwnLineAndTextIsCopied) {
    Log log;
    std::string text = "first";
    push_line_to_log(log, text);
    text = "second";
    push_line_to_log(log, text);
    text.clear();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"first", "second"}));
}

// Joining the lines with the one dropped space at each break (none after a
// forced cut) gives back the text, and no line is longer than 60.
TEST(PushLineToLog, LinesRebuildAnyTextAndStayWithinSixty) {
    // A fixed seed makes every run test the same 2000 texts, so a failure can be repeated. Two of
    // the six alphabet characters are spaces, which brings up runs of spaces around the cuts.
    std::mt19937 random(7);
    const std::string alphabet = "ab  .-";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const std::size_t length = random() % 200;
        for (std::size_t i = 0; i < length; ++i) {
            text += alphabet[random() % alphabet.size()];
        }
        const std::vector<std::string> lines = broken(text);
        std::string rebuilt;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), kLogLineWidth) << text;
            rebuilt += lines[i];
            // After the line is appended, rebuilt.size() is the index in text of the character
            // that followed it. A full line followed by something other than a space was cut by
            // force, so no space may be put back.
            const bool forced = lines[i].size() == kLogLineWidth && rebuilt.size() < text.size() &&
                                text[rebuilt.size()] != ' ';
            if (i + 1 < lines.size() && !forced) {
                rebuilt += ' ';
            }
        }
        EXPECT_EQ(rebuilt, text);
    }
}

class DrawLog : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset();
        input = create_input(Vector2{20.0f, 400.0f});
        // The log only borrows the Input; the fixture owns it and must keep it alive while the log
        // is drawn.
        log.input = input.get();
    }
    void add_lines(int n) {
        for (int i = 0; i < n; ++i) {
            push_line_to_log(log, "line " + std::to_string(i));
        }
    }
    std::unique_ptr<Input> input;
    Log log;
};

TEST_F(DrawLog, DrawsNothingWithoutLines) {
    draw_log(log);
    EXPECT_TRUE(fake::calls().empty());
}

TEST_F(DrawLog, StacksLinesUpwardFromThePrompt) {
    struct Case {
        int lines;
        std::size_t drawn;
        int oldest_drawn_y;
    };
    for (const Case c : {Case{1, 1, 380}, Case{20, 20, 0}, Case{25, 20, 0}}) {
        // Clears the recorded calls and makes a new Input, but leaves log.lines alone. Lines of
        // earlier cases therefore stay above the new ones, which is why the one-line case has to
        // come first.
        SetUp();
        add_lines(c.lines);
        draw_log(log);
        const auto texts = fake::calls_of(fake::Call::text);
        ASSERT_EQ(texts.size(), c.drawn) << c.lines;
        EXPECT_EQ(texts.front().y, c.oldest_drawn_y);
        EXPECT_EQ(texts.front().text, "line " + std::to_string(c.lines - int(c.drawn)));
        EXPECT_EQ(texts.back().text, "line " + std::to_string(c.lines - 1));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].x, 20);
            // Calls come oldest first, so the last is at 380 and each earlier one 20 higher: of 20
            // lines, the first is at 380 - 20 * 19 = 0.
            EXPECT_EQ(texts[i].y, 380 - 20 * int(texts.size() - 1 - i));
            EXPECT_EQ(texts[i].size, 20);
            EXPECT_EQ(texts[i].color.r, 245);
            EXPECT_EQ(texts[i].color.g, 245);
            EXPECT_EQ(texts[i].color.b, 245);
            EXPECT_EQ(texts[i].color.a, 255);
        }
    }
}

// A line partly inside the window is drawn; one wholly above it is not.
TEST_F(DrawLog, SkipsOnlyLinesWhollyAboveTheWindow) {
    input->position = Vector2{20.5f, 410.7f};
    add_lines(30);
    draw_log(log);
    const auto texts = fake::calls_of(fake::Call::text);
    // The 21st line from the bottom starts at -9.3 and still reaches down to 10.7; the 22nd would
    // end at -9.3, above the window.
    ASSERT_EQ(texts.size(), 21u);
    EXPECT_EQ(texts.front().y, -9);  // 410.7 - 420, truncated toward zero
    EXPECT_EQ(texts.front().x, 20);
    EXPECT_EQ(texts.back().y, 390);
}

}  // namespace
