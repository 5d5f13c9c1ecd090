// The shared helpers of the engine: the one reporting function, the line
// splitter with its load positions, the field cutting and the number reading
// that every loader relies on.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game.hpp"
#include "test_game.hpp"
#include "util.hpp"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// What the line loaders below saw, one entry per call.
std::vector<std::string> seen_lines;
// The loaders are plain functions taking a game and a line, with no argument for results, so what
// they see is kept in variables at namespace level.
std::vector<int> seen_line_numbers;
std::vector<std::int32_t> read_numbers;

// Copies the text into a string, because the pointer leads into the splitter's scratch copy. The
// line number has to be read during the call, as it changes from line to line.
void collect_line(Game& /*game*/, char* line) {
    seen_lines.emplace_back(line);
    seen_line_numbers.push_back(load_position().line);
}

// Cuts its scratch copy in place, as the table loaders do: the next line must
// not see what was left of this one.
void collect_first_field(Game& /*game*/, char* line) {
    char* cursor = line;
    const Piece piece = cut_piece(cursor, "|");
    seen_lines.emplace_back(piece ? piece.view() : "<none>");
}

// Reads the number while a line is being loaded, so that a report about clamping can name the
// table and the line.
void collect_number(Game& /*game*/, char* line) {
    read_numbers.push_back(read_table_number(line));
}

void complain(Game& /*game*/, char* line) {
    report_load_problem(line);
}

class UtilTest : public ::testing::Test {
  protected:
    // The vectors outlive a single test, so without this the entries of one test would appear in
    // the next.
    void SetUp() override {
        seen_lines.clear();
        seen_line_numbers.clear();
        read_numbers.clear();
    }
    Game game;
};

