// The shared helpers of the engine: the line splitter with its load
// positions and its refusal of control bytes, the field cutting and the
// number reading that every loader relies on.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine_game.hpp"
#include "game.hpp"
#include "util.hpp"

namespace {

// Feeds small table texts through parse_multiline_string and parse_table and compares what comes
// out on two sides: the lines the loader callbacks received and the reports CapturedReports took.
// The callbacks are plain functions, so they leave what they saw in two globals, which SetUp
// empties before each fixture test and the case loops empty again where needed. Piece cutting,
// number reading and the quick search for control bytes are called directly, without a table
// around them.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// What the line loaders below saw, one entry per call.
std::vector<std::string> seen_lines;
std::vector<int> seen_line_numbers;

// Reads the position during the call, because the line number belongs to the line being loaded and
// is back at 0 once parse_table returns.
void collect_line(Game& game, char* line) {
    seen_lines.emplace_back(line);
    seen_line_numbers.push_back(game.reporting.position.line);
}

// Cuts its scratch copy in place, as the table loaders do: the next line must
// not see what was left of this one.
void collect_first_field(Game& /*game*/, char* line) {
    char* cursor = line;
    const Piece piece = cut_piece(cursor, "|");
    seen_lines.emplace_back(piece ? piece.view() : "<none>");
}

// Refuses whatever line it gets and hands the raw line over as the detail, so a test can see both
// the position and the text in the report.
void complain(Game& game, char* line) {
    game.reporting(DiagnosticCode::missing_columns, line);
}

class UtilTest : public ::testing::Test {
  protected:
    void SetUp() override {
        seen_lines.clear();
        seen_line_numbers.clear();
        game.reporter = std::make_unique<TestReporter>();
        // The game owns the reporter, while reporting holds only a raw pointer to it, so this must
        // be set again whenever the owner gets a new object.
        game.reporting.reporter = game.reporter.get();
    }
    Game game;
};

TEST_F(UtilTest, SplitterFeedsEveryNewlineTerminatedLineInOrder) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string long_line(5000, 'x');
    // Only a newline completes a line: "first\nunterminated tail" yields "first" alone, while
    // "\n\n" yields two empty lines. The splitter leaves "\r", "|" and "#" in the text for the
    // loader. The 5000-character line is followed by a short one to show that its length neither
    // cuts it nor spoils its successor.
    const std::vector<Case> cases = {
        {"", {}},
        {"no newline at all", {}},
        {"a\nb\n", {"a", "b"}},
        {"first\nunterminated tail", {"first"}},
        {"\n\n", {"", ""}},
        {"crlf\r\nline\r\n", {"crlf\r", "line\r"}},
        {"bar and hash|#\n", {"bar and hash|#"}},
        {long_line + "\nshort\n", {long_line, "short"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        seen_lines.clear();
        parse_multiline_string(game, c.text, collect_line);
        EXPECT_EQ(seen_lines, c.lines);
    }
}

TEST_F(UtilTest, SplitterHandsAFreshCopyOfEachLineEvenAfterTheLoaderCutTheLastOne) {
    // The longest line comes first, so its leftover bytes would show behind "cc" if the next copy
    // were not ended properly. "||dd|e" gives "dd" because leading separators are skipped, and "|"
    // holds no piece.
    parse_multiline_string(game, "aaaaaa|bbbb\ncc\n||dd|e\n|\n", collect_first_field);
    EXPECT_EQ(seen_lines, (std::vector<std::string>{"aaaaaa", "cc", "dd", "<none>"}));
}

TEST_F(UtilTest, LoadProblemsNameTheTableAndThePhysicalLineNumber) {
    CapturedReports reports;
    parse_table(game, TableId::flags, "first\n\n#third\n", collect_line);
    EXPECT_EQ(seen_line_numbers, (std::vector<int>{1, 2, 3}));
    // The "%s %n" has to come out letter for letter, which shows that table text is not used as a
    // format string. Numbering starts again at 1 for this second load.
    parse_table(game, TableId::flags, "ok\nbroken %s %n\n", complain);
    EXPECT_EQ(reports.take(),
              (std::vector<std::string>{
                  "loaded flags",
                  "flags.txt:1: flag ok has no value column; line refused",
                  "flags.txt:2: flag broken %s %n has no value column; line refused",
                  "loaded flags",
              }));
    // A finished load must clear its position, or a later report would name a table line it has
    // nothing to do with.
    EXPECT_EQ(game.reporting.position.line, 0);
    EXPECT_FALSE(game.reporting.position.table.has_value());
}

TEST_F(UtilTest, CutPieceTreatsARunOfSeparatorsAsOne) {
    struct Case {
        std::string text;
        const char* separators;
        std::vector<std::string> pieces;
    };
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
        // cut_piece ends pieces inside the buffer it is given, so it needs a writable copy of the
        // constant case text.
        std::string scratch = c.text;
        char* cursor = scratch.data();
        std::vector<std::string> pieces;
        while (const Piece piece = cut_piece(cursor, c.separators)) {
            // The view built from piece.text runs to the first NUL, so the two agree only if a NUL
            // was written right behind the piece.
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
    // Leading white space is skipped, one sign is accepted, and digits are read up to the first
    // other character. So "0x10" stops at "x" and gives 0, and "+-5" has no digit after its sign
    // and also gives 0. Missing digits are not reported; only a value out of range is. 4294967296
    // is 2 to the power 32, which would wrap to 0 in 32 bits but must give kMax.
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
        // No table is being loaded here, so the position is made by hand; it is the source of the
        // "rooms.txt:1" expected below.
        const Reporting at_line{game.reporter.get(), LoadPosition{TableId::rooms, 1}};
        EXPECT_EQ(read_table_number(c.text.c_str(), at_line), c.value);
        const std::vector<std::string> lines = reports.take();
        if (c.clamped) {
            // Must be an ASSERT: it leaves the test before lines[0] is read from an empty vector.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "rooms.txt:1: the number " + c.text +
                                    " lies outside the 32-bit range; read as " +
                                    std::to_string(c.value));
        } else {
            // The message is evaluated only when the check fails, which is when lines has a front
            // element to show.
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
    }
}

TEST_F(UtilTest, LinesHoldingAControlByteAreRefusedAndTheRestStillLoad) {
    struct Case {
        std::string text;
        std::vector<std::string> loaded;
        std::vector<std::string> reports;
    };
    const std::string refused = "; line refused";
    // The text with the NUL needs its length of 22 spelled out, since building a string from a
    // plain literal would stop at "nul". A refused line gets one report, naming its first control
    // byte: the title line holds 0x1B and 0x07, but only 0x1B is named.
    const std::vector<Case> cases = {
        {"ok\nbell\a here\nnext\n",
         {"ok", "next"},
         {"rooms.txt:2: the line holds the control byte 0x07, which no table text may hold" +
          refused}},
        {std::string("nul\0cut|effects\nafter\n", 22),
         {"after"},
         {"rooms.txt:1: the line holds the control byte 0x00, which no table text may hold" +
          refused}},
        {"\x1b]0;title\x07\n\x7f\n",
         {},
         {"rooms.txt:1: the line holds the control byte 0x1B, which no table text may hold" +
              refused,
          "rooms.txt:2: the line holds the control byte 0x7F, which no table text may hold" +
              refused}},
        {"tab\there\n",
         {},
         {"rooms.txt:1: the line holds the control byte 0x09, which no "
          "table text may hold" +
          refused}},
        // A carriage return is allowed only as the end of a Windows line end.
        {"crlf\r\ncr\rmid\n",
         {"crlf\r"},
         {"rooms.txt:2: the line holds the control byte 0x0D, which no table text may hold" +
          refused}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CapturedReports reports;
        seen_lines.clear();
        parse_table(game, TableId::rooms, c.text, collect_line);
        EXPECT_EQ(seen_lines, c.loaded);
        std::vector<std::string> lines = reports.take();
        // The progress line comes after the refusals, so dropping the last entry leaves just
        // those.
        lines.pop_back();  // the progress line
        EXPECT_EQ(lines, c.reports);
    }
}

// Seventeen characters make two groups of eight and one left over, so the byte under test visits
// each place in a group as well as the tail.
TEST(ControlBytes, TheQuickLookFindsEveryControlByteAtEveryPosition) {
    for (int byte = 0; byte < 256; ++byte) {
        // Newline is exempt, but "\r" counts even though a loaded line may end with it. A true
        // answer therefore does not mean that a line will be refused.
        const bool control = (byte < 32 && byte != '\n') || byte == 127;
        for (std::size_t at = 0; at < 17; ++at) {
            // Neighbours that a careless eight-byte test would let leak into
            // the byte tested: a newline, a NUL, a DEL and bytes above 127.
            for (const char neighbour : {'a', '\n', '\0', '\x7f', '\xff', '\x80'}) {
                std::string text(17, 'a');
                if (at > 0) {
                    text[at - 1] = neighbour;
                }
                text[at] = static_cast<char>(byte);
                // The neighbour can make the answer true by itself: 'a' after DEL expects true,
                // while 'a' after 0x80 expects false. At position 0 there is no neighbour.
                const bool neighbour_control =
                    at > 0 && neighbour != '\n' && (neighbour == '\0' || neighbour == '\x7f');
                EXPECT_EQ(may_hold_control_bytes(text), control || neighbour_control)
                    << "byte " << byte << " at " << at << " after " << int{neighbour};
            }
        }
    }
}

TEST_F(UtilTest, AGameWithoutAReporterReportsNothing) {
    // Destroying the reporter leaves the raw pointer in reporting dangling, so both have to be
    // cleared before anything is loaded.
    game.reporter.reset();
    game.reporting.reporter = nullptr;
    CapturedReports reports;
    ::testing::internal::CaptureStdout();
    parse_table(game, TableId::words, "x\n", complain);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(reports.take().empty());
}

}  // namespace
