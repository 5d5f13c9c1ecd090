// The over-approximation of reachable states: a rule that may hold in the
// sets adds what its effects can produce, one command count after another.
// Rooms are tracked jointly with nothing else, so a rule holds in the sets
// when each of its predicates may hold in some room the others allow.
#include "model/reach.hpp"

#include "model/goal_condition.hpp"

#include <algorithm>

#include "lint/suggest.hpp"
#include "model/resolved_rules.hpp"
#include "model/table_text.hpp"
#include "snapshot.hpp"

namespace {

// Callers compute in 64 bits and clamp here, so a flag at INT32_MAX that is raised by 1 stays at
// INT32_MAX instead of overflowing.
std::int32_t saturated(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, INT32_MIN, static_cast<std::int64_t>(INT32_MAX)));
}

// Keeps `values` sorted and free of duplicates, which may_be_positive and the comparison of whole
// rounds rely on. Past `kValueSetLimit` values the set gives up and becomes `any`, with `values`
// empty. This bounds the growth of a counter that a rule can raise again and again, and so lets
// Analysis::run come to an end.
void add_value(ValueSet& set, std::int32_t value) {
    if (set.any) {
        return;
    }
    const auto at = std::lower_bound(set.values.begin(), set.values.end(), value);
    if (at != set.values.end() && *at == value) {
        return;
    }
    set.values.insert(at, value);
    if (set.values.size() > kValueSetLimit) {
        set.any = true;
        set.values.clear();
    }
}

// `any` absorbs everything: once either side has it, the result has it and lists no values.
void add_all(ValueSet& into, const ValueSet& from) {
    if (from.any) {
        into.any = true;
        into.values.clear();
        return;
    }
    for (const std::int32_t v : from.values) {
        add_value(into, v);
    }
}

// Moves every value by `step`: {0, 1} shifted by 1 gives {1, 2}. At the ends of the range two
// values may fall together, and add_value then keeps one. A set that is `any` stays so.
ValueSet shifted(const ValueSet& set, std::int64_t step) {
    ValueSet result;
    result.any = set.any;
    for (const std::int32_t v : set.values) {
        add_value(result, saturated(v + step));
    }
    return result;
}

ValueSet only(std::int32_t value) {
    ValueSet set;
    set.values.push_back(value);
    return set;
}

using Rooms = std::vector<bool>;

bool any_room(const Rooms& rooms) {
    return std::find(rooms.begin(), rooms.end(), true) != rooms.end();
}

// The rooms where `item` may lie.
Rooms item_rooms(const std::vector<bool>& places, std::size_t room_count) {
    // A place vector has two entries ahead of the rooms, nowhere and carried, so it is two longer
    // than the room table.
    Rooms rooms(room_count, false);
    for (std::size_t r = 0; r < room_count; ++r) {
        rooms[r] = places[static_cast<std::size_t>(place_in_room(static_cast<std::int32_t>(r)))];
    }
    return rooms;
}

// The single room where an item certainly lies, or kNoRecord.
std::int32_t certain_room(const std::vector<bool>& places) {
    // An item that may also be carried or nowhere is not certain to lie in a room, however few
    // rooms are left.
    if (places[kPlaceNowhere] || places[kPlaceCarried]) {
        return kNoRecord;
    }
    std::int32_t found = kNoRecord;
    // Rooms begin at place 2, so place 5 stands for room 3. A second possible room ends the
    // certainty at once.
    for (std::size_t p = 2; p < places.size(); ++p) {
        if (places[p]) {
            if (found != kNoRecord) {
                return kNoRecord;
            }
            found = static_cast<std::int32_t>(p) - 2;
        }
    }
    return found;
}

void intersect(Rooms& rooms, const Rooms& with) {
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        rooms[r] = rooms[r] && with[r];
    }
}

// Which part of a rule fails in the sets; empty when the rule may hold.
struct Failure {
    std::int32_t predicate = -1;  // the first predicate that never holds, or -1
    bool together = false;        // each may hold, but not in one room
    bool holds() const { return predicate < 0 && !together; }
};

