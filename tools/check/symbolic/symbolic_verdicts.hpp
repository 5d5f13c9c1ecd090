// What play can ever do, found exactly over every state play can reach: which
// rules ever win a command, which room descriptions are ever shown, which
// rooms are ever entered, with the reason for each that never is. Play here
// is the game's own: it goes on past any goal and ends only by a rule that
// ends the game. The lint reports these in place of what it can tell from
// the tables alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game.hpp"
#include "moves.hpp"
#include "symbolic/symbolic_model.hpp"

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

// Searches every state play can reach from the game's present state, within
// `memory` bytes of BDD nodes. The game is only read.
PlayVerdicts play_verdicts(Game& game, const std::vector<Move>& moves, std::size_t memory);
