// What play can reach, over-approximated without a search: the rooms the
// player can be in, each flag's possible values and each item's possible
// places, grown command by command until nothing changes. Every state play
// reaches lies within these sets (the sets may hold more), so they prove what
// can never happen, give the fewest commands before the goal room can be
// entered at all, and bound the values the search has to encode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game.hpp"
#include "moves.hpp"

// Where an item can be, as one number: 0 nowhere, 1 carried, 2 + r lying in
// the room of index r.
constexpr std::int32_t kPlaceNowhere = 0;
constexpr std::int32_t kPlaceCarried = 1;
constexpr std::int32_t place_in_room(std::int32_t room) {
    return room + 2;
}

// The possible values of one flag: a sorted list, or every 32-bit value once
// the list would grow past kValueSetLimit (a flag counted up without end).
struct ValueSet {
    bool any = false;
    std::vector<std::int32_t> values;

    bool may_be_positive() const;
    bool operator==(const ValueSet&) const = default;
};
constexpr std::size_t kValueSetLimit = 64;

struct ReachableValues {
    std::vector<bool> rooms;               // by room index
    std::vector<ValueSet> flags;           // by flag index
    std::vector<std::vector<bool>> items;  // by item index, then place number
    std::vector<bool> rule_may_win;        // by rule index
    // The first command count after which the goal room may be entered; -1
    // when it never may. No solution has fewer commands.
    std::int32_t goal_commands = -1;

    bool operator==(const ReachableValues&) const = default;
};

// Items whose room is unknown to the analysis ("blind"): once such an item
// may lie anywhere, it is taken to lie possibly in every room. Bounds on an
// abstraction that forgets where those items lie use this.
using BlindItems = std::vector<bool>;

// Grows the sets from the game's present state to the fixpoint, counting
// commands towards `goal`. Only the rules of `moves` can win a typed
// command, and only they are applied.
class GoalCondition;
ReachableValues over_approximate(Game& game, const std::vector<Move>& moves,
                                 const GoalCondition& goal, const BlindItems& blind = {});
// The same towards the goal room of index `goal_room`.
ReachableValues over_approximate(Game& game, const std::vector<Move>& moves, std::int32_t goal_room,
                                 const BlindItems& blind = {});

// As over_approximate, for play that ends on entering the goal room: no rule
// applies there. A rule that may win in over_approximate's sets but not in
// these can win only once the goal has been reached. For a goal that is not
// a room alone no rule is held back, and the sets are over_approximate's.
ReachableValues over_approximate_before_goal(Game& game, const std::vector<Move>& moves,
                                             const GoalCondition& goal);

// How findings name rules and rooms: `rules[i]` names rule i
// ("actions.txt:40 (OPEN DOOR)"), `rooms[i]` room i ("rooms.txt:3").
struct FindingNames {
    std::vector<std::string> rules;
    std::vector<std::string> rooms;
};

// Why the goal room can never be entered, for a goal the analysis found
// unreachable: what each rule that leads there lacks, traced back through
// the rules that would provide it to the finding it follows from (an effect
// whose name finds nothing), or why no rule leads there. For a goal that
// is not a room alone: each of its predicates that never holds, and why.
std::string unreachable_goal_reason(Game& game, const std::vector<Move>& moves,
                                    const ReachableValues& reach, const GoalCondition& goal,
                                    const FindingNames& names);
