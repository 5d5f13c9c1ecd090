// Building the fields, the start and goal sets and the rules' relations on
// BuDDy, and the set operations the symbolic search is made of.
#include "symbolic/symbolic_model.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>

#include "language.hpp"
#include "model/reach.hpp"
#include "model/state_codec.hpp"
#include "util.hpp"

namespace {

// Most values a flag's domain holds before it counts as unbounded.
constexpr std::size_t kMostFlagValues = 4096;
// What the process holds per node of BuDDy's table at its peak, the
// operation caches and the table's growth included: measured 65 bytes on
// two chained copies of the shipped story stopped at 1.5 GB (48 let the
// process grow to 2.1 GB).
constexpr std::size_t kBytesPerNode = 64;
// The table starts at 262144 nodes, or at the budget's limit when that is smaller, and grows from
// there.
constexpr int kFirstNodes = 1 << 18;

// The first error BuDDy reported since `start_buddy`, or 0. It is global because BuDDy calls its
// error hook with nothing but the code.
int g_error = 0;

// With this hook in place a failed operation returns instead of ending the process. Its result
// means nothing, so callers must ask `out_of_nodes` before they rely on a set.
void note_error(int code) {
    if (g_error == 0) {
        g_error = code;
    }
}
// BuDDy's own handler prints a line at garbage collections; an empty one keeps the output quiet.
void quiet_gbc(int, bddGbcStat*) {}
void quiet_resize(int, int) {}

// The fewest bits that number `values` values: 5 values take 3 bits, 2 take 1, and a single value
// takes none, so a field that never changes costs no variables.
std::size_t bits_for(std::size_t values) {
    std::size_t bits = 0;
    while ((std::size_t{1} << bits) < values) {
        ++bits;
    }
    return bits;
}

// The code of a value is its position in the list, which must be sorted for the binary search. In
// {0, 2, 5} the value 5 has code 2, and 3 gives -1.
std::int32_t code_position(const std::vector<std::int32_t>& values, std::int32_t value) {
    const auto at = std::lower_bound(values.begin(), values.end(), value);
    return at != values.end() && *at == value ? static_cast<std::int32_t>(at - values.begin()) : -1;
}

// A flag value after one effect, with values above 1 kept as 1 when
// saturated.
std::int32_t flag_after(EffectType type, std::int32_t value, bool saturated) {
    std::int32_t after = value;
    switch (type) {
        case EFFECT_INCREMENT:
            after = saturating_increment(value);
            break;
        case EFFECT_DECREMENT:
            after = saturating_decrement(value);
            break;
        case EFFECT_ENABLE:
            after = 1;
            break;
        case EFFECT_DISABLE:
            after = 0;
            break;
        default:
            break;
    }
    // Only the upper side is capped: 0 and negative values stay distinct, since they still decide
    // how many increments it takes to become positive.
    return saturated ? std::min(after, 1) : after;
}

bool changes_flag(EffectType type) {
    return effect_writes(type).has(StatePart::flag);
}

// A rule's effects on one flag, in order.
using FlagEffects = std::vector<EffectType>;

// The cap is applied after every effect, not just at the end. A saturated 1 under increment,
// disable, increment goes 1, 0, 1.
std::int32_t apply_all(const FlagEffects& effects, std::int32_t value, bool saturated) {
    for (const EffectType type : effects) {
        value = flag_after(type, value, saturated);
    }
    return value;
}

// The values a flag takes from `start` under the rules' effects, or none
// past kMostFlagValues; values outside [low, high] are left out.
std::optional<std::vector<std::int32_t>> flag_closure(
    std::int32_t start, const std::vector<FlagEffects>& rules, bool saturated,
    std::int32_t low = std::numeric_limits<std::int32_t>::min(),
    std::int32_t high = std::numeric_limits<std::int32_t>::max()) {
    // The start value is taken in without a test against [low, high]; only values reached from it
    // are tested.
    std::vector<std::int32_t> values{saturated ? std::min(start, 1) : start};
    std::vector<std::int32_t> todo = values;
    while (!todo.empty()) {
        const std::int32_t value = todo.back();
        todo.pop_back();
        for (const FlagEffects& effects : rules) {
            const std::int32_t after = apply_all(effects, value, saturated);
            if (after < low || after > high) {
                continue;
            }
            // Inserting at the lower bound keeps the list sorted and free of duplicates, as
            // `code_position` requires.
            const auto at = std::lower_bound(values.begin(), values.end(), after);
            if (at == values.end() || *at != after) {
                values.insert(at, after);
                todo.push_back(after);
                if (values.size() > kMostFlagValues) {
                    return std::nullopt;
                }
            }
        }
    }
    return values;
}

// Where an item ends up after a rule: unchanged, a fixed place, or lying in
// the room the player was in before the rule.
struct ItemOutcome {
    bool written = false;
    // When set, the place depends on the state and `place` is not used.
    bool in_first_room = false;
    std::int32_t place = 0;
};

// What a rule does, worked out from its effects in order.
struct RuleEffects {
    std::optional<std::int32_t> room;  // the room it leaves the player in
    std::map<std::size_t, FlagEffects> flags;
    std::map<std::size_t, ItemOutcome> items;
    bool quits = false;
};

// Folds the effects into one net outcome per room, flag and item. For the room and for items the
// last effect wins; for flags the whole sequence is kept, because its result depends on the value
// it starts from.
RuleEffects rule_effects(const ResolvedRule& rule) {
    RuleEffects out;
    out.quits = rule.quits;
    for (const ResolvedEffect& e : rule.effects) {
        // An effect that names no known record changes nothing.
        if (e.index == kNoRecord) {
            continue;
        }
        const auto index = static_cast<std::size_t>(e.index);
        if (e.type == EFFECT_GOTO) {
            out.room = e.index;
        } else if (changes_flag(e.type)) {
            out.flags[index].push_back(e.type);
        } else if (e.type == EFFECT_TAKE) {
            out.items[index] = {true, false, kPlaceCarried};
        } else if (e.type == EFFECT_DESTROY) {
            out.items[index] = {true, false, kPlaceNowhere};
        } else if (e.type == EFFECT_DROP) {
            // `out.room` holds the room entered so far, so order matters: GOTO 3 then DROP leaves
            // the item in room 3, while DROP then GOTO 3 leaves it in the room the player came
            // from.
            out.items[index] = out.room ? ItemOutcome{true, false, place_in_room(*out.room)}
                                        : ItemOutcome{true, true, 0};
        }
    }
    return out;
}

// The BuDDy node table and its hooks, set up once per model.
void start_buddy(const SymbolicBudget& budget, int variables) {
    // BuDDy has one table per process, so starting a model ends any earlier one, and BDDs that
    // belong to the earlier one must no longer be used.
    if (bdd_isrunning() != 0) {
        bdd_done();
    }
    g_error = 0;
    // A budget of 1,500,000,000 bytes allows 23,437,500 nodes. The floor of 1024 keeps a tiny
    // budget from asking for an empty table.
    const std::size_t most = std::max<std::size_t>(budget.max_bytes / kBytesPerNode, 1024);
    // The cap of 2^30 keeps the count within an int.
    const int limit = static_cast<int>(std::min<std::size_t>(most, 1 << 30));
    // `bdd_init` installs BuDDy's default handlers, so the hooks have to be set after it.
    bdd_init(std::min(kFirstNodes, limit), 1 << 16);
    bdd_error_hook(note_error);
    bdd_gbc_hook(quiet_gbc);
    bdd_resize_hook(quiet_resize);
    // One operation cache entry per 8 nodes, so that the caches grow along with the table.
    bdd_setcacheratio(8);
    bdd_setmaxincrease(1 << 22);
    // Past this number of nodes BuDDy reports an error through `note_error` instead of growing
    // further.
    bdd_setmaxnodenum(limit);
    // BuDDy refuses a variable count below 1, which a model whose fields all have a single value
    // would otherwise ask for.
    bdd_setvarnum(std::max(variables, 2));
}

}  // namespace

