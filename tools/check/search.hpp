// Breadth-first search over game states with the moves as edges, to the goal
// room. A move whose rule only drops carried items is not followed when one
// command takes them straight back (the put-down is reversible), unless
// follow_all_drops; such drops are followed later from every state that
// cannot reach the goal otherwise, so that claim stays certain.
#pragma once

#include <cstdint>
#include <vector>

#include "game.hpp"
#include "moves.hpp"
#include "state_store.hpp"

struct SearchOptions {
    std::int32_t goal_room = 0;
    std::size_t budget = 1000000;  // most states to store
    bool stop_at_goal = true;      // else explore every reachable state
    bool follow_all_drops = false;
};

struct Edge {
    std::uint32_t from;
    std::uint32_t to;
    std::uint32_t move;
    std::int32_t rule;  // the rule that won the move in `from`
};

struct SearchResult {
    explicit SearchResult(std::size_t key_size) : states(key_size) {}

    StateStore states;  // state 0 is the start
    std::vector<std::uint32_t> parent;
    std::vector<std::uint32_t> parent_move;
    std::vector<std::uint32_t> depth;
    std::vector<bool> goal;
    std::vector<Edge> edges;
    std::int64_t first_goal = -1;  // the goal state found first, if any
    // Whether the first goal came from the breadth-first order alone, so its
    // path is shortest among plans without reversible put-downs.
    bool first_goal_shortest = false;
    bool budget_hit = false;
    std::size_t pruned_drops = 0;    // drop moves not followed, in the end
    std::size_t followed_later = 0;  // drop moves followed to settle dead states
    double seconds = 0.0;
};

SearchResult search(Game& game, const std::vector<Move>& moves, const SearchOptions& options);

// The commands leading from the start to `state`.
std::vector<std::string> path_to(const SearchResult& result, const std::vector<Move>& moves,
                                 std::uint32_t state);

// Per state: whether the goal is reachable from it along the edges found.
std::vector<bool> can_reach_goal(const SearchResult& result);
