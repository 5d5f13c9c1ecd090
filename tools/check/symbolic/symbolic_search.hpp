// The symbolic search on a SymbolicModel: the whole reachable set room by
// room, breadth-first layers from the start (goal states ending a play),
// the states that can still reach the goal by preimage iteration, the
// layers of the shortest paths into a target, and paths read backwards
// from layers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "search/progress_pace.hpp"
#include "symbolic/symbolic_model.hpp"

struct SymbolicSearchOptions {
    // The search stops after the first layer by which every one of these
    // sets has met a layer (none: it goes on to the last layer).
    std::vector<bdd> targets;
    std::int32_t max_depth = -1;  // -1: none
    // Where progress and BDD sizes go, at most every progress_seconds;
    // none: silent.
    std::ostream* progress = nullptr;
    double progress_seconds = kProgressSeconds;
};

struct SymbolicSearch {
    std::vector<bdd> layers;  // layer d: the states first reached after d commands
    bdd reached = bddfalse;
    std::int32_t goal_depth = -1;             // the first layer holding a goal state
    std::vector<std::int32_t> target_depths;  // per target: the first layer meeting it, or -1
    bool complete = false;                    // every reachable state is in `reached`
    bool out_of_memory = false;               // the node table hit the budget
    std::size_t peak_nodes = 0;
    double seconds = 0.0;
};

SymbolicSearch search_symbolic(const SymbolicModel& model, const SymbolicSearchOptions& options);

// Every state reachable from `from`, room by room: the rooms split into
// the strongly connected components of the graph of where the rules lead,
// searched in topological order, each to its fixpoint before the next. In
// one component the groups of rules are chained: each applied to its own
// fixpoint before the next, the sweep over the groups repeated until
// nothing changes. The sets on the way are far smaller than breadth-first
// layers. Progress, when asked for, goes to `progress` at most every few
// seconds.
struct SymbolicReach {
    bdd reached = bddfalse;  // every reachable state when complete
    StateCount found = 0;    // the states found reachable: all of them when complete
    bool complete = false;   // false: the node table ran out first
    std::size_t peak_nodes = 0;
};
SymbolicReach reach_states(const SymbolicModel& model, const bdd& from, std::ostream* progress);
// The strongly connected components of the model's room graph
// (SymbolicModel::room_moves), as room codes, each sorted, sources first:
// no step of play leads from a component into an earlier one.
std::vector<std::vector<std::uint32_t>> room_components(const SymbolicModel& model);
// The same from the start, none when the node table ran out.
std::optional<bdd> reachable_states(const SymbolicModel& model);
// The same from the states `from`.
std::optional<bdd> reachable_states(const SymbolicModel& model, const bdd& from);

// A model whose windows hold every reachable state, and its reachable set;
// the windows widen until they do or a flag would take more values than the
// model encodes (see SymbolicModel::unavailable). No reached set when the
// model is unavailable or the node table ran out (then `known` counts the
// states found reachable before it did), nor with `like_play` when the goal
// keeps flags play leaves out (SymbolicModel::goal_keeps_flags), which is
// known before any search.
struct SymbolicSetup {
    std::unique_ptr<SymbolicModel> model;  // destroyed after the sets
    std::optional<bdd> reached;
    StateCount known = 0;
    std::size_t peak_nodes = 0;
    double seconds = 0.0;  // to build them
};
SymbolicSetup build_symbolic(Game& game, const std::vector<Move>& moves, const GoalCondition& goal,
                             SymbolicBudget budget, std::ostream* progress = nullptr,
                             bool like_play = false);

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

// The layers of the shortest paths from the start into `target`, within
// `reached` (every reachable state): layer k holds the states k commands
// from the start that lie on a shortest path into the target, so the last
// layer holds every target state as few commands away as any, and
// shortest_path on these layers picks the very path it picks on the
// breadth-first layers. Found by breadth-first layers backwards from the
// target within the reached set, then forwards from the start through them:
// the sets of states at a given distance from the target are far smaller
// than those at a given distance from the start when the story passes
// through parts that leave one another's state alone.
struct ShortestLayers {
    std::vector<bdd> layers;     // empty: the target lies out of reach
    bool out_of_memory = false;  // the node table hit the budget
};
ShortestLayers shortest_layers(const SymbolicModel& model, const bdd& reached, const bdd& target,
                               std::ostream* progress = nullptr);

// A rule of the action table that leads from a state that can reach the
// goal into one that cannot: the dead states it enters, and the states it
// enters them from.
struct SymbolicDeadRule {
    std::int32_t rule;
    StateCount states;
    bdd sources;
};
// In table order.
std::vector<SymbolicDeadRule> dead_rules(const SymbolicModel& model, const bdd& alive,
                                         const bdd& dead);
// A shortest path whose last step is the rule's, into a dead state, read
// from the layers of shortest_layers towards its sources; none when they
// hold none of them.
std::optional<SymbolicPath> path_into_dead(const SymbolicModel& model,
                                           const std::vector<bdd>& layers,
                                           const SymbolicDeadRule& entry, const bdd& dead);

// A count with commas.
std::string count_text(const StateCount& count);