// True after any BuDDy error, and it stays true until the next model starts the table again.
bool SymbolicModel::out_of_nodes() {
    return g_error != 0;
}

// The steps build on each other: the domains fix the number of variables, the table must exist
// before bits are placed, and the goal must be ready before the relations, as rules that end the
// game are tied to it.
SymbolicModel::SymbolicModel(Game& game, const std::vector<Move>& moves, const GoalCondition& goal,
                             const SymbolicBudget& budget)
    : flag_fields_(static_cast<std::size_t>(game.flags->count)),
      item_fields_(static_cast<std::size_t>(game.items->count), 0) {
    choose_domains(game, moves, goal, budget);
    // BuDDy has not been started at this point; the destructor makes the same test and leaves the
    // table alone.
    if (!unavailable_.empty()) {
        return;
    }
    std::size_t variables = 0;
    for (const SymbolicField& field : fields_) {
        // Each bit exists twice, once for the state before a step and once for the state after it.
        // A field of 5 values takes 6 variables.
        variables += 2 * bits_for(field.values.size());
    }
    start_buddy(budget, static_cast<int>(variables));
    place_bits();
    const std::optional<std::vector<std::uint32_t>> start = codes_of(take_snapshot(game));
    // A start that cannot be encoded gives an empty set, from which nothing is reached.
    start_ = start ? state(*start) : bddfalse;
    goal_ = bddtrue;
    for (const GoalCondition::Check& check : goal.checks()) {
        goal_ &= predicate(game, check.written);
    }
    build_relations(game, resolve_rules(game), moves);
}

SymbolicModel::~SymbolicModel() {
    if (fields_.empty() || !unavailable_.empty()) {
        return;
    }
    for (bddPair* pair : pairs_) {
        bdd_freepair(pair);
    }
    for (bddPair* pair : back_pairs_) {
        bdd_freepair(pair);
    }
    // The member BDDs are dropped by hand because members are destroyed after this body, when
    // `bdd_done` has already ended the table their node numbers refer to.
    rules_.clear();
    goal_rules_.clear();
    towards_goal_ = bddfalse;
    winners_.clear();
    group_relations_.clear();
    next_writes_.clear();
    pair_writes_.clear();
    start_ = bddfalse;
    goal_ = bddfalse;
    escapes_ = bddfalse;
    present_set_ = bddfalse;
    bdd_done();
}

