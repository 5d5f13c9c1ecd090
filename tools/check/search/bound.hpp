// The fewest commands any solution needs, proved without finding one: the
// over-approximation of reachable values, then searches of abstractions that
// forget where items lie. An abstraction keeps the room, every flag and the
// exact place of one item, and of every other item only whether it is
// carried, nowhere or lying somewhere; a move is played for each placement
// that matters. Every play of the game maps onto a play of the abstraction
// of the same length or shorter, so the abstraction's shortest distance to
// the goal room is a lower bound, and the largest such bound is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game.hpp"
#include "model/goal_condition.hpp"
#include "model/reach.hpp"
#include "moves.hpp"

struct BoundOptions {
    GoalCondition goal;
    std::size_t max_states = 1000000;  // per abstraction
    std::size_t max_bytes = SIZE_MAX;
    unsigned jobs = 1;
};

struct LowerBound {
    std::int32_t commands = 0;  // no solution has fewer
    bool unreachable = false;   // an abstraction proved the goal unreachable
    std::string source;         // what gave the bound, for the report
    std::size_t states = 0;     // states the abstractions stored
    double seconds = 0.0;
};

LowerBound solution_lower_bound(const TableTexts& texts, Game& game, const std::vector<Move>& moves,
                                const ReachableValues& reach, const BoundOptions& options);
