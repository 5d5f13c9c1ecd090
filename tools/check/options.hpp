// The command line of greenhold-check: what to check and which analyses to
// run, within which budgets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Options {
    std::optional<std::string> tables;  // none: the built-in story
    bool strict = false;
    std::optional<std::int64_t> explore;  // random commands to play
    std::uint32_t seed = 1;
    bool solve = false;
    bool dead_ends = false;
    bool all_drops = false;
    std::optional<std::string> dead_states;  // the file the dead states go to
    std::string goal_room;  // empty: the last room of the room table
    std::size_t budget = 1000000;
    std::size_t memory = 0;  // bytes every analysis stays within
    unsigned jobs = 1;
};

// Reads the arguments into `options`; returns an exit status when the
// program should stop at once (after --help, --version or a usage error).
std::optional<int> parse_options(int argc, char** argv, Options& options);

// A quarter of the machine's memory: the default of --memory.
std::size_t default_memory();
