// What the verdicts over every state play can reach found
// (symbolic_verdicts.hpp makes them): which rules ever win a command, which
// room descriptions are ever shown, which rooms are ever entered, with the
// reason for each that never is. Plain data, apart from the BDD library, so
// that the lint, which reports them, is built without it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "symbolic/state_count.hpp"

// Why a rule never wins, a description is never shown or a room never
// entered.
struct NeverReason {
    enum class Kind {
        low_priority,        // a priority below -1
        never_typed,         // no move a player can type reaches it
        never_holds,         // its predicates never hold (together) when it is asked
        outranked,           // whenever they hold, one of `by` holds too and ranks higher
        room_never_entered,  // a description whose room is never entered
        no_goto,             // a room no GOTO names
        goto_never_runs,     // a room whose GOTOs are all in the rules `by`, which never win
    };
    Kind kind = Kind::never_holds;
    std::string predicate;         // never_holds: the one that never holds alone, if one does
    std::vector<std::int32_t> by;  // rules or descriptions, by index
};

struct PlayVerdicts {
    // Why the verdicts could not be found exactly; empty when they were.
    std::string unavailable;
    StateCount states = 0;                // the states play can reach, counted after `reductions`
    std::vector<std::string> reductions;  // the model's exact reductions, as sentences
    double reach_seconds = 0.0;           // the reachable set
    double seconds = 0.0;                 // in all
    std::vector<bool> rule_wins;          // by rule
    std::vector<bool> room_entered;
    std::vector<bool> description_shown;
    // For each rule, description or room that never wins, is never shown or
    // never entered (empty for the others).
    std::vector<NeverReason> rule_reasons;
    std::vector<NeverReason> description_reasons;
    std::vector<NeverReason> room_reasons;

    bool exact() const { return unavailable.empty(); }
};
