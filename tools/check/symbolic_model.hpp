// The story as boolean functions on a BDD: each part of a state (the room,
// each kept flag, each item's place) is a field of a few bits holding the
// position of its value in a finite domain, and each rule that can win is a
// relation between the fields it reads and the new values of the fields it
// writes, guarded by the engine's choice of the winning rule (priorities,
// the later rule on ties, rules below -1 never winning). Fields a rule does
// not write keep their value, so a rule's relation names only what it
// writes.
//
// Domains are closed under the rules' effects by construction, so every
// successor of an encoded state is encoded. Two reductions keep the
// verdicts exact and are named in the output: a flag that no rule tests
// leaves the state, and a flag that no rule lowers keeps all values above 1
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
#include "moves.hpp"
#include "snapshot.hpp"

// An exact count of states.
__extension__ typedef unsigned __int128 StateCount;

// One field: its values and where its bits lie. A value of an item is a
// place number (reach.hpp); a value of a flag, the flag's value, or
// kSaturatedAbove's class.
struct SymbolicField {
    std::vector<std::int32_t> values;  // sorted; a value's code is its position
    std::vector<int> bits;             // BDD variables of the present value, low bit first
    std::vector<int> next_bits;        // and of the next value
    bool saturated = false;            // the last value stands for it and all above
};

// A rule that can win some move and change the state.
struct SymbolicRule {
    std::int32_t rule;  // index in the action table
    std::uint32_t move;
    bdd relation;      // over present bits and the next bits of `writes`
    bdd writes;        // the present bits it writes, as a variable set
    std::size_t pair;  // the renaming of its next bits to present ones
};

struct SymbolicBudget {
    std::size_t max_bytes = SIZE_MAX;
};

class SymbolicModel {
  public:
    // Builds the fields and relations for `moves` of `game` from its present
    // state, towards `goal_room`. Check unavailable() before use.
    SymbolicModel(const Game& game, const std::vector<Move>& moves, std::int32_t goal_room,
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

    const bdd& start() const { return start_; }
    const bdd& goal() const { return goal_; }
    const std::vector<SymbolicRule>& rules() const { return rules_; }

    // The states one command leads to from `states` (none from goal states,
    // which end a play), through one rule or all of them.
    bdd image(const bdd& states) const;
    bdd image(const bdd& states, const SymbolicRule& rule) const;
    // The states from which one command leads into `states`.
    bdd preimage(const bdd& states) const;
    bdd preimage(const bdd& states, const SymbolicRule& rule) const;

    // The exact number of states in a set over the present bits.
    StateCount count(const bdd& states) const;
    // One state of a non-empty set, as field codes.
    std::vector<std::uint32_t> pick(const bdd& states) const;
    // Every state of the set, as field codes, up to `limit` of them.
    std::vector<std::vector<std::uint32_t>> enumerate(const bdd& states, std::size_t limit) const;
    // The set holding just the state of these codes.
    bdd state(const std::vector<std::uint32_t>& codes) const;

    // Fields: the room first, then the kept flags, then the items.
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
    void choose_domains(const Game& game);
    void place_bits();
    void build_relations(const Game& game, const std::vector<Move>& moves, std::int32_t goal_room);
    bdd field_is(std::size_t field, std::uint32_t code, bool next) const;
    bdd field_value_is(std::size_t field, std::int32_t value, bool next) const;
    bdd predicate(const Game& game, const Predicate& p) const;
    bdd rule_guard(const Game& game, std::int32_t rule) const;
    std::optional<SymbolicRule> rule_relation(const Game& game, std::int32_t rule,
                                              std::uint32_t move, const bdd& wins,
                                              std::int32_t goal_room);

    std::vector<SymbolicField> fields_;
    std::vector<std::optional<std::size_t>> flag_fields_;
    std::vector<std::size_t> item_fields_;
    std::vector<int> present_vars_;  // sorted
    std::vector<int> level_of_var_;
    bdd present_set_;
    bdd start_;
    bdd goal_;
    std::vector<SymbolicRule> rules_;
    std::vector<bddPair*> pairs_;       // next to present, per distinct write set
    std::vector<bddPair*> back_pairs_;  // present to next, likewise
    std::vector<bdd> pair_writes_;
    std::vector<bdd> next_writes_;
    std::vector<std::string> reductions_;
    std::string unavailable_;
};

// The command count and rule of each step of a path, for witnesses.
struct SymbolicStep {
    std::uint32_t move;
    std::int32_t rule;
};