// Computes the reachable values as a fixed point. `start` seeds the sets from the game's present
// state; `run` then goes round by round, asking `applies` in which rooms each candidate rule may
// hold and letting `apply` add what its effects can produce. The sets only ever grow. `lack` uses
// the same `applies` to word why a rule fails, so the explanation agrees with the analysis.
class Analysis {
  public:
    Analysis(Game& game, const std::vector<Move>& moves, const BlindItems& blind,
             bool stop_at_goal = false)
        : game_(game), rules_(resolve_rules(game)), blind_(blind), stop_at_goal_(stop_at_goal) {
        const auto count = static_cast<std::size_t>(game.actions->count);
        candidate_.assign(count, false);
        for (const Move& move : moves) {
            for (const std::int32_t r : move.rules) {
                const auto i = static_cast<std::size_t>(r);
                // A rule that no move lists keeps false, and so does a listed one whose priority
                // is below -1.
                candidate_[i] = game.actions->entries[i].priority >= -1;
            }
        }
        // A caller may pass an empty `BlindItems`; padding it with false makes that mean that no
        // item is blind, and lets widen_blind index it by item.
        blind_.resize(static_cast<std::size_t>(game.items->count), false);
    }

    ReachableValues run(const GoalCondition& goal);

    // The rooms in which rule `r` may hold in `values`; what fails otherwise.
    Failure applies(const ReachableValues& values, std::size_t r, Rooms& where) const;

    // Why rule `r` never applies within `values`; `failing` is set to the
    // predicate the reason names, or -1 when it names none.
    std::string lack(const ReachableValues& values, std::size_t r, std::int32_t& failing) const;

  private:
    void start(ReachableValues& values) const;
    void apply(const ReachableValues& now, std::size_t r, Rooms where, ReachableValues& next) const;
    void widen_blind(ReachableValues& values) const;

    Game& game_;
    std::vector<ResolvedRule> rules_;
    std::vector<bool> candidate_;
    BlindItems blind_;
    bool stop_at_goal_;  // play ends on entering the goal room
    // Set by `run`; it stays kNoRecord when the goal is not a single room, which switches off
    // everything that depends on `stop_at_goal_`.
    std::int32_t goal_room_ = kNoRecord;
};

// Each flag starts as a set of one value and each item with one place, taken from a snapshot of
// the game as it stands now. The game must therefore be in the state the analysis is to begin
// from.
void Analysis::start(ReachableValues& values) const {
    const Snapshot state = take_snapshot(game_);
    const std::size_t rooms = state.visited.size();
    values.rooms.assign(rooms, false);
    if (state.current_room >= 0) {
        values.rooms[static_cast<std::size_t>(state.current_room)] = true;
    }
    for (const std::int32_t value : state.flags) {
        values.flags.push_back(only(value));
    }
    for (const ItemPlace& place : state.items) {
        std::vector<bool> places(rooms + 2, false);
        places[static_cast<std::size_t>(place.carried    ? kPlaceCarried
                                        : place.room < 0 ? kPlaceNowhere
                                                         : place_in_room(place.room))] = true;
        values.items.push_back(std::move(places));
    }
    values.rule_may_win.assign(rules_.size(), false);
    widen_blind(values);
}

// A blind item that may lie somewhere may lie anywhere.
void Analysis::widen_blind(ReachableValues& values) const {
    for (std::size_t i = 0; i < values.items.size(); ++i) {
        std::vector<bool>& places = values.items[i];
        // Only the room entries, from place 2 on, are tested and filled. Whether a blind item may
        // be carried or nowhere is still tracked exactly as for other items.
        if (blind_[i] && std::find(places.begin() + 2, places.end(), true) != places.end()) {
            std::fill(places.begin() + 2, places.end(), true);
        }
    }
}

