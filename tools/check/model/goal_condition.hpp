// The goal of the analyses: a condition in the table language, predicates
// joined by " & " that must all hold ("ENABLED(BELL_FIXED)",
// "HAS_ITEM(KEY) & IN(GATE)"); a goal room is the condition IN(room). Read
// with the engine's own predicate parser, each name checked against its
// table, and tested on the search's state keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game.hpp"
#include "model/reach.hpp"

class StateCodec;
struct Options;

class GoalCondition {
  public:
    // One predicate with its name resolved to a record index.
    struct Check {
        PredicateType type;
        std::int32_t index;  // of the room, flag or item; -1 for "*"
        Predicate written;
    };

    GoalCondition() = default;
    static GoalCondition room(const Game& game, std::int32_t room);
    // The goal no state meets: play goes on until a rule ends the game.
    static GoalCondition never();
    // Parses `text`; nothing, with the reason (and what may have been meant)
    // in `error`, when a keyword is not a predicate or a name names nothing.
    static std::optional<GoalCondition> parse(const Game& game, std::string_view text,
                                              std::string& error);

    // Whether the state of `key` meets the goal. An item the codec keeps
    // blind, lying in some room, may be here or not: both of ITEM_HERE and
    // ITEM_NOT_HERE count as met, so that a bound over the abstraction stays
    // a bound.
    bool reached(const StateCodec& codec, const std::uint64_t* key) const;
    // Whether the game's present state meets the goal, as the engine
    // evaluates each predicate.
    bool reached(Game& game) const;
    // Whether every predicate may hold, as far as the reachable values tell.
    bool may_be_met(const ReachableValues& values) const;
    // What keeps the goal from ever being met, as the reachable values tell:
    // each predicate that never holds and why; empty when each may.
    std::string never_met_because(const Game& game, const ReachableValues& values) const;

    // The room, when the goal is that room alone.
    std::optional<std::int32_t> only_room() const;
    const std::string& text() const { return text_; }
    const std::vector<Check>& checks() const { return checks_; }

  private:
    std::vector<Check> checks_;
    std::string text_;
};

// The goal the options ask for: --goal's condition, --goal-room's room, or
// the last room of the room table. Nothing, with the reason in `error`,
// when the condition or the room names nothing.
std::optional<GoalCondition> chosen_goal(const Game& game, const Options& options,
                                         std::string& error);