// Lists, for the room, each flag and each item, the values the state must tell apart. A flag gets
// the first encoding that fits: its bounded values, its full closure, no field at all, values
// capped at 1, or a window. When none fits, `unavailable_` is set.
void SymbolicModel::choose_domains(Game& game, const std::vector<Move>& moves,
                                   const GoalCondition& goal, const SymbolicBudget& budget) {
    const ReachableValues reach = over_approximate(game, moves, goal);
    const std::vector<ResolvedRule> rules = resolve_rules(game);
    std::vector<RuleEffects> effects;
    for (const ResolvedRule& rule : rules) {
        effects.push_back(rule_effects(rule));
    }
    const Snapshot now = take_snapshot(game);
    SymbolicField room;
    room.values.push_back(now.current_room);
    // Every room a rule enters, midway through it too, so that the states
    // midway through a rule are the model's (the verdicts describe rooms
    // there).
    for (const ResolvedRule& rule : rules) {
        // Goes through every effect, not the net outcome in `effects`, which keeps just the last
        // room of a rule with several GOTOs.
        for (const ResolvedEffect& e : rule.effects) {
            if (effect_writes(e.type).has(StatePart::room) && e.index != kNoRecord &&
                code_position(room.values, e.index) < 0) {
                room.values.insert(
                    std::lower_bound(room.values.begin(), room.values.end(), e.index), e.index);
            }
        }
    }
    fields_.push_back(room);
    for (std::size_t f = 0; f < flag_fields_.size(); ++f) {
        std::vector<FlagEffects> changes;
        // A decrement rules out capping at 1: the values 1 and 3 would share a code, yet lowering
        // them gives 0 and 2, which test differently. Disabling is no obstacle, as it gives 0 from
        // either.
        bool lowered = false;
        for (const RuleEffects& e : effects) {
            if (const auto at = e.flags.find(f); at != e.flags.end()) {
                changes.push_back(at->second);
                lowered = lowered ||
                          std::count(at->second.begin(), at->second.end(), EFFECT_DECREMENT) > 0;
            }
        }
        const auto tests_flag = [&](PredicateType type, std::int32_t index) {
            return predicate_reads(type).has(StatePart::flag) &&
                   index == static_cast<std::int32_t>(f);
        };
        // The goal and the room descriptions read a state as the rules do,
        // so a flag they test stays.
        const auto description_tests = [&](std::int32_t d) {
            const PredicateList& list =
                game.room_ins->entries[static_cast<std::size_t>(d)].predicates;
            return std::any_of(list.begin(), list.end(), [&](const Predicate& p) {
                return tests_flag(p.type, index_of_name(*game.flags, p.argument));
            });
        };
        bool described = false;
        for (std::int32_t d = 0; d < game.room_ins->count && !described; ++d) {
            described = description_tests(d);
        }
        // Kept apart from the goal's own tests, so that a flag which stays only for the goal can
        // be noted in `goal_keeps_flags_`.
        const bool tested_in_play =
            described || std::any_of(rules.begin(), rules.end(), [&](const ResolvedRule& r) {
                return std::any_of(
                    r.predicates.begin(), r.predicates.end(),
                    [&](const ResolvedPredicate& p) { return tests_flag(p.type, p.index); });
            });
        const bool tested =
            tested_in_play ||
            std::any_of(goal.checks().begin(), goal.checks().end(),
                        [&](const GoalCondition::Check& c) { return tests_flag(c.type, c.index); });
        const std::string& name = game.flags->entries[f].name;
        SymbolicField field;
        if (!reach.flags[f].any) {
            field.values = reach.flags[f].values;
            // The start value needs a code even if the estimate lacks it, or `codes_of` could not
            // encode the starting state.
            if (code_position(field.values, now.flags[f]) < 0) {
                field.values.insert(
                    std::lower_bound(field.values.begin(), field.values.end(), now.flags[f]),
                    now.flags[f]);
            }
        } else if (auto values = flag_closure(now.flags[f], changes, false)) {
            // The exact closure stayed within kMostFlagValues, so no reduction is needed, whether
            // or not the flag is tested.
            field.values = std::move(*values);
        } else if (!tested) {
            reductions_.push_back(
                "the flag " + name +
                " is counted without bound but tested by no rule or description, so it "
                "leaves the state");
            // Skips the assignment to `flag_fields_`, so the flag's entry stays empty; later
            // methods test for that or rely on the flag being untested.
            continue;
            // From here on the flag stays in the state, for the goal alone
            // when play tests it nowhere.
        } else if (goal_keeps_flags_ = goal_keeps_flags_ || !tested_in_play;
                   auto saturated =
                       lowered ? std::nullopt : flag_closure(now.flags[f], changes, true)) {
            // Without decrements, a value of 1 or more stays so until a disable, and the tests
            // only ask whether it is above 0, so the cap loses nothing. From -2 under increments
            // the values are -2, -1, 0 and 1.
            field.values = std::move(*saturated);
            field.saturated = true;
            reductions_.push_back("the flag " + name +
                                  " is only ever raised and tested as set, so its values from 1 "
                                  "up count as one");
        } else if (static_cast<std::size_t>(budget.flag_window) <= kMostFlagValues / 2) {
            // A window of values about the start; a step out of it is noted,
            // and the caller widens the window when play can take it.
            const std::int64_t low = std::min<std::int64_t>(now.flags[f], 0) - budget.flag_window;
            // The range covers 0 and 1 as well as the start, so the boundary the tests look at
            // lies inside. A start of 3 with a window of 10 gives -10 to 13. The 64-bit arithmetic
            // avoids overflow before the bounds are clamped to 32 bits.
            const std::int64_t high = std::max<std::int64_t>(now.flags[f], 1) + budget.flag_window;
            constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
            constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
            field.values = *flag_closure(now.flags[f], changes, false,
                                         static_cast<std::int32_t>(std::max(low, kMin)),
                                         static_cast<std::int32_t>(std::min(high, kMax)));
            // Tells `rule_relation` to record the states from which a step leaves the listed
            // values.
            field.windowed = true;
        } else {
            unavailable_ = "the flag " + name + " is counted up and down past " +
                           std::to_string(kMostFlagValues) +
                           " values and tested, which the symbolic search cannot encode";
            return;
        }
        // Takes the index the field is about to get, so it must come before the push.
        flag_fields_[f] = fields_.size();
        fields_.push_back(std::move(field));
    }
    for (std::size_t i = 0; i < item_fields_.size(); ++i) {
        SymbolicField field;
        std::vector<std::int32_t>& v = field.values;
        // An item's domain is its starting place plus the places the rules can leave it in.
        v.push_back(place_number(now.items[i]));
        for (const RuleEffects& e : effects) {
            const auto at = e.items.find(i);
            if (at == e.items.end()) {
                continue;
            }
            if (!at->second.in_first_room) {
                v.push_back(at->second.place);
                continue;
            }
            // The rule may run in any modelled room, so a drop there can put the item in each of
            // them.
            for (const std::int32_t r : fields_[room_field()].values) {
                v.push_back(place_in_room(r));
            }
        }
        // Codes are positions in this list, so it must be sorted, and a duplicate would give one
        // place two codes.
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        item_fields_[i] = fields_.size();
        fields_.push_back(std::move(field));
    }
}

