// greenhold-play's command-line arguments.
#pragma once

#include <optional>
#include <string>

struct Options {
    std::optional<std::string> tables;  // the folder of the six tables; none: the built-in story
    bool quiet = false;
    bool warn = true;  // tell the player when the story can no longer be won
};

// Parses the arguments; returns an exit status when the program should stop
// (0 after --help or --version, 2 after a usage error, said on standard
// error).
std::optional<int> parse_options(int argc, char** argv, Options& options);