TEST_F(UtilTest, SplitterFeedsEveryNewlineTerminatedLineInOrder) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Long enough to show that a line is not cut at some modest buffer size; the short line after
    // it shows that no leftover follows.
    const std::string long_line(5000, 'x');
    // Only a newline ends a line. Text without one is dropped, "\n\n" gives two empty lines, and a
    // carriage return stays in the line.
    const std::vector<Case> cases = {
        {"", {}},
        {"no newline at all", {}},
        {"a\nb\n", {"a", "b"}},
        {"first\nunterminated tail", {"first"}},
        {"\n\n", {"", ""}},
        {"crlf\r\nline\r\n", {"crlf\r", "line\r"}},
        {"tab\there|#\n", {"tab\there|#"}},
        {long_line + "\nshort\n", {long_line, "short"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // SetUp runs once per test, not once per case, so the loop has to clear the list itself.
        seen_lines.clear();
        parse_multiline_string(game, c.text, collect_line);
        EXPECT_EQ(seen_lines, c.lines);
    }
}

TEST_F(UtilTest, SplitterHandsAFreshCopyOfEachLineEvenAfterTheLoaderCutTheLastOne) {
    // The second line is shorter than the first, so leftovers of "aaaaaa" would show behind "cc".
    // The third skips its leading bars and gives "dd"; the fourth has bars only and gives no
    // piece.
    parse_multiline_string(game, "aaaaaa|bbbb\ncc\n||dd|e\n|\n", collect_first_field);
    EXPECT_EQ(seen_lines, (std::vector<std::string>{"aaaaaa", "cc", "dd", "<none>"}));
}

TEST_F(UtilTest, LoadProblemsNameTheTableAndThePhysicalLineNumber) {
    CapturedReports reports;
    begin_loading_table("things.txt");
    // Blank lines and lines starting with # are handed over and counted like the rest, so the
    // third line is number 3.
    parse_multiline_string(game, "first\n\n#third\n", collect_line);
    EXPECT_EQ(seen_line_numbers, (std::vector<int>{1, 2, 3}));
    // Numbering starts again at 1 for the second text although the table name stays the same. The
    // percent signs must reach the report unchanged.
    parse_multiline_string(game, "ok\nbroken %s %n\n", complain);
    end_loading_table();
    EXPECT_EQ(reports.take(),
              (std::vector<std::string>{"things.txt:1: ok", "things.txt:2: broken %s %n"}));
    EXPECT_EQ(load_position().line, 0);
    EXPECT_TRUE(load_position().table.empty());
}

TEST_F(UtilTest, CutPieceTreatsARunOfSeparatorsAsOne) {
    struct Case {
        std::string text;
        const char* separators;
        std::vector<std::string> pieces;
    };
    // The separators form a set of characters, not a string to match: with " &" both blanks and
    // ampersands split, so "C & &D" holds one run between C and D.
    const std::vector<Case> cases = {
        {"a|b", "|", {"a", "b"}},
        {"||a|||b||", "|", {"a", "b"}},
        {"", "|", {}},
        {"|||", "|", {}},
        {"a,b c", "|", {"a,b c"}},
        {"IN(X) & ENABLED(Y)", " &", {"IN(X)", "ENABLED(Y)"}},
        {"A&&B    C & &D", " &", {"A", "B", "C", "D"}},
        {"  LOOK   AT  ", " ", {"LOOK", "AT"}},
        {",,B,,,C,", ",", {"B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string scratch = c.text;
        // Cutting writes into the text, so it works on a copy and leaves the case itself unchanged
        // for comparison.
        char* cursor = scratch.data();
        std::vector<std::string> pieces;
        while (const Piece piece = cut_piece(cursor, c.separators)) {
            // The right side is measured up to the terminating null, so the two agree only if the
            // cut put a null right behind the piece.
            EXPECT_EQ(piece.view(), std::string_view(piece.text)) << "the piece ends in place";
            pieces.emplace_back(piece.view());
        }
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_FALSE(cut_piece(cursor, c.separators)) << "the cursor stays at the end";
    }
}

TEST_F(UtilTest, TableNumbersReadLikeTheTablesWriteThem) {
    struct Case {
        std::string text;
        std::int32_t value;
        bool clamped;  // reported as a load problem
    };
    // Leading white space and one sign are accepted, then digits up to the first other character:
    // "0x10" stops at the x and gives 0, as does "+-5". Clamping depends on the value, not on the
    // number of digits, so a long run of leading zeros is fine. 4294967296 is 2 to the power of 32
    // and would become 0 if it were cut to 32 bits before the range check.
    const std::vector<Case> cases = {
        {"0", 0, false},
        {"42", 42, false},
        {"+7", 7, false},
        {"-3", -3, false},
        {"   12", 12, false},
        {"\t \v\f\r5", 5, false},
        {"12abc", 12, false},
        {"1 2", 1, false},
        {"007", 7, false},
        {"0000000000000000000000012", 12, false},
        {"abc", 0, false},
        {"", 0, false},
        {"-", 0, false},
        {"+-5", 0, false},
        {"- 5", 0, false},
        {"0x10", 0, false},
        {"2147483647", kMax, false},
        {"-2147483648", kMin, false},
        {"2147483648", kMax, true},
        {"-2147483649", kMin, true},
        {"99999999999999999999999999", kMax, true},
        {"-99999999999999999999999999", kMin, true},
        {" +4294967296tail", kMax, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CapturedReports reports;
        read_numbers.clear();
        begin_loading_table("numbers.txt");
        // The newline is needed, since the splitter would drop the text without it and no number
        // would be read.
        parse_multiline_string(game, c.text + "\n", collect_number);
        end_loading_table();
        ASSERT_EQ(read_numbers.size(), 1u);
        EXPECT_EQ(read_numbers[0], c.value);
        const std::vector<std::string> lines = reports.take();
        if (c.clamped) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind("numbers.txt:1: ", 0), 0u) << lines[0];
        } else {
            // The streamed part is evaluated only when the check fails, which means there is a
            // line, so front() is never called on an empty vector.
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
    }
}

TEST_F(UtilTest, ReportWritesTheLineAndOneNewlineToStandardOutputNeverAsAFormat) {
    ::testing::internal::CaptureStdout();
    report("Can't find %s%n%d");
    // An empty report still writes its newline, which accounts for the second "\n" in the expected
    // output.
    report("");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Can't find %s%n%d\n\n");
}

TEST_F(UtilTest, ReportSinkTakesEveryLineUntilItIsCleared) {
    std::vector<std::string> routed;
    // The sink holds a reference to the local vector, so it must be cleared before the test ends.
    // Clearing also sends reports back to standard output, as the third one shows.
    set_report_sink([&](std::string_view line) { routed.emplace_back(line); });
    ::testing::internal::CaptureStdout();
    report("loaded words");
    report("Couldn't find flag X");
    set_report_sink({});
    report("back on stdout");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "back on stdout\n");
    EXPECT_EQ(routed, (std::vector<std::string>{"loaded words", "Couldn't find flag X"}));
}

}  // namespace
