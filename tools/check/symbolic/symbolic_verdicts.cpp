// Which rules win, which descriptions are shown and which rooms are entered
// in play, over the reachable set of a model whose goal no state meets. A
// description is shown when the game starts, when an effect looks around,
// and when an effect enters a room not visited before. The last depends on
// the past, which a state does not hold: for a room where it decides a
// verdict, the states reached without ever entering the room give its first
// entries exactly.
#include "symbolic/symbolic_verdicts.hpp"

#include <algorithm>
#include <chrono>
#include <map>

#include "language.hpp"
#include "model/goal_condition.hpp"
#include "model/table_text.hpp"
#include "symbolic/symbolic_search.hpp"

namespace {

using Clock = std::chrono::steady_clock;

bool outranks(std::int32_t priority, std::int32_t index, std::int32_t other_priority,
              std::int32_t other) {
    return priority > other_priority || (priority == other_priority && index > other);
}

void add_once(std::vector<std::int32_t>& list, std::int32_t index) {
    if (std::find(list.begin(), list.end(), index) == list.end()) {
        list.push_back(index);
    }
}

// A moment midway through a rule at which a room is described: the states
// with the player and the items where the effects so far put them, the
// flags as they were before the rule, and the changes made to those since.
struct Moment {
    bdd states;
    std::map<std::size_t, std::vector<EffectType>> flag_changes;
};

// What the moments at which one room was described showed: per
// description, whether it was shown, whether its predicates (and each one
// alone) held, and the descriptions of higher rank that held with it.
struct Described {
    explicit Described(std::size_t descriptions)
        : shown(descriptions, false),
          held(descriptions, false),
          each_held(descriptions),
          outranked_by(descriptions) {}
    std::vector<bool> shown;
    std::vector<bool> held;
    std::vector<std::vector<bool>> each_held;
    std::vector<std::vector<std::int32_t>> outranked_by;
};

class Judge {
  public:
    Judge(Game& game, const std::vector<Move>& moves, const SymbolicModel& model,
          const bdd& reached)
        : game_(game),
          moves_(moves),
          model_(model),
          reached_(reached),
          rules_(resolve_rules(game)),
          start_room_(take_snapshot(game).current_room) {}

    void judge_rules(PlayVerdicts& v) const;
    void judge_rooms(PlayVerdicts& v) const;
    void judge_descriptions(PlayVerdicts& v) const;

  private:
    const Action& action(std::int32_t r) const {
        return game_.actions->entries[static_cast<std::size_t>(r)];
    }
    const RoomIn& description(std::int32_t d) const {
        return game_.room_ins->entries[static_cast<std::size_t>(d)];
    }
    std::int32_t room_of(const RoomIn& d) const {
        return d.room == nullptr ? kNoRecord
                                 : static_cast<std::int32_t>(d.room - game_.rooms->entries.data());
    }
    std::int32_t descriptions() const { return game_.room_ins->count; }
    bdd holds(const Predicate& p, const Moment& at) const;
    bdd all_hold(const PredicateList& predicates, const Moment& at) const;
    bdd in_room(std::int32_t room) const;
    NeverReason never_holds(const PredicateList& predicates, const bdd& within) const;
    NeverReason rule_reason(std::int32_t r) const;
    bool enters(std::int32_t r, std::int32_t room) const;
    // Runs the rule's effects from `states` until one that describes a room
    // (entering `only_room`, when given, for the first time in the rule),
    // telling `describe` the moment and the room, or kNoRecord for a look.
    template <typename Describe>
    void run_effects(std::int32_t r, const bdd& states, std::int32_t only_room,
                     const Describe& describe) const;
    // Notes what a moment at which `room` is described shows.
    void note(const Moment& at, std::int32_t room, Described& described) const;
    bdd reached_avoiding(std::int32_t room) const;