// `where` begins as all reachable rooms and is narrowed by each predicate that speaks of a room.
// The walk stops at the first predicate that cannot hold, so `where` is of use only when the
// returned failure holds().
Failure Analysis::applies(const ReachableValues& values, std::size_t r, Rooms& where) const {
    where = values.rooms;
    const std::size_t room_count = where.size();
    Failure failure;
    const auto& predicates = rules_[r].predicates;
    for (std::size_t k = 0; k < predicates.size() && failure.holds(); ++k) {
        const ResolvedPredicate& p = predicates[k];
        // For a name that found no record this cast gives a meaningless index, so every case below
        // must test `p.index` before using it.
        const auto index = static_cast<std::size_t>(p.index);
        bool possible = true;
        switch (p.type) {
            case PREDICATE_ANY:
                break;
            case PREDICATE_IN:
                // The test is against all reachable rooms, not against `where`. IN(A) & IN(B) with
                // both rooms reachable therefore passes each predicate, leaves `where` empty, and
                // is reported as failing together.
                possible = p.index != kNoRecord && values.rooms[index];
                if (possible) {
                    Rooms here(room_count, false);
                    here[index] = true;
                    intersect(where, here);
                }
                break;
            case PREDICATE_ITEM_HERE:
                // Being here ties the player to the item: the rooms where it may lie are
                // intersected with those still allowed.
                possible =
                    p.index != kNoRecord && any_room(item_rooms(values.items[index], room_count));
                if (possible) {
                    intersect(where, item_rooms(values.items[index], room_count));
                }
                break;
            case PREDICATE_ITEM_NOT_HERE:
                if (p.index == kNoRecord) {
                    // Only an item that certainly lies in one room rules anything out, namely that
                    // room. If it may lie in room 3 or room 5, the player can be in either while
                    // the item is in the other, so nothing is removed. When the item is surely in
                    // room 3 and `where` holds only room 3, the predicate fails.
                    possible = false;
                } else if (const std::int32_t room = certain_room(values.items[index]);
                           room != kNoRecord) {
                    where[static_cast<std::size_t>(room)] = false;
                    possible = any_room(where);
                }
                break;
            case PREDICATE_HAS_ITEM:
                possible = p.index != kNoRecord && values.items[index][kPlaceCarried];
                break;
            case PREDICATE_ENABLED:
                // Flags are tracked apart from rooms, so this leaves `where` as it is.
                possible = p.index != kNoRecord && values.flags[index].may_be_positive();
                break;
            case PREDICATE_INVALID:
                possible = false;
                break;
        }
        if (!possible) {
            failure.predicate = static_cast<std::int32_t>(k);
        }
    }
    // No single predicate failed, yet no room is left that suits them all.
    if (failure.holds() && !any_room(where)) {
        failure.together = true;
    }
    return failure;
}

