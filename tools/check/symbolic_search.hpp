// The symbolic search on a SymbolicModel: breadth-first image iteration
// from the start to the whole reachable set (layer by layer, goal states
// ending a play), the states that can still reach the goal by preimage
// iteration, and paths read backwards from the layers.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "progress_pace.hpp"
#include "symbolic_model.hpp"

struct SymbolicSearchOptions {
    bool stop_at_goal = false;
    std::int32_t max_depth = -1;  // -1: none
    // Where progress and BDD sizes go, at most every progress_seconds;
    // none: silent.
    std::ostream* progress = nullptr;
    double progress_seconds = kProgressSeconds;
};

struct SymbolicSearch {
    std::vector<bdd> layers;  // layer d: the states first reached after d commands
    bdd reached = bddfalse;
    std::int32_t goal_depth = -1;  // the first layer holding a goal state
    bool complete = false;         // every reachable state is in `reached`
    bool out_of_memory = false;    // the node table hit the budget
    std::size_t peak_nodes = 0;
    double seconds = 0.0;
};

SymbolicSearch search_symbolic(const SymbolicModel& model, const SymbolicSearchOptions& options);

// Every state reachable from the start, by chaining: each group of rules is
// applied to its own fixpoint before the next, and the sweep over the
// groups repeats until nothing changes. Far
// smaller sets on the way than breadth-first layers; none when the node
// table ran out.
std::optional<bdd> reachable_states(const SymbolicModel& model);

// The reached states from which the goal can still be reached, likewise by
// chaining backwards; none when the node table ran out.
std::optional<bdd> alive_states(const SymbolicModel& model, const bdd& reached);

// The steps of a shortest path from the start into `target` (which must meet
// some layer), and the state it ends in.
struct SymbolicPath {
    std::vector<SymbolicStep> steps;
    std::vector<std::uint32_t> end;
};
std::optional<SymbolicPath> shortest_path(const SymbolicModel& model,
                                          const std::vector<bdd>& layers, const bdd& target);

// Per rule of the action table that leads from a state that can reach the
// goal into one that cannot: the dead states it enters, and a shortest path
// whose last step is it.
struct SymbolicDeadEntry {
    std::int32_t rule;
    StateCount states;
    SymbolicPath path;
};
std::vector<SymbolicDeadEntry> dead_entries(const SymbolicModel& model,
                                            const std::vector<bdd>& layers, const bdd& alive,
                                            const bdd& dead);

// The rules of the action table that lead from a state that can reach the
// goal into one that cannot, in table order.
std::vector<std::int32_t> entering_rules(const SymbolicModel& model, const bdd& alive,
                                         const bdd& dead);

// A 128-bit count with commas.
std::string count_text(StateCount count);