    Game& game_;
    const std::vector<Move>& moves_;
    const SymbolicModel& model_;
    const bdd& reached_;
    std::vector<ResolvedRule> rules_;
    std::int32_t start_room_;
};

bdd Judge::holds(const Predicate& p, const Moment& at) const {
    if (p.type == PREDICATE_ENABLED) {
        const std::int32_t flag = index_of_name(*game_.flags, p.argument);
        const auto changed = flag == kNoRecord
                                 ? at.flag_changes.end()
                                 : at.flag_changes.find(static_cast<std::size_t>(flag));
        if (changed != at.flag_changes.end()) {
            return model_.flag_set_after(changed->first, changed->second);
        }
    }
    return model_.holds(game_, p);
}

bdd Judge::all_hold(const PredicateList& predicates, const Moment& at) const {
    bdd all = bddtrue;
    for (const Predicate& p : predicates) {
        all &= holds(p, at);
    }
    return all;
}

bdd Judge::in_room(std::int32_t room) const {
    Predicate in;
    in.type = PREDICATE_IN;
    in.argument = game_.rooms->entries[static_cast<std::size_t>(room)].name;
    return model_.holds(game_, in);
}

NeverReason Judge::never_holds(const PredicateList& predicates, const bdd& within) const {
    NeverReason reason{NeverReason::Kind::never_holds, "", {}};
    for (const Predicate& p : predicates) {
        if ((within & model_.holds(game_, p)) == bddfalse) {
            reason.predicate = predicate_text(p);
            break;
        }
    }
    return reason;
}

NeverReason Judge::rule_reason(std::int32_t r) const {
    const Action& a = action(r);
    if (a.priority < -1) {
        return {NeverReason::Kind::low_priority, "", {}};
    }
    const bdd held = reached_ & all_hold(a.predicates, {});
    if (held == bddfalse) {
        return never_holds(a.predicates, reached_);
    }
    NeverReason reason{NeverReason::Kind::never_typed, "", {}};
    for (const Move& move : moves_) {
        if (std::find(move.rules.begin(), move.rules.end(), r) == move.rules.end()) {
            continue;
        }
        reason.kind = NeverReason::Kind::outranked;
        for (const std::int32_t s : move.rules) {
            if (action(s).priority >= -1 && outranks(action(s).priority, s, a.priority, r) &&
                (held & all_hold(action(s).predicates, {})) != bddfalse) {
                add_once(reason.by, s);
            }
        }
    }
    std::sort(reason.by.begin(), reason.by.end());
    return reason;
}

void Judge::judge_rules(PlayVerdicts& v) const {
    const auto count = static_cast<std::size_t>(game_.actions->count);
    v.rule_wins = model_.rules_winning_in(reached_, count);
    v.rule_reasons.assign(count, {});
    for (std::size_t r = 0; r < count; ++r) {
        if (!v.rule_wins[r]) {
            v.rule_reasons[r] = rule_reason(static_cast<std::int32_t>(r));
        }
    }
}

bool Judge::enters(std::int32_t r, std::int32_t room) const {
    const std::vector<ResolvedEffect>& effects = rules_[static_cast<std::size_t>(r)].effects;
    return std::any_of(effects.begin(), effects.end(), [&](const ResolvedEffect& e) {
        return effect_writes(e.type).has(StatePart::room) && e.index == room;
    });
}

// Every effect of a rule runs once it wins, so a room is entered exactly
// when it is the first room or a rule that wins somewhere enters it.
void Judge::judge_rooms(PlayVerdicts& v) const {
    const auto rooms = static_cast<std::int32_t>(game_.rooms->count);
    v.room_entered.assign(static_cast<std::size_t>(rooms), false);
    v.room_reasons.assign(static_cast<std::size_t>(rooms), {});
    for (std::int32_t t = 0; t < rooms; ++t) {
        NeverReason reason{NeverReason::Kind::no_goto, "", {}};
        bool entered = t == start_room_;
        for (std::int32_t r = 0; r < game_.actions->count; ++r) {
            if (enters(r, t)) {
                entered = entered || v.rule_wins[static_cast<std::size_t>(r)];
                reason.kind = NeverReason::Kind::goto_never_runs;
                reason.by.push_back(r);
            }
        }
        v.room_entered[static_cast<std::size_t>(t)] = entered;
        if (!entered) {
            v.room_reasons[static_cast<std::size_t>(t)] = reason;
        }
    }
}

template <typename Describe>
void Judge::run_effects(std::int32_t r, const bdd& states, std::int32_t only_room,
                        const Describe& describe) const {
    Moment at{states, {}};
    for (const ResolvedEffect& e : rules_[static_cast<std::size_t>(r)].effects) {
        if (e.index != kNoRecord && effect_writes(e.type).has(StatePart::flag)) {
            if (model_.flag_field(static_cast<std::size_t>(e.index))) {
                at.flag_changes[static_cast<std::size_t>(e.index)].push_back(e.type);
            }
            continue;
        }
        at.states = model_.after_place_effect(at.states, e);
        const bool entry = effect_writes(e.type).has(StatePart::room) && e.index != kNoRecord;
        if (only_room != kNoRecord) {
            if (entry && e.index == only_room) {
                describe(at, only_room);
                return;
            }
        } else if (entry) {
            describe(at, e.index);
        } else if (e.type == EFFECT_LOOK_ROOM) {
            describe(at, kNoRecord);
        }
    }
}

// The description shown is the one of highest rank among the room's whose
// predicates hold, or the table's first when none does.
void Judge::note(const Moment& at, std::int32_t room, Described& described) const {
    const bdd here = at.states & in_room(room);
    if (here == bddfalse) {
        return;
    }
    std::vector<std::pair<std::int32_t, bdd>> own;  // each description of the room, where it holds
    for (std::int32_t d = 0; d < descriptions(); ++d) {
        if (room_of(description(d)) == room && description(d).priority >= -1) {
            own.emplace_back(d, here & all_hold(description(d).predicates, at));
        }
    }
    bdd none_holds = here;
    for (const auto& [d, held] : own) {
        const auto at_d = static_cast<std::size_t>(d);
        none_holds &= !held;
        const PredicateList& predicates = description(d).predicates;
        described.each_held[at_d].resize(predicates.size(), false);
        for (std::size_t k = 0; k < predicates.size(); ++k) {
            if (!described.each_held[at_d][k] && (here & holds(predicates[k], at)) != bddfalse) {
                described.each_held[at_d][k] = true;
            }
        }
        if (held == bddfalse) {
            continue;
        }
        described.held[at_d] = true;
        bdd shown = held;
        for (const auto& [e, other] : own) {
            if (outranks(description(e).priority, e, description(d).priority, d)) {
                shown &= !other;
                if ((held & other) != bddfalse) {
                    add_once(described.outranked_by[at_d], e);
                }
            }
        }
        if (shown != bddfalse) {
            described.shown[at_d] = true;
        }
    }
    if (none_holds != bddfalse && descriptions() > 0) {
        described.shown[0] = true;
    }
}

bdd Judge::reached_avoiding(std::int32_t room) const {
    bdd reached = model_.start();
    for (bdd before = bddfalse; before != reached && !SymbolicModel::out_of_nodes();) {
        before = reached;
        for (const SymbolicRule& rule : model_.rules()) {
            if (enters(rule.rule, room)) {
                continue;
            }
            for (bdd fresh = reached; fresh != bddfalse;) {
                fresh = model_.image(fresh, rule) & !reached;
                reached |= fresh;
            }
        }
    }
    return reached;
}

// A room is described on entering it only the first time. Entries are
// noted as if each were the first; where that shows a description that
// looking around and the start never do, the room's first entries are
// found from the states reached without entering it, and only they count.
void Judge::judge_descriptions(PlayVerdicts& v) const {
    const auto count = static_cast<std::size_t>(descriptions());
    const auto rooms = static_cast<std::size_t>(game_.rooms->count);
    std::vector<Described> looks(rooms, Described(count));
    std::vector<Described> entries(rooms, Described(count));  // as if each were the first
    if (start_room_ >= 0) {
        note({model_.start(), {}}, start_room_, looks[static_cast<std::size_t>(start_room_)]);
    }
    for (std::int32_t r = 0; r < game_.actions->count; ++r) {
        if (!v.rule_wins[static_cast<std::size_t>(r)]) {
            continue;
        }
        run_effects(r, reached_ & model_.wins(r), kNoRecord,
                    [&](const Moment& at, std::int32_t room) {
                        for (std::size_t t = 0; t < rooms; ++t) {
                            if (room == kNoRecord) {
                                note(at, static_cast<std::int32_t>(t), looks[t]);
                            }
                            if (room == kNoRecord || t == static_cast<std::size_t>(room)) {
                                note(at, static_cast<std::int32_t>(t), entries[t]);
                            }
                        }
                    });
    }
    v.description_shown.assign(count, false);
    v.description_reasons.assign(count, {});
    for (std::size_t t = 0; t < rooms; ++t) {
        const auto room = static_cast<std::int32_t>(t);
        Described& exact = entries[t];
        if (exact.shown != looks[t].shown && room != start_room_) {
            Described& first = looks[t];
            const bdd unvisited = reached_avoiding(room);
            for (std::int32_t r = 0; r < game_.actions->count; ++r) {
                if (v.rule_wins[static_cast<std::size_t>(r)] && enters(r, room)) {
                    run_effects(r, unvisited & model_.wins(r), room,
                                [&](const Moment& at, std::int32_t) { note(at, room, first); });
                }
            }
            exact = first;
        } else if (exact.shown != looks[t].shown) {
            exact = looks[t];  // the first room was visited from the start
        }
        for (std::size_t d = 0; d < count; ++d) {
            v.description_shown[d] = v.description_shown[d] || exact.shown[d];
        }
    }
    for (std::size_t d = 0; d < count; ++d) {
        const RoomIn& shown = description(static_cast<std::int32_t>(d));
        const std::int32_t room = room_of(shown);
        if (v.description_shown[d] || room == kNoRecord) {
            continue;
        }
        const Described& exact = entries[static_cast<std::size_t>(room)];
        NeverReason& reason = v.description_reasons[d];
        if (shown.priority < -1) {
            reason = {NeverReason::Kind::low_priority, "", {}};
        } else if (!v.room_entered[static_cast<std::size_t>(room)]) {
            reason = {NeverReason::Kind::room_never_entered, "", {}};
        } else if (exact.held[d]) {
            reason = {NeverReason::Kind::outranked, "", exact.outranked_by[d]};
            std::sort(reason.by.begin(), reason.by.end());
        } else {
            reason = {NeverReason::Kind::never_holds, "", {}};
            for (std::size_t k = 0; k < exact.each_held[d].size(); ++k) {
                if (!exact.each_held[d][k]) {
                    reason.predicate = predicate_text(shown.predicates[k]);
                    break;
                }
            }
        }
    }
}

}  // namespace

PlayVerdicts play_verdicts(Game& game, const std::vector<Move>& moves, std::size_t memory) {
    const Clock::time_point started = Clock::now();
    PlayVerdicts v;
    const SymbolicSetup setup = build_symbolic(game, moves, GoalCondition::never(), {memory});
    if (!setup.model->unavailable().empty()) {
        v.unavailable = setup.model->unavailable();
        return v;
    }
    if (!setup.reached) {
        v.unavailable = "the symbolic search ran out of its memory budget (--memory raises it)";
        return v;
    }
    v.reach_seconds = std::chrono::duration<double>(Clock::now() - started).count();
    {
        const Judge judge(game, moves, *setup.model, *setup.reached);
        v.states = setup.model->count(*setup.reached);
        v.reductions = setup.model->reductions();
        judge.judge_rules(v);
        judge.judge_rooms(v);
        judge.judge_descriptions(v);
    }
    if (SymbolicModel::out_of_nodes()) {
        v = PlayVerdicts{};
        v.unavailable = "the symbolic search ran out of its memory budget (--memory raises it)";
    }
    v.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return v;
}