// Adds to `next` what rule `r` can make of a state of `now` in which it
// holds, the player being in one of `where`. Effects run in order, each on
// what the ones before it made.
void Analysis::apply(const ReachableValues& now, std::size_t r, Rooms where,
                     ReachableValues& next) const {
    // Holds the flags this rule has changed, so that later effects build on earlier ones: ENABLE
    // then INCREMENT of the same flag gives {1} and then {2}, whatever the flag was in `now`. Only
    // the last set for each flag reaches `next`.
    std::vector<std::pair<std::size_t, ValueSet>> flags;  // changed so far
    const auto flag_now = [&](std::size_t f) -> const ValueSet& {
        for (const auto& [index, set] : flags) {
            if (index == f) {
                return set;
            }
        }
        return now.flags[f];
    };
    const auto set_flag = [&](std::size_t f, ValueSet set) {
        for (auto& [index, old] : flags) {
            if (index == f) {
                old = std::move(set);
                return;
            }
        }
        flags.emplace_back(f, std::move(set));
    };
    // Unlike the flags, every place an item is given is kept, not only the last. A rule that takes
    // and then drops an item adds both the carried place and the rooms, which can only make the
    // result wider.
    std::vector<std::pair<std::size_t, std::vector<bool>>> items;
    const std::size_t room_count = where.size();
    for (const ResolvedEffect& e : rules_[r].effects) {
        // An effect whose name found no record has nothing to change and is passed over.
        if (e.index == kNoRecord) {
            continue;
        }
        const auto index = static_cast<std::size_t>(e.index);
        std::vector<bool> place(room_count + 2, false);
        switch (e.type) {
            case EFFECT_GOTO:
                // After a GOTO the player is in exactly one room, so a later DROP in the same rule
                // puts the item there. The room is added to `next` at once, ahead of the early
                // return below, so that a goal room counts as entered even when the rule's other
                // changes are discarded.
                std::fill(where.begin(), where.end(), false);
                where[index] = true;
                next.rooms[index] = true;
                break;
            case EFFECT_ENABLE:
                set_flag(index, only(1));
                break;
            case EFFECT_DISABLE:
                set_flag(index, only(0));
                break;
            case EFFECT_INCREMENT:
                set_flag(index, shifted(flag_now(index), 1));
                break;
            case EFFECT_DECREMENT:
                set_flag(index, shifted(flag_now(index), -1));
                break;
            case EFFECT_TAKE:
                place[kPlaceCarried] = true;
                items.emplace_back(index, place);
                break;
            case EFFECT_DESTROY:
                place[kPlaceNowhere] = true;
                items.emplace_back(index, place);
                break;
            case EFFECT_DROP:
                // The item may land in each room the player may be in at this point of the rule,
                // so a DROP before a GOTO uses the old rooms and one after it the new.
                for (std::size_t room = 0; room < room_count; ++room) {
                    place[static_cast<std::size_t>(
                        place_in_room(static_cast<std::int32_t>(room)))] = where[room];
                }
                items.emplace_back(index, place);
                break;
            default:
                break;
        }
    }
    // True only when the goal is the one room left. If the player may also be elsewhere, play may
    // go on, and the changes have to be kept.
    const bool only_goal = goal_room_ >= 0 && where[static_cast<std::size_t>(goal_room_)] &&
                           std::count(where.begin(), where.end(), true) == 1;
    if (stop_at_goal_ && only_goal) {
        return;  // play ends here, so nothing the rule changed is ever seen
    }
    // Results are added to what `next` has, never put in its place, because the state in which the
    // rule did not run stays reachable too.
    for (const auto& [index, set] : flags) {
        add_all(next.flags[index], set);
    }
    for (const auto& [index, place] : items) {
        for (std::size_t p = 0; p < place.size(); ++p) {
            if (place[p]) {
                next.items[index][p] = true;
            }
        }
    }
}

// Each round stands for one command: all rules read `values`, the sets after `commands` commands,
// and write to `next`. Were they to write to `values` directly, a rule could build on another's
// result within the same round, and the command count would no longer be a lower bound.
ReachableValues Analysis::run(const GoalCondition& goal) {
    goal_room_ = goal.only_room().value_or(kNoRecord);
    ReachableValues values;
    start(values);
    const auto goal_reached = [&](const ReachableValues& v) { return goal.may_be_met(v); };
    for (std::int32_t commands = 0;; ++commands) {
        // Recorded once, in the first round whose sets allow the goal; it is 0 when the starting
        // state already may meet it, and stays negative when no round does.
        if (values.goal_commands < 0 && goal_reached(values)) {
            values.goal_commands = commands;
        }
        ReachableValues next = values;
        for (std::size_t r = 0; r < rules_.size(); ++r) {
            Rooms where;
            if (candidate_[r] && applies(values, r, where).holds()) {
                // Play has ended in the goal room, so no rule may start from there. A rule that
                // could hold only in that room is skipped and not marked as able to win.
                if (stop_at_goal_ && goal_room_ >= 0) {
                    where[static_cast<std::size_t>(goal_room_)] = false;
                    if (!any_room(where)) {
                        continue;
                    }
                }
                // Each rule is judged by itself: whether another rule would win the same command
                // is not considered, which again errs only towards more reachable states.
                next.rule_may_win[r] = true;
                apply(values, r, where, next);
            }
        }
        // Widening comes before the comparison, so that both sides are in widened form and the
        // loop stops as soon as a round adds nothing.
        widen_blind(next);
        if (next == values) {
            return values;
        }
        values = std::move(next);
    }
}

