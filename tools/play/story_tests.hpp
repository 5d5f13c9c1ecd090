// Tests an author writes: a script in the transcript's own form (a line
// ">COMMAND" for each command, followed by the lines the story answers, the
// opening before the first command) that greenhold-play replays and checks,
// reporting the first difference; and blessing, which writes the answers the
// story gives now as the expected ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tables.hpp"

// A script read from its text: the opening's expected lines, then each
// command with the line it stands on and its expected answer.
struct StoryTestStep {
    std::string command;  // as written after ">"
    int line = 0;         // the script's line of the command; 0 for the opening
    std::vector<std::string> expected;
};
std::vector<StoryTestStep> parse_story_test(std::string_view text);

// The script written back, with `answers` (one list per step) as the
// expected lines.
std::string story_test_text(const std::vector<StoryTestStep>& steps,
                            const std::vector<std::vector<std::string>>& answers);

// Replays the script at `path` on `tables` and checks every answer. Prints
// the first difference (with the script's line) or a line saying all held,
// on standard output. With `bless`, the script is rewritten with the answers
// the story gives now instead. Exit status: 0 when every answer held (or the
// blessing was written), 1 at a difference or a failure, said on standard
// error.
int run_story_test(const TableTexts& tables, const std::string& path, bool bless);
