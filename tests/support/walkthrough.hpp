// The shipped story's walkthrough, from its one source: the checked-in
// tests/play/walkthrough.commands (the story's own solution, which a story
// test holds to the WALKTHROUGH reply, then QUIT). GREENHOLD_WALKTHROUGH
// names the file.
#pragma once

#include <fstream>
#include <string>
#include <vector>

// The commands of the file, one a line; without the final QUIT unless
// `with_quit`.
inline std::vector<std::string> walkthrough_commands(bool with_quit = false) {
    std::ifstream file(GREENHOLD_WALKTHROUGH);
    std::vector<std::string> commands;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty()) {
            commands.push_back(line);
        }
    }
    if (!with_quit && !commands.empty() && commands.back() == "QUIT") {
        commands.pop_back();
    }
    return commands;
}
