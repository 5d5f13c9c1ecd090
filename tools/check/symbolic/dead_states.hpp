// The exact set of dead states of a story: the states play can reach from
// the start from which the goal room can no longer be reached, found by the
// symbolic search over the whole state space. Front ends look a game's
// state up in it to warn the player; the text form carries it to those
// that cannot run the search.
//
// The text form, one line each, ends every line with a newline:
//   greenhold-dead-states 1
//   goal <goal room name>
// (or, for a goal that is another condition than a room,
//   goal-condition <the condition, predicates joined by " & ">)
//   flags <flag names in flag-table order, separated by ",">
//   items <item names in item-table order, separated by ",">
//   states <count>
// then one line per dead state, sorted:
//   <room name>|<flag values>|<item places>
// The flag values and item places are separated by "," in table order. A
// flag value is a decimal integer, ">=1" for every value from 1 up (a flag
// only ever raised and tested as set), or "*" for any value (a flag no rule
// tests). An item place is a room name, "carried" or "nowhere". A state is
// dead exactly when one line matches its room, every flag and every item.
// Only the room, the flags and the items count: which rooms were visited
// changes no verdict.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game.hpp"
#include "model/goal_condition.hpp"
#include "snapshot.hpp"
#include "symbolic/symbolic_model.hpp"

struct DeadFlag {
    enum Kind { exactly, at_least, any };
    Kind kind = exactly;
    std::int32_t value = 0;
};

struct DeadState {
    std::int32_t room = 0;
    std::vector<DeadFlag> flags;   // in flag-table order
    std::vector<ItemPlace> items;  // in item-table order
};

struct DeadStates {
    // Why the set could not be found exactly (it is then empty), or empty.
    std::string unavailable;
    std::int32_t goal_room = 0;  // -1 when the goal is another condition
    std::string goal_condition;  // that condition as written, or empty
    StateCount reachable = 0;    // every state play reaches
    std::vector<DeadState> states;
    // The rules that lead from a state that can reach the goal into a dead
    // one, by index in the action table.
    std::vector<std::int32_t> entering_rules;
};

// At most this many dead states are listed; more leave the set unavailable.
constexpr std::size_t kMostDeadStates = 1000000;

// `game` must be in its starting state (as game_create leaves it); it is
// only read. The search stays within about `max_bytes` of BDD nodes.
DeadStates find_dead_states(Game& game, const GoalCondition& goal, std::size_t max_bytes);
// The same towards the goal room of index `goal_room`.
DeadStates find_dead_states(Game& game, std::int32_t goal_room, std::size_t max_bytes);

bool dead_state_matches(const DeadState& dead, const Snapshot& snapshot);

std::string dead_states_text(const Game& game, const DeadStates& dead);