// Present and next bits of each field side by side, fields in order.
void SymbolicModel::place_bits() {
    // The room first, as nearly every rule reads it and each item's place
    // is read against it; then the items, then the flags. Measured on the
    // shipped story, this order takes a quarter of the time of rooms,
    // flags, items and a sixth of the reverse. On two chained copies of it
    // (tests/bench/chained_story.sh), this order, the items of both copies
    // next to the room, beat the fields of each copy side by side (the
    // room, then the first copy's items and flags, then the second's): its
    // reached sets were 5-10 % smaller at the same points of the search,
    // and within 1.5 GB it found 8.25e12 states against 6.66e12.
    std::vector<std::size_t> order{room_field()};
    order.insert(order.end(), item_fields_.begin(), item_fields_.end());
    for (const std::optional<std::size_t>& flag : flag_fields_) {
        if (flag) {
            order.push_back(*flag);
        }
    }
    // Variables are handed out in pairs, present bit even and next bit odd. A room field of 5
    // values gets the present bits 0, 2, 4 and the next bits 1, 3, 5. Keeping the two together
    // keeps relations between them small.
    int var = 0;
    for (const std::size_t f : order) {
        SymbolicField& field = fields_[f];
        const std::size_t bits = bits_for(field.values.size());
        for (std::size_t b = 0; b < bits; ++b) {
            field.bits.push_back(var++);
            field.next_bits.push_back(var++);
            present_vars_.push_back(field.bits.back());
        }
    }
    // Next bits keep the level -1, as `note_levels` ranks present bits only.
    level_of_var_.assign(static_cast<std::size_t>(var), -1);
    note_levels();
    std::vector<int> vars = present_vars_;
    present_set_ = bdd_makeset(vars.data(), static_cast<int>(vars.size()));
}

