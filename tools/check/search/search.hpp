// Breadth-first search over state keys with the moves as edges, to the goal
// room, layer by layer on several threads. Each layer is expanded in batches
// whose new states are numbered exactly as one thread would number them, so
// the output never depends on the number of threads.
//
// A move whose rule only drops carried items is not followed when one
// command takes them straight back (the put-down is reversible), unless
// follow_all_drops; such drops are followed later from every state that
// cannot reach the goal otherwise, so that claim stays certain.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "model/goal_condition.hpp"
#include "search/blocks.hpp"
#include "search/jobs.hpp"
#include "search/progress_pace.hpp"
#include "search/state_store.hpp"
#include "search/transitions.hpp"

// A search tells its progress once it stores this many states.
constexpr std::size_t kStatesForProgress = 10000000;

struct SearchOptions {
    GoalCondition goal;  // the states the search looks for
    std::size_t max_states = 1000000;
    std::size_t max_bytes = SIZE_MAX;
    bool stop_at_goal = true;  // else explore every reachable state
    bool follow_all_drops = false;
    // Where a long search tells how it grows, once it stores progress_from
    // states, at most every progress_seconds; none: silent.
    std::ostream* progress = nullptr;
    std::size_t progress_from = kStatesForProgress;
    double progress_seconds = kProgressSeconds;
};

struct SearchResult {
    explicit SearchResult(std::size_t words) : states(words) {}

    StateStore states;  // state 0 is the start
    Blocks<std::uint32_t> parent;
    Blocks<std::uint16_t> parent_move;
    // The first state of each breadth-first layer: layer d holds the states
    // first reached after d commands (before any put-down followed late).
    std::vector<std::uint32_t> layer_starts;
    std::int64_t first_goal = -1;  // the goal state found first, if any
    // Whether the first goal came from the breadth-first order alone, so its
    // path is shortest among plans without reversible put-downs.
    bool first_goal_shortest = false;
    bool budget_hit = false;         // stopped at the most states allowed
    bool memory_hit = false;         // stopped at the most bytes allowed
    bool analysis_gap = false;       // a state fell outside the analysed sets
    std::size_t pruned_drops = 0;    // drop moves not followed, in the end
    std::size_t followed_later = 0;  // drop moves followed to settle dead states
    // Every state at most this many commands from the start is stored: the
    // layers up to it are complete and no drop was left unfollowed. -1: none.
    std::int32_t complete_depth = -1;
    std::size_t expanded = 0;  // states whose moves were played
    std::size_t peak_bytes = 0;
    double seconds = 0.0;

    bool stopped() const { return budget_hit || memory_hit || analysis_gap; }
    std::size_t bytes() const;
    // The number of commands after which `state` was first reached.
    std::uint32_t depth(std::uint32_t state) const;
};

// `workers` holds one Transitions per thread of `pool`; `start` is the
// first key.
SearchResult search(const MoveModel& model, std::vector<Transitions>& workers, JobPool& pool,
                    const std::uint64_t* start, const SearchOptions& options);

// The commands leading from the start to `state`.
std::vector<std::string> path_to(const SearchResult& result, const std::vector<Move>& moves,
                                 std::uint32_t state);

// Per state: 1 when the goal is reachable from it along the moves between
// stored states: backwards from the goal along the moves reversed, or, when
// those would take more than `max_bytes`, by sweeps over the states until
// one changes nothing.
std::vector<std::uint8_t> can_reach_goal(const SearchResult& result, const MoveModel& model,
                                         std::vector<Transitions>& workers, JobPool& pool,
                                         const GoalCondition& goal, std::size_t max_bytes);

// A move from a state that can reach the goal into one that cannot.
struct DeadEndEntry {
    std::int32_t rule;
    std::uint32_t from;
    std::uint32_t move;
};
// The first such move of each rule, in state order.
std::vector<DeadEndEntry> dead_end_entries(const SearchResult& result, const MoveModel& model,
                                           std::vector<Transitions>& workers, JobPool& pool,
                                           const std::vector<std::uint8_t>& alive,
                                           const GoalCondition& goal);