// Takes the predicate twice: `p` as written, for the words of the message, and `q` as resolved,
// for its type and index. It words a failure `applies` has already found and does not test again
// whether the predicate fails.
std::string predicate_lack(const Game& game, const ReachableValues& values, const Predicate& p,
                           const ResolvedPredicate& q) {
    if (q.type == PREDICATE_INVALID) {
        return "an invalid predicate never holds";
    }
    if (q.index == kNoRecord) {
        return "it needs " + p.argument + ", which no table defines";
    }
    const auto index = static_cast<std::size_t>(q.index);
    switch (q.type) {
        case PREDICATE_IN:
            return "it needs IN(" + p.argument + "), but room " + p.argument + " is never entered";
        case PREDICATE_HAS_ITEM:
            return "it needs HAS_ITEM(" + p.argument + "), but item " + p.argument +
                   " is never carried";
        case PREDICATE_ITEM_HERE:
            return "it needs ITEM_HERE(" + p.argument + "), but item " + p.argument +
                   " never lies in a room the player can be in";
        // certain_room finds a room here, since `applies` fails this predicate for a known item
        // only when the item surely lies in one. Calling this for a predicate that did not fail
        // could index the room table with kNoRecord.
        case PREDICATE_ITEM_NOT_HERE:
            return "it needs ITEM_NOT_HERE(" + p.argument + "), but item " + p.argument +
                   " always lies in room " +
                   game.rooms->entries[static_cast<std::size_t>(certain_room(values.items[index]))]
                       .name;
        case PREDICATE_ENABLED:
            return "it needs ENABLED(" + p.argument + "), but flag " + p.argument +
                   " never rises above 0";
        default:
            break;
    }
    return "it never holds";
}

// The causes are tried from the outside in. Priority comes first because a rule below -1 is no
// candidate either, and would otherwise be blamed on its words. `failing` is set only when one
// predicate is at fault, which tells the caller whether there is something to trace further.
std::string Analysis::lack(const ReachableValues& values, std::size_t r,
                           std::int32_t& failing) const {
    failing = -1;
    const Action& action = game_.actions->entries[r];
    if (action.priority < -1) {
        return "its priority " + std::to_string(action.priority) + " is below -1";
    }
    if (!candidate_[r]) {
        return "no command a player can type matches its words";
    }
    Rooms where;
    const Failure failure = applies(values, r, where);
    if (failure.predicate >= 0) {
        failing = failure.predicate;
        const auto k = static_cast<std::size_t>(failure.predicate);
        // The written and the resolved predicates are indexed alike, so `k` picks the same one in
        // both.
        return predicate_lack(game_, values, action.predicates[k], rules_[r].predicates[k]);
    }
    if (failure.together) {
        return "its predicates never hold together";
    }
    return "it applies";
}

// What an effect makes hold: the effects that raise a flag, enter a room or
// take an item, for the predicate that tests it; empty for the others.
struct Producer {
    std::vector<EffectType> effects;
    const char* verb;   // "raises it"
    const char* kind;   // "flag"
    std::size_t table;  // kFlags
};

Producer producer_of(PredicateType type) {
    switch (type) {
        case PREDICATE_ENABLED:
            return {{EFFECT_ENABLE, EFFECT_INCREMENT}, "raises it", "flag", kFlags};
        case PREDICATE_IN:
            return {{EFFECT_GOTO}, "leads there", "room", kRooms};
        case PREDICATE_HAS_ITEM:
            return {{EFFECT_TAKE}, "takes it", "item", kItems};
        default:
            // No effects means that the predicate is not traced; the table is then out of range,
            // so callers must check `effects` before using it.
            return {{}, "", "", kTableCount};
    }
}

// Explains why rules never apply, following each failing predicate back
// through the rules that would make it hold to a name that finds nothing.
class LackTracer {
  public:
    // `reach` and `names` are kept by reference and must outlive the tracer. The empty blind set
    // does no harm, as only `lack` is called on this analysis and it does not look at blind items.
    LackTracer(Game& game, const std::vector<Move>& moves, const ReachableValues& reach,
               const FindingNames& names)
        : game_(game),
          analysis_(game, moves, {}),
          rules_(resolve_rules(game)),
          reach_(reach),
          names_(names),
          traced_(rules_.size(), false) {}

    std::string goal_lack(std::int32_t goal_room);

