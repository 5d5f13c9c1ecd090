// The story as boolean functions on a BDD: each part of a state (the room,
// each kept flag, each item's place) is a field of a few bits holding the
// position of its value in a finite domain, and each rule that can win is a
// relation between the fields it reads and the new values of the fields it
// writes, guarded by the engine's choice of the winning rule (priorities,
// the later rule on ties, rules below -1 never winning). Fields a rule does
// not write keep their value, so a rule's relation names only what it
// writes.
//
// A flag's domain is the over-approximation's set of its values when that is
// finite (every value play reaches is in it, so a step out of it starts in
// a state play never reaches, and is left out), else the closure of its
// start value under the rules' effects. Item places and rooms are closed
// under the effects by construction. Two reductions keep the verdicts
// exact and are named in the output: an unbounded flag that no rule or description tests
// leaves the state, and one that no rule lowers keeps all values from 1 up
// as one (they answer every predicate and effect alike).
//
// BuDDy keeps one global node table, so one SymbolicModel exists at a time.
#pragma once

#include <bdd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game.hpp"
#include "model/goal_condition.hpp"
#include "model/resolved_rules.hpp"
#include "moves.hpp"
#include "snapshot.hpp"
#include "symbolic/state_count.hpp"

// One field: its values and where its bits lie. A value of an item is a
// place number (reach.hpp); a value of a flag, the flag's value, or
// kSaturatedAbove's class.
struct SymbolicField {
    std::vector<std::int32_t> values;  // sorted; a value's code is its position
    std::vector<int> bits;             // BDD variables of the present value, low bit first
    std::vector<int> next_bits;        // and of the next value
    bool saturated = false;            // the last value stands for it and all above
    bool windowed = false;             // only the values near the start: see escapes()
};

// A rule that can win some move and change the state.
struct SymbolicRule {
    std::int32_t rule;  // index in the action table
    std::uint32_t move;
    bdd relation;      // over present bits and the next bits of `writes`
    bdd writes;        // the present bits it writes, as a variable set
    std::size_t pair;  // the renaming of its next bits to present ones
    bool ends_game;    // it quits: towards a goal, it leads only into goal states
};

struct SymbolicBudget {
    std::size_t max_bytes = SIZE_MAX;
    // Values on each side of a windowed flag's start (see escapes()).
    std::int32_t flag_window = 16;
};

class SymbolicModel {
  public:
    // Builds the fields and relations for `moves` of `game` from its present
    // state, towards `goal`: the states that meet it end a play, as a game
    // ended by a rule counts only when its last state meets it. Check
    // unavailable() before use. The game is only read, and left as it was.
    SymbolicModel(Game& game, const std::vector<Move>& moves, const GoalCondition& goal,
                  const SymbolicBudget& budget);
    ~SymbolicModel();
    SymbolicModel(const SymbolicModel&) = delete;
    SymbolicModel& operator=(const SymbolicModel&) = delete;

    // Why the story cannot be encoded (a flag counted without bound and
    // tested), or empty.
    const std::string& unavailable() const { return unavailable_; }
    // Whether the node table ran out of the memory budget; every result
    // after that is void.
    static bool out_of_nodes();

    // Whether the goal keeps a flag in the state that play alone tests
    // nowhere: a model towards GoalCondition::never() then has other fields,
    // else the very same ones.
    bool goal_keeps_flags() const { return goal_keeps_flags_; }
    // Turns the model into the one towards GoalCondition::never(), as play
    // goes on past any goal (no goal states, no rule that ends the game), or
    // back; the same fields, so sets carry over. Only for a model whose goal
    // keeps no flags.
    void play_past_goal(bool past);

    const bdd& start() const { return start_; }
    const bdd& goal() const { return goal_; }
    const std::vector<SymbolicRule>& rules() const { return rules_; }
    // The states from which a rule takes a flag counted up and down without
    // a bound out of its window of values. The results are exact when no
    // reached state is one; else the model is built again, its windows
    // wider (see build_symbolic).
    const bdd& escapes() const { return escapes_; }

    // The states one command leads to from `states` (none from goal states,
    // which end a play), through one rule or all of them.
    bdd image(const bdd& states) const;
    bdd image(const bdd& states, const SymbolicRule& rule) const;
    // The rules' relations joined per write set.
    std::size_t groups() const { return group_relations_.size(); }
    bdd group_image(const bdd& states, std::size_t group) const;
    // The groups in the order chaining applies them: the reverse of the
    // order of the rules that first make them, so the general rules early in
    // a table (moving about, above all) come last. Measured on the shipped
    // story when chaining ran over all states at once: 5 s, against 14 s in
    // the rules' order and 15 s with the groups writing the lowest bits
    // first; over one room's set at a time (symbolic_search), the two
    // orders differ by less than the noise of this shared machine.
    const std::vector<std::size_t>& chaining_order() const { return chaining_order_; }
    bdd group_preimage(const bdd& states, std::size_t group) const;
    // What the groups can do in each room, by the room's code: the groups
    // whose relation holds in some state there, and the rooms other than it
    // that one of them can lead to. Every step of play is an edge of this
    // graph, so its strongly connected components, taken in topological
    // order, can be searched one after another.
    struct RoomMoves {
        std::vector<std::size_t> groups;      // in chaining order
        std::vector<std::uint32_t> leads_to;  // sorted
    };
    std::vector<RoomMoves> room_moves() const;
    // The states whose room has this code.
    bdd room_is(std::uint32_t code) const { return field_is(room_field(), code, false); }
    // The states from which one command leads into `states`.
    bdd preimage(const bdd& states) const;
    bdd preimage(const bdd& states, const SymbolicRule& rule) const;

