// Playing the shipped story in tests: a fresh game whose commands are typed
// key by key through the command line, as the player would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "test_game.hpp"
#include "walkthrough.hpp"

class StoryGame {
  public:
    StoryGame() : game(make_game(builtin_tables())) { reports.take(); }

    // Types each command and presses Enter; returns the log lines the
    // commands added, echoes included.
    std::vector<std::string> play(const std::vector<std::string>& commands) {
        const std::size_t before = game->log->lines.size();
        for (const std::string& command : commands) {
            for (char c : command) {
                handleKeyPress(*game->input, static_cast<unsigned char>(c));
            }
            handleKeyPress(*game->input, KEY_ENTER);
        }
        return log_since(*game, before);
    }

    // The answer to one command, without its echo.
    std::vector<std::string> answer(const std::string& command) {
        std::vector<std::string> lines = play({command});
        lines.erase(lines.begin());
        return lines;
    }

    int flag(std::string_view name) { return flag_value(*game->flags, name, game->reporting); }
    std::string room() const { return game->current_room->name; }

    CapturedReports reports;
    std::unique_ptr<Game> game;
};

// The second WALKTHROUGH reply, cut at ", ": the story's own solution.
inline std::vector<std::string> solution_in_the_story() {
    StoryGame story;
    story.play({"WALKTHROUGH"});
    std::string solution;
    for (const std::string& line : story.answer("WALKTHROUGH")) {
        solution += solution.empty() ? line : " " + line;
    }
    std::vector<std::string> commands;
    std::size_t start = 0;
    while (start < solution.size()) {
        const std::size_t comma = std::min(solution.find(", ", start), solution.size());
        commands.push_back(solution.substr(start, comma - start));
        start = comma + 2;
    }
    return commands;
}
