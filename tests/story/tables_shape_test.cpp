// The shape of the six embedded table texts: their record counts, the action
// table's layout, the priorities used and the limits on their texts.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "data.hpp"

namespace {

// Reading by getline drops each newline, and the one at the end adds no extra entry: "A\n\nB\n"
// gives "A", an empty line and "B". Blank lines are kept because the layout test counts them and
// uses their positions.
std::vector<std::string> lines_of(const char* text, std::size_t length) {
    const std::string whole(text, length);
    EXPECT_FALSE(whole.empty());
    EXPECT_EQ(whole.back(), '\n') << "every table ends with a newline";
    std::vector<std::string> lines;
    std::istringstream stream(whole);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A bar at the end of a line yields one more, empty column: "A|B|" gives three and "A|B" gives
// two. The rule test depends on this to tell a missing fifth column from an empty one. For the
// last column the length passed to substr is far too large, and substr cuts it at the end of the
// line.
std::vector<std::string> columns_of(const std::string& line) {
    std::vector<std::string> columns;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        columns.push_back(line.substr(start, bar - start));
        if (bar == std::string::npos) {
            return columns;
        }
        start = bar + 1;
    }
}

// The count starts again at every space, so "ab cde" gives 3, the length of its longest word with
// any punctuation attached.
std::size_t longest_run_without_space(const std::string& text) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (char c : text) {
        run = c == ' ' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

bool is_rule(const std::string& line) {
    return !line.empty() && line[0] != '#';
}

TEST(TableShape, WorldTablesHoldTheirRecords) {
    const auto words = lines_of(data_words_txt, data_words_txt_len);
    const auto flags = lines_of(data_flags_txt, data_flags_txt_len);
    const auto rooms = lines_of(data_rooms_txt, data_rooms_txt_len);
    const auto items = lines_of(data_items_txt, data_items_txt_len);
    const auto room_ins = lines_of(data_room_ins_txt, data_room_ins_txt_len);
    EXPECT_EQ(words.size(), 62u);
    EXPECT_EQ(flags.size(), 16u);
    EXPECT_EQ(rooms.size(), 17u);
    EXPECT_EQ(items.size(), 8u);
    EXPECT_EQ(room_ins.size(), 24u);
    EXPECT_EQ(rooms.front(), "HUT");
    EXPECT_EQ(rooms.back(), "END_OF_GAME");
    EXPECT_EQ(words[59], "HOOK|HOOK,SNAG,GRAP,CATCH");
    for (const std::string& line : words) {
        const auto columns = columns_of(line);
        ASSERT_EQ(columns.size(), 2u) << line;
        // The first synonym has to be the word's own name, so typing that name is understood.
        EXPECT_EQ(columns[1].substr(0, columns[1].find(',')), columns[0]) << line;
    }
    for (const std::string& line : flags) {
        // Everything from the bar onward must be "|0", which means that each flag starts out
        // cleared and that nothing follows the value.
        EXPECT_EQ(line.substr(line.find('|')), "|0") << line;
    }
    EXPECT_EQ(room_ins.back(),
              "END_OF_GAME|*|1|Thank you for playing Greenhold! I sincerely hope you enjoyed it!");
}

TEST(TableShape, DescriptionsAreWrappableProse) {
    for (const std::string& line : lines_of(data_room_ins_txt, data_room_ins_txt_len)) {
        const auto columns = columns_of(line);
        ASSERT_EQ(columns.size(), 4u) << line;
        // More than 60 characters cannot fit on one log line, so each description is certain to
        // exercise the wrapping.
        EXPECT_GT(columns[3].size(), 60u) << line;
        // With runs of at most 12 characters, a 60-character line has a space to break at, and no
        // word needs to be split.
        EXPECT_LE(longest_run_without_space(columns[3]), 12u) << line;
    }
}

TEST(TableShape, ActionTableLayout) {
    const auto lines = lines_of(data_actions_txt, data_actions_txt_len);
    // The total is the sum of the three kinds counted below: 248 rules, 17 blank lines and 16
    // section headings make 281.
    EXPECT_EQ(lines.size(), 281u);
    std::vector<std::string> comments;
    std::size_t blanks = 0;
    std::size_t rules = 0;
    for (const std::string& line : lines) {
        if (line.empty()) {
            ++blanks;
        } else if (line[0] == '#') {
            comments.push_back(line);
        } else {
            ++rules;
        }
    }
    EXPECT_EQ(rules, 248u);
    EXPECT_EQ(blanks, 17u);
    EXPECT_EQ(
        comments,
        (std::vector<std::string>{
            "### Hut ###", "### East Yard ###", "### West Yard ###", "### SE Reservoir ###",
            "### NE Reservoir ###", "### SW Reservoir ###", "### NW Reservoir ###", "### Dam ###",
            "### Trail ###", "### Out Cabin ###", "### In Cabin ###", "### Cliff ###",
            "### Dam Inside ###", "### Office ###", "### Break Room ###", "### Control Room ###"}));
    // The first 15 lines are the general rules, placed before any section and free of IN(
    // conditions. A rule added here moves the fixed positions 15, 16 and 17 used below.
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_TRUE(is_rule(lines[i])) << i;
        EXPECT_EQ(lines[i].find("IN("), std::string::npos) << lines[i];
    }
    EXPECT_TRUE(lines[15].empty());
    EXPECT_EQ(lines[16], "### Hut ###");
    EXPECT_TRUE(is_rule(lines.back())) << "the last section is closed by the end of the text";
    // The Hut heading at 16 has already been checked, so the search starts after it. Reading
    // character 0 of a blank line is allowed: a std::string gives its terminator there, which is
    // not '#'.
    for (std::size_t i = 17; i < lines.size(); ++i) {
        if (lines[i][0] == '#') {
            EXPECT_TRUE(lines[i - 1].empty()) << "each section follows a blank line: " << i;
        }
    }
}

TEST(TableShape, RulesColumnsPrioritiesAndMessages) {
    std::vector<std::string> four_column;
    std::size_t ending_after_message = 0;
    std::map<int, int> priorities;
    std::size_t longest_message = 0;
    for (const std::string& line : lines_of(data_actions_txt, data_actions_txt_len)) {
        if (!is_rule(line)) {
            continue;
        }
        const auto columns = columns_of(line);
        // Four columns mean that the line stops at the message with no bar after it; five with an
        // empty last one mean that a bar follows the message and nothing else does.
        ASSERT_TRUE(columns.size() == 4 || columns.size() == 5) << line;
        if (columns.size() == 4) {
            // These exceptions are kept by their first two columns, so a failure shows which rules
            // they are.
            four_column.push_back(columns[0] + "|" + columns[1]);
        } else if (columns[4].empty()) {
            ++ending_after_message;
        }
        // A priority seen for the first time starts at zero in the map, so each entry ends up as
        // the number of rules that use it.
        ++priorities[std::stoi(columns[2])];
        longest_message = std::max(longest_message, columns[3].size());
    }
    EXPECT_EQ(four_column, (std::vector<std::string>{"WALKTHROUGH|ENABLED(ASKED_FOR_WALKTHROUGH)",
                                                     "LOOK LADDER|IN(NW_RESERVOIR)"}));
    // Taking these 166 and the two four-column rules from 248 leaves 80 rules with something in
    // the fifth column.
    EXPECT_EQ(ending_after_message, 166u);
    // The counts add up to the 248 rules, so adding a rule means changing one entry here as well
    // as the totals in the layout test.
    EXPECT_EQ(priorities, (std::map<int, int>{{1, 15},
                                              {2, 75},
                                              {3, 2},
                                              {5, 40},
                                              {10, 39},
                                              {11, 1},
                                              {15, 2},
                                              {20, 14},
                                              {30, 3},
                                              {50, 18},
                                              {75, 4},
                                              {100, 23},
                                              {200, 4},
                                              {1000, 8}}));
    // This is an upper limit, so shortening the longest message does not fail the test.
    EXPECT_LE(longest_message, 505u);
}

}  // namespace
