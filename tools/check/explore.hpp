// Random play: a seeded sequence of moves from the start, restarting after
// QUIT, noting which rules win and which states are seen.
#pragma once

#include <cstdint>
#include <vector>

#include "game.hpp"
#include "moves.hpp"

struct ExploreResult {
    std::int64_t commands = 0;
    std::int64_t restarts = 0;
    std::size_t distinct_states = 0;  // by room, flag values and item places
    std::vector<bool> rule_won;       // per rule of the action table
    double seconds = 0.0;
};

// Plays `commands` moves chosen by std::mt19937 seeded with `seed`; the same
// seed gives the same play on every run. Restores the start state at the end.
ExploreResult explore(Game& game, const std::vector<Move>& moves, std::int64_t commands,
                      std::uint32_t seed);
