// The command line of greenhold-check: what to check and which analyses to
// run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Options {
    std::string tables;  // empty: the built-in story
    bool strict = false;
    std::optional<std::int64_t> explore;  // random commands to play
    std::uint32_t seed = 1;
    bool solve = false;
    bool dead_ends = false;
    bool all_drops = false;
    std::string goal_room;  // empty: the last room of the room table
    std::size_t budget = 1000000;
};

// Reads the arguments into `options`; returns an exit status when the
// program should stop at once (after --help, --version or a usage error).
std::optional<int> parse_options(int argc, char** argv, Options& options);