// Each present bit's rank among the present bits, top first.
void SymbolicModel::note_levels() {
    // Ranks follow BuDDy's variable order at the time of the call, so they must be noted again if
    // that order changes, or `count` would go wrong. Present bits at levels 0, 2, 4 get the ranks
    // 0, 1, 2.
    std::vector<int> order = present_vars_;
    std::sort(order.begin(), order.end(),
              [](int a, int b) { return bdd_var2level(a) < bdd_var2level(b); });
    for (std::size_t i = 0; i < order.size(); ++i) {
        level_of_var_[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    }
}

// Bit b of the code, lowest first, fixes the field's b-th variable: code 5 in 3 bits sets bits 0
// and 2 and clears bit 1. A field without bits gives `bddtrue`, since its one value holds in every
// state.
bdd SymbolicModel::field_is(std::size_t field, std::uint32_t code, bool next) const {
    const std::vector<int>& bits = next ? fields_[field].next_bits : fields_[field].bits;
    bdd cube = bddtrue;
    for (std::size_t b = 0; b < bits.size(); ++b) {
        cube &= ((code >> b) & 1U) != 0 ? bdd_ithvar(bits[b]) : bdd_nithvar(bits[b]);
    }
    return cube;
}

// A value outside the domain gives the empty set, not an error. Predicates and relations use this
// for places and values that the model does not contain.
bdd SymbolicModel::field_value_is(std::size_t field, std::int32_t value, bool next) const {
    const std::int32_t code = code_position(fields_[field].values, value);
    return code < 0 ? bddfalse : field_is(field, static_cast<std::uint32_t>(code), next);
}

// Builds the set of present states in which the predicate holds. A name that is not in its table
// makes the predicate false everywhere.
bdd SymbolicModel::predicate(const Game& game, const Predicate& p) const {
    const SymbolicField& rooms = fields_[room_field()];
    // Joins, over the rooms, the states with both the player and the item in that room, because no
    // single field says that they are together.
    const auto item_here = [&](std::size_t item) {
        bdd here = bddfalse;
        for (const std::int32_t r : rooms.values) {
            here |= field_value_is(room_field(), r, false) &
                    field_value_is(item_fields_[item], place_in_room(r), false);
        }
        return here;
    };
    switch (p.type) {
        case PREDICATE_ANY:
            return bddtrue;
        case PREDICATE_IN: {
            bdd in = bddfalse;
            for (const std::int32_t r : rooms.values) {
                if (!p.argument.empty() &&
                    game.rooms->entries[static_cast<std::size_t>(r)].name == p.argument) {
                    in |= field_value_is(room_field(), r, false);
                }
            }
            return in;
        }
        case PREDICATE_ITEM_HERE:
        case PREDICATE_ITEM_NOT_HERE:
        case PREDICATE_HAS_ITEM: {
            const std::int32_t item = index_of_name(*game.items, p.argument);
            // An unknown item is caught before the negation below; otherwise "not here" would hold
            // in every state.
            if (item == kNoRecord) {
                return bddfalse;
            }
            const auto index = static_cast<std::size_t>(item);
            if (p.type == PREDICATE_HAS_ITEM) {
                return field_value_is(item_fields_[index], kPlaceCarried, false);
            }
            // "Not here" covers carried, nowhere and any other room. The negation also takes in
            // bit patterns that stand for no value, such as codes 5 to 7 of a 5-value field; they
            // drop out once the set is met with reached states.
            return p.type == PREDICATE_ITEM_HERE ? item_here(index) : !item_here(index);
        }
        case PREDICATE_ENABLED: {
            const std::int32_t flag = index_of_name(*game.flags, p.argument);
            if (flag == kNoRecord) {
                return bddfalse;
            }
            // Relies on `choose_domains` dropping only flags that no rule, description or goal
            // tests; the entry must not be empty here.
            const std::size_t field = *flag_fields_[static_cast<std::size_t>(flag)];
            bdd set = bddfalse;
            for (const std::int32_t v : fields_[field].values) {
                if (v > 0) {
                    set |= field_value_is(field, v, false);
                }
            }
            return set;
        }
        case PREDICATE_INVALID:
            break;
    }
    return bddfalse;
}

// A rule without predicates gets `bddtrue`, so it holds in every state.
bdd SymbolicModel::rule_guard(const Game& game, std::int32_t rule) const {
    bdd guard = bddtrue;
    for (const Predicate& p : game.actions->entries[static_cast<std::size_t>(rule)].predicates) {
        guard &= predicate(game, p);
    }
    return guard;
}

// Takes each move on its own, since a rule competes only with the other rules of the same move. A
// rule in several moves can therefore have several winning sets and relations.
void SymbolicModel::build_relations(const Game& game, const std::vector<ResolvedRule>& resolved,
                                    const std::vector<Move>& moves) {
    const auto priority = [&](std::int32_t r) {
        return game.actions->entries[static_cast<std::size_t>(r)].priority;
    };
    for (std::uint32_t m = 0; m < moves.size(); ++m) {
        const std::vector<std::int32_t>& candidates = moves[m].rules;
        std::vector<bdd> guards;
        for (const std::int32_t r : candidates) {
            guards.push_back(rule_guard(game, r));
        }
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const std::int32_t r = candidates[i];
            // Such a rule never wins. Leaving it out here does not affect the others, as it can
            // beat none with a priority of -1 or more.
            if (priority(r) < -1) {
                continue;
            }
            // The rule wins when it holds and no rule that beats it does: one
            // of higher priority, or of the same priority on a later line.
            bdd wins = guards[i];
            for (std::size_t j = 0; j < candidates.size(); ++j) {
                const std::int32_t s = candidates[j];
                // With rules 4 and 7 both at priority 2, rule 7 wins wherever it holds, and rule 4
                // only where 4 holds and 7 does not.
                if (priority(s) > priority(r) || (priority(s) == priority(r) && s > r)) {
                    wins &= !guards[j];
                }
            }
            if (wins == bddfalse) {
                continue;
            }
            // Recorded before the relation is made, so a rule that wins but changes no modelled
            // field still counts as winning.
            winners_.emplace_back(r, wins);
            if (std::optional<SymbolicRule> relation =
                    rule_relation(resolved[static_cast<std::size_t>(r)], r, m, wins)) {
                rules_.push_back(std::move(*relation));
            }
        }
    }
    join_groups();
    for (std::size_t g = pairs_.size(); g-- > 0;) {
        chaining_order_.push_back(g);
    }
}

// Rules that write the same variables share one relation, so a single product steps them all. It
// is built afresh from `rules_` and must be called again whenever they change.
void SymbolicModel::join_groups() {
    group_relations_.assign(pairs_.size(), bddfalse);
    for (const SymbolicRule& rule : rules_) {
        group_relations_[rule.pair] |= rule.relation;
    }
}

// A model built towards GoalCondition::never() has no goal states, and
// leaves out every rule that ends the game, as none leads into the goal.
void SymbolicModel::play_past_goal(bool past) {
    // Without this test a second call with `past` true would overwrite the saved goal and rules
    // with the reduced ones.
    if (past == past_goal_) {
        return;
    }
    past_goal_ = past;
    if (past) {
        towards_goal_ = goal_;
        goal_rules_ = rules_;
        goal_ = bddfalse;
        // The relations of these rules lead only into goal states, so they have no place once play
        // runs on past the goal.
        std::erase_if(rules_, [](const SymbolicRule& rule) { return rule.ends_game; });
    } else {
        goal_ = towards_goal_;
        rules_ = std::move(goal_rules_);
        towards_goal_ = bddfalse;
        goal_rules_.clear();
    }
    // The pairs are left as they are, so group numbers stay valid; a group that has lost all its
    // rules gets an empty relation.
    join_groups();
}