  private:
    std::string rule_lack(std::size_t r);
    // Why no rule makes the predicate on record `index` hold, from the
    // rules that would and the effects whose name finds nothing.
    std::string producers_lack(const Producer& producer, std::int32_t index);
    std::string broken_effects(const Producer& producer, std::int32_t index) const;
    bool produces(std::size_t r, const Producer& producer, std::int32_t index) const;

    const Game& game_;
    Analysis analysis_;
    std::vector<ResolvedRule> rules_;
    const ReachableValues& reach_;
    const FindingNames& names_;
    std::vector<bool> traced_;  // rules explained already (or being explained)
};

// `index` must be a real record. Given kNoRecord, it would match every effect of the right type
// whose name found nothing.
bool LackTracer::produces(std::size_t r, const Producer& producer, std::int32_t index) const {
    return std::any_of(
        rules_[r].effects.begin(), rules_[r].effects.end(), [&](const ResolvedEffect& e) {
            return e.index == index && std::find(producer.effects.begin(), producer.effects.end(),
                                                 e.type) != producer.effects.end();
        });
}

// "; this follows from actions.txt:4 (OPEN DOOR), whose ENABLE(DOR_OPEN)
// names no flag", for each effect of the producer's kind that names nothing
// and whose name is a slip of the name of record `index`.
std::string LackTracer::broken_effects(const Producer& producer, std::int32_t index) const {
    const std::vector<std::string> names = record_names(game_, producer.table);
    const std::string& meant = names[static_cast<std::size_t>(index)];
    std::string text;
    for (std::size_t r = 0; r < rules_.size(); ++r) {
        const Action& action = game_.actions->entries[r];
        for (std::size_t k = 0; k < rules_[r].effects.size(); ++k) {
            const ResolvedEffect& e = rules_[r].effects[k];
            // The nearest name in the whole table must be the one meant, so a misspelt effect that
            // is closer to another record is not blamed for this one.
            if (e.index == kNoRecord &&
                std::find(producer.effects.begin(), producer.effects.end(), e.type) !=
                    producer.effects.end() &&
                closest(action.effects[k].argument, names) == meant) {
                text += (text.empty() ? "; this follows from " : ", and from ") + names_.rules[r] +
                        ", whose " + effect_text(action.effects[k]) + " names no " + producer.kind;
            }
        }
    }
    return text;
}

// An empty result means there is nothing to add to the caller's sentence. That is so when a
// producer may win, when no rule produces the value and no misspelt effect explains it, and when
// every producer has been explained already.
std::string LackTracer::producers_lack(const Producer& producer, std::int32_t index) {
    std::vector<std::size_t> producers;
    for (std::size_t r = 0; r < rules_.size(); ++r) {
        if (produces(r, producer, index)) {
            if (reach_.rule_may_win[r]) {
                return "";  // the value is produced; what fails lies elsewhere
            }
            producers.push_back(r);
        }
    }
    if (producers.empty()) {
        const std::string broken = broken_effects(producer, index);
        return broken.empty() ? "" : std::string("; no rule ") + producer.verb + broken;
    }
    std::string text;
    for (const std::size_t r : producers) {
        // Skipping traced rules is what ends the recursion with rule_lack. If rule A needs a flag
        // that only B raises, and B one that only A raises, the trace goes from A to B and stops
        // there.
        if (!traced_[r]) {
            text += (text.empty() ? "" : "; ") + rule_lack(r);
        }
    }
    if (text.empty()) {
        return "";
    }
    // The wording follows the number of producers, not of those explained here: with two
    // producers, one of them traced earlier, it still reads "as no rule that".
    return std::string(producers.size() == 1 ? ", as the one rule that " : ", as no rule that ") +
           producer.verb + (producers.size() == 1 ? " never applies: " : " ever applies: ") + text;
}

std::string LackTracer::rule_lack(std::size_t r) {
    // Must be set before producers_lack is called, or a rule that depends on itself would be
    // followed without end.
    traced_[r] = true;
    std::int32_t failing = -1;
    std::string text = names_.rules[r] + ": " + analysis_.lack(reach_, r, failing);
    if (failing >= 0) {
        const ResolvedPredicate& p = rules_[r].predicates[static_cast<std::size_t>(failing)];
        const Producer producer = producer_of(p.type);
        // Only a failing predicate on a known record, and of a kind that producer_of covers, is
        // followed further; for the rest the reason from `lack` stands alone.
        if (p.index != kNoRecord && !producer.effects.empty()) {
            text += producers_lack(producer, p.index);
        }
    }
    return text;
}

