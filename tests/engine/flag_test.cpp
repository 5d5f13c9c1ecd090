// The flag table: reading its "NAME|VALUE" lines, refusing broken ones and
// those past its capacity, and the lookups in table order.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine_game.hpp"
#include "flag.hpp"
#include "game.hpp"
#include "report_checks.hpp"

namespace {

// Loads small flag texts through a whole game and inspects the resulting FlagTable, then asks it
// for names that are and are not there. Loading forgives much: a refused line is reported with its
// line number and the next one is read. Lookups go by exact name and answer a miss with a null
// pointer or -1, plus a report, so the tests check the reports beside the values.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(FlagTable, LinesReadAsNameAndDecimalValue) {
    struct FlagShape {
        std::string name;
        std::int32_t value;
    };
    struct Case {
        std::string text;
        std::vector<FlagShape> flags;
        std::vector<std::string> reports;
    };
    // Runs of "|" count as one separator, so "|F|5|" equals "F|5". The value is a decimal prefix:
    // blanks and a sign may lead, reading stops at the first other character ("12abc" is 12), and
    // no digits give 0. An out-of-range value is clamped and reported, yet the flag is kept. Blank
    // lines count in the numbering.
    const std::vector<Case> cases = {
        {"F|5\n", {{"F", 5}}, {}},
        {"F||5\n", {{"F", 5}}, {}},
        {"|F|5|\n", {{"F", 5}}, {}},
        {"F|5|ignored|too\n", {{"F", 5}}, {}},
        {"F|   12\n", {{"F", 12}}, {}},
        {"F|+7\n", {{"F", 7}}, {}},
        {"F|-3\n", {{"F", -3}}, {}},
        {"F|12abc\n", {{"F", 12}}, {}},
        {"F|abc\n", {{"F", 0}}, {}},
        {"F|-\n", {{"F", 0}}, {}},
        {"F|5\r\n", {{"F", 5}}, {}},
        {"F|2147483647\nG|-2147483648\n", {{"F", kMax}, {"G", kMin}}, {}},
        {"A|1\nF|2147483648\n", {{"A", 1}, {"F", kMax}}, {"flags.txt:2: ..."}},
        {"F|-2147483649\n", {{"F", kMin}}, {"flags.txt:1: ..."}},
        {"F|123456789012345678901234567890\n", {{"F", kMax}}, {"flags.txt:1: ..."}},
        // Refused: no value column, or no name; loading goes on.
        {"F\nG|1\n", {{"G", 1}}, {"flags.txt:1: ..."}},
        {"F|\nG|1\n", {{"G", 1}}, {"flags.txt:1: ..."}},
        {"A|1\n|||\n\nG|1\n", {{"A", 1}, {"G", 1}}, {"flags.txt:2: ...", "flags.txt:3: ..."}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture fixture;
        fixture.flags = c.text;
        const Loaded loaded = load_fixture(fixture, "loaded flags");
        const FlagTable& table = *loaded.game->flags;
        // Must be an ASSERT: the loop below indexes entries by the expected size.
        ASSERT_EQ(table.count, static_cast<std::int32_t>(c.flags.size()));
        for (std::size_t i = 0; i < c.flags.size(); ++i) {
            EXPECT_EQ(table.entries[i].name, c.flags[i].name);
            EXPECT_EQ(table.entries[i].value, c.flags[i].value);
        }
        expect_reports(loaded.reports, c.reports);
    }
}

TEST(FlagTable, LinesPastTwoHundredFlagsAreRefused) {
    Fixture fixture;
    fixture.flags = numbered_lines("F", 201, "|1");
    const Loaded loaded = load_fixture(fixture, "loaded flags");
    FlagTable& table = *loaded.game->flags;
    expect_reports(loaded.reports, {"flags.txt:201: ..."});
    EXPECT_EQ(table.count, 200);
    CapturedReports reports;
    EXPECT_EQ(flag_value(table, "F199", loaded.game->reporting), 1);
    EXPECT_EQ(find_flag(table, "F200", loaded.game->reporting), nullptr);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"Couldn't find flag F200"}));
}

TEST(FlagLookup, FirstExactNameWinsAndAMissReportsOncePerCall) {
    Fixture fixture;
    fixture.flags = "SEEN|3\nSEEN|9\nLOW|-1\n";
    const Loaded loaded = load_fixture(fixture, "loaded flags");
    FlagTable& table = *loaded.game->flags;
    CapturedReports reports;
    EXPECT_EQ(find_flag(table, "SEEN", loaded.game->reporting), &table.entries[0]);
    EXPECT_EQ(flag_value(table, "SEEN", loaded.game->reporting), 3);
    EXPECT_EQ(flag_value(table, "LOW", loaded.game->reporting), -1);
    // LOW really holds -1, the same number a miss returns; the absence of a report proves it was
    // found.
    EXPECT_TRUE(reports.take().empty());
    // Case and trailing spaces count, so neither spelling finds SEEN.
    EXPECT_EQ(flag_value(table, "seen", loaded.game->reporting), -1);
    EXPECT_EQ(flag_value(table, "SEEN ", loaded.game->reporting), -1);
    EXPECT_EQ(find_flag(table, "MISSING", loaded.game->reporting), nullptr);
    EXPECT_EQ(reports.take(),
              (std::vector<std::string>{"Couldn't find flag seen", "Couldn't find flag SEEN ",
                                        "Couldn't find flag MISSING"}));
}

}  // namespace