// The relation ties present bits to the next bits of the written fields alone. Fields the rule
// leaves alone have no next bits in it, and the image carries them over unchanged. Returns nothing
// when no modelled field is written or no step is possible.
std::optional<SymbolicRule> SymbolicModel::rule_relation(const ResolvedRule& resolved,
                                                         std::int32_t rule, std::uint32_t move,
                                                         const bdd& wins) {
    const RuleEffects effects = rule_effects(resolved);
    bdd relation = wins;
    std::vector<std::size_t> written;
    if (effects.room) {
        relation &= field_value_is(room_field(), *effects.room, true);
        written.push_back(room_field());
    }
    for (const auto& [flag, changes] : effects.flags) {
        const std::optional<std::size_t> field = flag_fields_[flag];
        // The flag is not part of the state, so writing it is no step; a rule that writes nothing
        // else gets no relation.
        if (!field) {
            continue;
        }
        bdd step = bddfalse;
        for (const std::int32_t v : fields_[*field].values) {
            const std::int32_t after = apply_all(changes, v, fields_[*field].saturated);
            // The step has no target in the window, so it is missing from the relation. The states
            // it would start from go into `escapes_` instead.
            if (fields_[*field].windowed && code_position(fields_[*field].values, after) < 0) {
                escapes_ |= wins & field_value_is(*field, v, false);
            }
            step |= field_value_is(*field, v, false) & field_value_is(*field, after, true);
        }
        relation &= step;
        written.push_back(*field);
    }
    for (const auto& [item, outcome] : effects.items) {
        const std::size_t field = item_fields_[item];
        if (!outcome.in_first_room) {
            relation &= field_value_is(field, outcome.place, true);
        } else {
            // Reads the present room bits, which hold the room before the rule even when the rule
            // also moves the player.
            bdd step = bddfalse;
            for (const std::int32_t r : fields_[room_field()].values) {
                step |= field_value_is(room_field(), r, false) &
                        field_value_is(field, place_in_room(r), true);
            }
            relation &= step;
        }
        written.push_back(field);
    }
    // The room is the first field made, so after sorting it is at the front if it is written,
    // which is what `pair_writes_room_` tests below.
    std::sort(written.begin(), written.end());
    if (written.empty() || relation == bddfalse) {
        return std::nullopt;
    }
    std::vector<int> present;
    std::vector<int> next;
    // `present` and `next` are filled in step, because `bdd_setpairs` matches them by position.
    for (const std::size_t f : written) {
        present.insert(present.end(), fields_[f].bits.begin(), fields_[f].bits.end());
        next.insert(next.end(), fields_[f].next_bits.begin(), fields_[f].next_bits.end());
    }
    const bdd writes = bdd_makeset(present.data(), static_cast<int>(present.size()));
    std::size_t pair = 0;
    // Looks for a group that already writes exactly these variables, so that its renaming tables
    // can be used again.
    while (pair < pair_writes_.size() && pair_writes_[pair] != writes) {
        ++pair;
    }
    if (pair == pair_writes_.size()) {
        pair_writes_.push_back(writes);
        pairs_.push_back(bdd_newpair());
        back_pairs_.push_back(bdd_newpair());
        // `pairs_` renames next bits to present ones, for images; `back_pairs_` goes the other
        // way, for preimages.
        bdd_setpairs(pairs_.back(), next.data(), present.data(), static_cast<int>(next.size()));
        bdd_setpairs(back_pairs_.back(), present.data(), next.data(),
                     static_cast<int>(next.size()));
        next_writes_.push_back(bdd_makeset(next.data(), static_cast<int>(next.size())));
        pair_writes_room_.push_back(written.front() == room_field());
    }
    // A game the rule ends leads on only into a state that meets the goal:
    // the goal over the state after it, its written fields read from their
    // next bits.
    if (effects.quits) {
        // If the goal is to carry an item and the rule takes it, the goal must read the item's new
        // place. Fields the rule does not write are still read from their present bits, which hold
        // after it too.
        relation &= bdd_replace(goal_, back_pairs_[pair]);
        if (relation == bddfalse) {
            return std::nullopt;
        }
    }
    return SymbolicRule{rule, move, relation, writes, pair, effects.quits};
}

// Goal states are removed first, as play ends there. The product then drops the old values of the
// written fields, and only after that can the next bits take over their variables without a clash.
bdd SymbolicModel::image(const bdd& states, const SymbolicRule& rule) const {
    const bdd moved = bdd_relprod(states & !goal_, rule.relation, rule.writes);
    return bdd_replace(moved, pairs_[rule.pair]);
}

bdd SymbolicModel::group_image(const bdd& states, std::size_t group) const {
    return bdd_replace(bdd_relprod(states & !goal_, group_relations_[group], pair_writes_[group]),
                       pairs_[group]);
}

// The image run backwards: the written fields of `states` are renamed to next bits and matched
// with the relation, and the next bits are dropped. Goal states are removed from the result, since
// no step leaves them.
bdd SymbolicModel::group_preimage(const bdd& states, std::size_t group) const {
    return bdd_relprod(bdd_replace(states, back_pairs_[group]), group_relations_[group],
                       next_writes_[group]) &
           !goal_;
}