std::string LackTracer::goal_lack(std::int32_t goal_room) {
    const Producer producer = producer_of(PREDICATE_IN);
    // Each rule into the goal is explained once, at the top.
    std::vector<std::size_t> into_goal;
    for (std::size_t r = 0; r < rules_.size(); ++r) {
        if (produces(r, producer, goal_room)) {
            into_goal.push_back(r);
            // All rules into the goal are marked before the first is explained. Otherwise one of
            // them could turn up nested in another's explanation and then again in the list.
            traced_[r] = true;
        }
    }
    std::vector<std::string> lacks;
    for (const std::size_t r : into_goal) {
        lacks.push_back(rule_lack(r));
    }
    const std::string& goal = game_.rooms->entries[static_cast<std::size_t>(goal_room)].name;
    if (lacks.empty()) {
        // When two rooms share a name, the lookup gives the first. If rooms 2 and 5 are both named
        // CAVE and the goal is 5, every GOTO(CAVE) counts for room 2 and `into_goal` stays empty;
        // the message then says so, instead of claiming that no such GOTO exists.
        const std::int32_t first = index_of_name(*game_.rooms, goal);
        bool leads_to_first = false;
        for (std::size_t r = 0; r < rules_.size() && first != goal_room && first != kNoRecord;
             ++r) {
            leads_to_first = leads_to_first || produces(r, producer, first);
        }
        if (leads_to_first) {
            return "no rule leads there, as each GOTO(" + goal +
                   ") leads to the first room of that name, " +
                   names_.rooms[static_cast<std::size_t>(first)];
        }
        const std::string broken = broken_effects(producer, goal_room);
        return broken.empty() ? "no rule leads there (no GOTO(" + goal + ") in actions.txt)"
                              : "no rule leads there" + broken;
    }
    std::string reason = lacks.size() == 1
                             ? std::string("the one rule that leads there never applies: ")
                             : "none of the " + std::to_string(lacks.size()) +
                                   " rules that lead there ever applies: ";
    for (std::size_t i = 0; i < lacks.size(); ++i) {
        reason += (i > 0 ? "; " : "") + lacks[i];
    }
    return reason;
}

}  // namespace

// add_value keeps the values sorted, so the last is the greatest: {-1, 0, 2} may be positive, {-1,
// 0} may not. An empty set that is not `any` never is.
bool ValueSet::may_be_positive() const {
    return any || (!values.empty() && values.back() > 0);
}

ReachableValues over_approximate(Game& game, const std::vector<Move>& moves,
                                 const GoalCondition& goal, const BlindItems& blind) {
    return Analysis(game, moves, blind).run(goal);
}

ReachableValues over_approximate(Game& game, const std::vector<Move>& moves, std::int32_t goal_room,
                                 const BlindItems& blind) {
    return over_approximate(game, moves, GoalCondition::room(game, goal_room), blind);
}

// Nothing is blind here, and play stops on entering the goal. The stop works only for a goal that
// is a single room; with any other condition the result is that of over_approximate without blind
// items.
ReachableValues over_approximate_before_goal(Game& game, const std::vector<Move>& moves,
                                             const GoalCondition& goal) {
    return Analysis(game, moves, {}, true).run(goal);
}

// Only a goal that is one room is traced back through the rules; any other condition is explained
// predicate by predicate. `reach` must come from the same game and moves, since its sets are
// indexed by the same rule, room, flag and item numbers.
std::string unreachable_goal_reason(Game& game, const std::vector<Move>& moves,
                                    const ReachableValues& reach, const GoalCondition& goal,
                                    const FindingNames& names) {
    if (const std::optional<std::int32_t> room = goal.only_room()) {
        return LackTracer(game, moves, reach, names).goal_lack(*room);
    }
    return goal.never_met_because(game, reach);
}
