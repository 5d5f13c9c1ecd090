// Random play: seeded sequences of commands from the start, each chosen
// among the moves that do not end the game; play starts over on reaching
// the goal room or after a set number of commands. It notes which rules won,
// which moves were typed, which rules' predicates held when typed, and how
// many distinct states came up.
#pragma once

#include <cstdint>
#include <vector>

#include "game.hpp"
#include "model/goal_condition.hpp"
#include "model/state_codec.hpp"
#include "moves.hpp"

// Commands after which a play that has not reached the goal starts over.
constexpr std::int64_t kCommandsPerPlay = 1000;

struct ExploreOptions {
    std::int64_t commands = 0;
    std::uint32_t seed = 1;
    GoalCondition goal;
    std::size_t max_states = 1000000;  // distinct states to keep count of
    std::size_t max_bytes = SIZE_MAX;
};

struct ExploreResult {
    std::int64_t commands = 0;
    std::int64_t goals = 0;     // plays that reached the goal room
    std::int64_t restarts = 0;  // plays cut off after kCommandsPerPlay
    std::size_t distinct_states = 0;
    bool states_capped = false;    // more distinct states came up than counted
    std::vector<bool> rule_won;    // by rule index
    std::vector<bool> rule_typed;  // a command its words match was typed
    std::vector<bool> rule_held;   // and its predicates all held then
    double seconds = 0.0;
};

// The same seed gives the same play on every run. Restores the start state
// at the end.
ExploreResult explore(Game& game, const std::vector<Move>& moves, const StateCodec& codec,
                      const ExploreOptions& options);