// Works from the relations alone, not from reached states, so it can list moves that play never
// makes. Rooms are given by code, not by their index in the room table.
std::vector<SymbolicModel::RoomMoves> SymbolicModel::room_moves() const {
    const std::size_t rooms = fields_[room_field()].values.size();
    // Every variable but the next room's, to leave just where a group leads.
    const std::vector<int>& next_room = fields_[room_field()].next_bits;
    std::vector<int> others;
    for (int var = 0; var < static_cast<int>(level_of_var_.size()); ++var) {
        if (std::find(next_room.begin(), next_room.end(), var) == next_room.end()) {
            others.push_back(var);
        }
    }
    const bdd other_set = bdd_makeset(others.data(), static_cast<int>(others.size()));
    std::vector<RoomMoves> moves(rooms);
    for (std::uint32_t r = 0; r < rooms; ++r) {
        const bdd here = room_is(r) & !goal_;
        for (const std::size_t g : chaining_order_) {
            const bdd acting = group_relations_[g] & here;
            if (acting == bddfalse) {
                continue;
            }
            moves[r].groups.push_back(g);
            // A group that does not write the room keeps the player where they are, so it adds no
            // target.
            if (!pair_writes_room_[g]) {
                continue;
            }
            const bdd targets = bdd_exist(acting, other_set);
            for (std::uint32_t to = 0; to < rooms; ++to) {
                // A step back into the same room is not listed as a lead.
                if (to != r && (targets & field_is(room_field(), to, true)) != bddfalse) {
                    moves[r].leads_to.push_back(to);
                }
            }
        }
        std::sort(moves[r].leads_to.begin(), moves[r].leads_to.end());
        moves[r].leads_to.erase(std::unique(moves[r].leads_to.begin(), moves[r].leads_to.end()),
                                moves[r].leads_to.end());
    }
    return moves;
}

// One step by any rule: the join of the images of all groups, with the goal states removed once
// beforehand.
bdd SymbolicModel::image(const bdd& states) const {
    const bdd from = states & !goal_;
    bdd all = bddfalse;
    for (std::size_t g = 0; g < group_relations_.size(); ++g) {
        all |= bdd_replace(bdd_relprod(from, group_relations_[g], pair_writes_[g]), pairs_[g]);
    }
    return all;
}

bdd SymbolicModel::preimage(const bdd& states, const SymbolicRule& rule) const {
    const bdd renamed = bdd_replace(states, back_pairs_[rule.pair]);
    return bdd_relprod(renamed, rule.relation, next_writes_[rule.pair]) & !goal_;
}

bdd SymbolicModel::preimage(const bdd& states) const {
    bdd all = bddfalse;
    for (std::size_t g = 0; g < group_relations_.size(); ++g) {
        all |=
            bdd_relprod(bdd_replace(states, back_pairs_[g]), group_relations_[g], next_writes_[g]);
    }
    return all & !goal_;
}

// `rules` must exceed every rule number in `winners_`, as they index the result. A rule counts as
// soon as one of its moves lets it win in one of the states.
std::vector<bool> SymbolicModel::rules_winning_in(const bdd& states, std::size_t rules) const {
    std::vector<bool> won(rules, false);
    for (const auto& [rule, wins] : winners_) {
        if ((states & wins) != bddfalse) {
            won[static_cast<std::size_t>(rule)] = true;
        }
    }
    return won;
}

bdd SymbolicModel::holds(const Game& game, const Predicate& p) const {
    return predicate(game, p);
}

// Joins the winning sets of the rule over its moves; empty when it wins in none.
bdd SymbolicModel::wins(std::int32_t rule) const {
    bdd any = bddfalse;
    for (const auto& [winner, guard] : winners_) {
        if (winner == rule) {
            any |= guard;
        }
    }
    return any;
}

// Applies one effect directly to a set of present states, with no next bits, so the states midway
// through a rule can be followed effect by effect. Flag effects leave the set as it is.
bdd SymbolicModel::after_place_effect(const bdd& states, const ResolvedEffect& e) const {
    if (e.index == kNoRecord) {
        return states;
    }
    // Forgets the field's old value by quantifying its bits away, then fixes the new one; the
    // other fields keep their values.
    const auto set_to = [&](std::size_t field, std::int32_t value, const bdd& set) {
        std::vector<int> bits = fields_[field].bits;
        const bdd forgotten =
            bdd_exist(set, bdd_makeset(bits.data(), static_cast<int>(bits.size())));
        return forgotten & field_value_is(field, value, false);
    };
    const auto index = static_cast<std::size_t>(e.index);
    switch (e.type) {
        case EFFECT_GOTO:
            return set_to(room_field(), e.index, states);
        case EFFECT_TAKE:
            return set_to(item_fields_[index], kPlaceCarried, states);
        case EFFECT_DESTROY:
            return set_to(item_fields_[index], kPlaceNowhere, states);
        case EFFECT_DROP: {
            // The place depends on the room, so the set is split by room, each part is changed,
            // and the parts are joined again.
            bdd dropped = bddfalse;
            for (const std::int32_t r : fields_[room_field()].values) {
                dropped |= set_to(item_fields_[index], place_in_room(r),
                                  states & field_value_is(room_field(), r, false));
            }
            return dropped;
        }
        default:
            break;
    }
    return states;
}