    // Per rule of the action table: whether it wins some move in some state
    // of `states`, whether or not it changes anything there.
    std::vector<bool> rules_winning_in(const bdd& states, std::size_t rules) const;

    // What the verdicts over play (symbolic_verdicts.hpp) ask of a state
    // midway through a rule: the states in which a predicate holds, as the
    // engine tests it; those in which the rule wins some move; the states an
    // effect that moves the player or an item leads to from `states` (other
    // effects leave them as they are); and those in which a flag is above 0
    // once `changes` have run on it, in order (its value midway may lie
    // outside its values, which hold what a whole rule leaves).
    bdd holds(const Game& game, const Predicate& predicate) const;
    bdd wins(std::int32_t rule) const;
    bdd after_place_effect(const bdd& states, const ResolvedEffect& effect) const;
    bdd flag_set_after(std::size_t flag, const std::vector<EffectType>& changes) const;

    // The exact number of states in a set over the present bits.
    StateCount count(const bdd& states) const;
    // One state of a non-empty set, as field codes.
    std::vector<std::uint32_t> pick(const bdd& states) const;
    // Every state of the set, as field codes, up to `limit` of them.
    std::vector<std::vector<std::uint32_t>> enumerate(const bdd& states, std::size_t limit) const;
    // The set holding just the state of these codes.
    bdd state(const std::vector<std::uint32_t>& codes) const;

    // Fields: the room first, then the kept flags, then the items (their
    // bits lie in another order: see place_bits).
    const std::vector<SymbolicField>& fields() const { return fields_; }
    std::size_t room_field() const { return 0; }
    // The field of a flag, or none when the flag left the state.
    std::optional<std::size_t> flag_field(std::size_t flag) const { return flag_fields_[flag]; }
    std::size_t item_field(std::size_t item) const { return item_fields_[item]; }
    // The codes of a snapshot's state; none when it lies outside the domains.
    std::optional<std::vector<std::uint32_t>> codes_of(const Snapshot& snapshot) const;

    // The reductions made, as sentences for the output (empty: none).
    const std::vector<std::string>& reductions() const { return reductions_; }
    std::size_t present_bits() const { return present_vars_.size(); }
    std::size_t peak_nodes() const;
    std::size_t node_bytes() const;

  private:
    void choose_domains(Game& game, const std::vector<Move>& moves, const GoalCondition& goal,
                        const SymbolicBudget& budget);
    void place_bits();
    void note_levels();
    void build_relations(const Game& game, const std::vector<ResolvedRule>& resolved,
                         const std::vector<Move>& moves);
    void join_groups();
    bdd field_is(std::size_t field, std::uint32_t code, bool next) const;
    bdd field_value_is(std::size_t field, std::int32_t value, bool next) const;
    bdd predicate(const Game& game, const Predicate& p) const;
    bdd rule_guard(const Game& game, std::int32_t rule) const;
    std::optional<SymbolicRule> rule_relation(const ResolvedRule& resolved, std::int32_t rule,
                                              std::uint32_t move, const bdd& wins);

    std::vector<SymbolicField> fields_;
    std::vector<std::optional<std::size_t>> flag_fields_;
    std::vector<std::size_t> item_fields_;
    std::vector<int> present_vars_;  // sorted
    std::vector<int> level_of_var_;
    bdd present_set_;
    bdd start_;
    bdd goal_;
    bdd escapes_ = bddfalse;
    std::vector<SymbolicRule> rules_;
    std::vector<std::pair<std::int32_t, bdd>> winners_;  // each rule's guard as the winner
    // The rules' relations joined per write set: what whole images use.
    std::vector<bdd> group_relations_;
    std::vector<std::size_t> chaining_order_;
    std::vector<bddPair*> pairs_;       // next to present, per distinct write set
    std::vector<bddPair*> back_pairs_;  // present to next, likewise
    std::vector<bdd> pair_writes_;
    std::vector<bdd> next_writes_;
    std::vector<bool> pair_writes_room_;
    std::vector<std::string> reductions_;
    std::string unavailable_;
    bool goal_keeps_flags_ = false;
    // While play goes past the goal: the goal and the rules towards it.
    bool past_goal_ = false;
    bdd towards_goal_ = bddfalse;
    std::vector<SymbolicRule> goal_rules_;
};

// The command count and rule of each step of a path, for witnesses.
struct SymbolicStep {
    std::uint32_t move;
    std::int32_t rule;
};