// Gives the states before the changes, not after them, in which the flag ends up above 0. For
// values 0 and 1, one increment gives both and a disable gives none. The flag must have a field.
bdd SymbolicModel::flag_set_after(std::size_t flag, const std::vector<EffectType>& changes) const {
    const std::size_t field = *flag_fields_[flag];
    bdd set = bddfalse;
    for (const std::int32_t v : fields_[field].values) {
        if (apply_all(changes, v, fields_[field].saturated) > 0) {
            set |= field_value_is(field, v, false);
        }
    }
    return set;
}

// Counts assignments of the present bits, so the set must not depend on next bits. Shared nodes
// are counted once through `memo`, which makes the work follow the size of the BDD, not the number
// of states.
StateCount SymbolicModel::count(const bdd& states) const {
    const int total = static_cast<int>(present_vars_.size());
    std::unordered_map<int, StateCount> memo;
    const auto level = [&](const bdd& node) {
        if (node == bddfalse || node == bddtrue) {
            // The constants rank below the last present bit, so that bits left untested above them
            // are counted too.
            return total;
        }
        return level_of_var_[static_cast<std::size_t>(bdd_var(node))];
    };
    const auto walk = [&](const auto& self, const bdd& node) -> StateCount {
        if (node == bddfalse) {
            return 0;
        }
        if (node == bddtrue) {
            return 1;
        }
        if (const auto at = memo.find(node.id()); at != memo.end()) {
            return at->second;
        }
        const int here = level(node);
        const bdd low = bdd_low(node);
        const bdd high = bdd_high(node);
        // Each rank an edge skips is a free bit and doubles the count. With 3 present bits, a node
        // at rank 0 whose high edge goes straight to true adds 1 << (3 - 0 - 1), which is 4
        // states.
        const StateCount sum = (self(self, low) << (level(low) - here - 1)) +
                               (self(self, high) << (level(high) - here - 1));
        memo.emplace(node.id(), sum);
        return sum;
    };
    // Accounts for the free bits above the top node. The full set gives 1 shifted by all present
    // bits, and the empty set stays 0.
    return walk(walk, states) << level(states);
}

// Follows one path to true, taking the low edge wherever it does not end in false; bits the path
// does not test stay 0. An empty set would give code 0 for every field, so callers must rule it
// out first.
std::vector<std::uint32_t> SymbolicModel::pick(const bdd& states) const {
    std::vector<bool> bits(level_of_var_.size(), false);
    bdd node = states;
    while (node != bddtrue && node != bddfalse) {
        const bdd low = bdd_low(node);
        if (low != bddfalse) {
            node = low;
            continue;
        }
        bits[static_cast<std::size_t>(bdd_var(node))] = true;
        node = bdd_high(node);
    }
    std::vector<std::uint32_t> codes;
    for (const SymbolicField& field : fields_) {
        std::uint32_t code = 0;
        // Puts the code together lowest bit first, the reverse of `field_is`.
        for (std::size_t b = 0; b < field.bits.size(); ++b) {
            code |= bits[static_cast<std::size_t>(field.bits[b])] ? 1U << b : 0U;
        }
        codes.push_back(code);
    }
    return codes;
}

// Takes out one state at a time, so no state comes twice. It stops silently at `limit`; callers
// that need the whole set must compare the count first.
std::vector<std::vector<std::uint32_t>> SymbolicModel::enumerate(const bdd& states,
                                                                 std::size_t limit) const {
    std::vector<std::vector<std::uint32_t>> all;
    bdd rest = states;
    while (rest != bddfalse && all.size() < limit) {
        std::vector<std::uint32_t> codes = pick(rest);
        rest &= !state(codes);
        all.push_back(std::move(codes));
    }
    return all;
}

// Needs one code for each field, in field order, as `pick` and `codes_of` return them.
bdd SymbolicModel::state(const std::vector<std::uint32_t>& codes) const {
    bdd cube = bddtrue;
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        cube &= field_is(f, codes[f], false);
    }
    return cube;
}

// Gives nothing when a value has no code, such as a flag outside its window or an item in a place
// the model does not know.
std::optional<std::vector<std::uint32_t>> SymbolicModel::codes_of(const Snapshot& snapshot) const {
    std::vector<std::int32_t> values(fields_.size(), 0);
    values[room_field()] = snapshot.current_room;
    for (std::size_t f = 0; f < flag_fields_.size(); ++f) {
        if (flag_fields_[f]) {
            const bool saturated = fields_[*flag_fields_[f]].saturated;
            // Capped as in the domain, so a snapshot value of 5 gets the code of 1; looked up as 5
            // it would not be found.
            values[*flag_fields_[f]] =
                saturated ? std::min(snapshot.flags[f], 1) : snapshot.flags[f];
        }
    }
    for (std::size_t i = 0; i < item_fields_.size(); ++i) {
        values[item_fields_[i]] = place_number(snapshot.items[i]);
    }
    std::vector<std::uint32_t> codes;
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        const std::int32_t code = code_position(fields_[f].values, values[f]);
        if (code < 0) {
            return std::nullopt;
        }
        codes.push_back(static_cast<std::uint32_t>(code));
    }
    return codes;
}

// BuDDy's table grows but does not shrink, so the nodes allocated now are also the most there have
// been.
std::size_t SymbolicModel::peak_nodes() const {
    return static_cast<std::size_t>(bdd_getallocnum());
}

// An estimate by the same figure that `start_buddy` divides the budget by: 262144 nodes count as
// 16777216 bytes.
std::size_t SymbolicModel::node_bytes() const {
    return peak_nodes() * kBytesPerNode;
}
