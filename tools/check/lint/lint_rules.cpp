// Finds rules and descriptions that can certainly never win the priority
// search: a priority below -1, predicates that never hold together, a room
// the player is never in, or another candidate that holds whenever they do
// and always ranks higher. Where the verdicts over every state play can
// reach were found, they take the place of these, exactly.
#include <algorithm>
#include <set>

#include "language.hpp"
#include "lint/lint.hpp"
#include "model/resolved_rules.hpp"
#include "model/table_text.hpp"
#include "symbolic/play_verdicts.hpp"

namespace {

bool same_predicate(const Predicate& a, const Predicate& b) {
    return a.type == b.type && a.argument == b.argument;
}

bool has_invalid(const PredicateList& predicates) {
    return std::any_of(predicates.begin(), predicates.end(),
                       [](const Predicate& p) { return p.type == PREDICATE_INVALID; });
}

// Whether `p` holds whenever `q` does: the same predicate, or a carried
// item, which lies in no room and so not here either.
bool implies(const Predicate& q, const Predicate& p) {
    return same_predicate(p, q) || (p.type == PREDICATE_ITEM_NOT_HERE &&
                                    q.type == PREDICATE_HAS_ITEM && p.argument == q.argument);
}

// Whether every predicate of `weaker` (ignoring "*") is implied by one of
// `stronger`'s, so `weaker` holds in every state in which `stronger` holds.
bool implied_by(const PredicateList& weaker, const PredicateList& stronger) {
    return std::all_of(weaker.begin(), weaker.end(), [&](const Predicate& p) {
        return p.type == PREDICATE_ANY ||
               std::any_of(stronger.begin(), stronger.end(),
                           [&](const Predicate& q) { return implies(q, p); });
    });
}

// Two predicates that cannot both hold: the player is in one room at a time,
// and an item lying here is neither elsewhere nor carried.
bool exclusive(const Predicate& a, const Predicate& b) {
    if (a.argument.empty() || b.argument.empty()) {
        return false;  // never holds on its own: an error of lint_names
    }
    if (a.type == PREDICATE_IN && b.type == PREDICATE_IN) {
        return a.argument != b.argument;
    }
    if (a.argument != b.argument || a.type != PREDICATE_ITEM_HERE) {
        return false;
    }
    return b.type == PREDICATE_ITEM_NOT_HERE || b.type == PREDICATE_HAS_ITEM;
}

// "IN(A) and IN(B)" when two predicates of the list exclude each other.
std::string contradiction(const PredicateList& predicates) {
    for (const Predicate& a : predicates) {
        for (const Predicate& b : predicates) {
            if (exclusive(a, b)) {
                return predicate_text(a) + " and " + predicate_text(b);
            }
        }
    }
    return "";
}

// A candidate of the priority search: its place in its table and what the
// search looks at.
struct Candidate {
    std::int32_t index;
    std::int32_t priority;
    const PredicateList* predicates;
};

// Whether `s` wins over `r` whenever `r` could win: `s` holds whenever `r`
// does, and ranks higher (a higher priority, or the same and a later line).
bool always_beats(const Candidate& s, const Candidate& r) {
    if (s.index == r.index || s.priority < -1 || has_invalid(*s.predicates)) {
        return false;
    }
    const bool ranks_higher =
        s.priority > r.priority || (s.priority == r.priority && s.index > r.index);
    return ranks_higher && implied_by(*s.predicates, *r.predicates);
}

// Whether the words of rule `s` are the first words of rule `r`, so `s`
// matches every command that `r` matches.
bool words_cover(const Action& s, const Action& r) {
    if (s.word_count <= 0 || s.word_count > r.word_count) {
        return false;
    }
    for (std::int32_t i = 0; i < s.word_count; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (s.words[slot] == nullptr || s.words[slot] != r.words[slot]) {
            return false;
        }
    }
    return true;
}

std::string beaten_message(const char* what, const Candidate& s, const Candidate& r, int line) {
    return std::string(what) + ": the one on line " + std::to_string(line) +
           " holds whenever it does and " +
           (s.priority > r.priority ? "has a higher priority (" + std::to_string(s.priority) + ")"
                                    : std::string("has the same priority and comes later"));
}

// The rooms the player can ever be in: the first, and those a GOTO names.
using Rooms = std::set<std::string, std::less<>>;

Rooms rooms_entered(const Game& game) {
    Rooms entered;
    if (game.rooms->count > 0) {
        entered.insert(game.rooms->entries[0].name);
    }
    for (std::int32_t i = 0; i < game.actions->count; ++i) {
        for (const Effect& effect : game.actions->entries[static_cast<std::size_t>(i)].effects) {
            if (effect_writes(effect.type).has(StatePart::room)) {
                entered.insert(effect.argument);
            }
        }
    }
    return entered;
}

// "IN(CELLAR) never holds: no GOTO leads to room 'CELLAR'", or empty.
std::string room_never_entered(const PredicateList& predicates, const Game& game,
                               const Rooms& entered) {
    for (const Predicate& p : predicates) {
        if (p.type == PREDICATE_IN && entered.count(p.argument) == 0 &&
            record_index(game, kRooms, p.argument) != kNoRecord) {
            return predicate_text(p) + " never holds: no GOTO leads to room " +
                   quoted_name(p.argument);
        }
    }
    return "";
}

// Why a candidate can never win on its own account; empty when it can.
std::string own_fault(const Candidate& c, const Game& game, const Rooms& entered) {
    if (c.priority < -1) {
        return "its priority " + std::to_string(c.priority) + " is below -1";
    }
    const std::string both = contradiction(*c.predicates);
    return both.empty() ? room_never_entered(*c.predicates, game, entered)
                        : both + " never hold together";
}

bool can_match(const Action& action) {
    if (action.word_count <= 0 || has_invalid(action.predicates)) {
        return false;
    }
    for (std::int32_t i = 0; i < action.word_count; ++i) {
        if (action.words[static_cast<std::size_t>(i)] == nullptr) {
            return false;
        }
    }
    return true;
}

// "the one on line 4", "one of those on lines 4, 9 and 12".
std::string lines_text(const LoadedTables& loaded, std::size_t table,
                       const std::vector<std::int32_t>& records) {
    if (records.size() == 1) {
        return "the one on line " + std::to_string(loaded.record_line(table, records[0]));
    }
    std::string text = "one of those on lines ";
    for (std::size_t i = 0; i < records.size(); ++i) {
        text += i == 0 ? "" : i + 1 == records.size() ? " and " : ", ";
        text += std::to_string(loaded.record_line(table, records[i]));
    }
    return text;
}

constexpr const char* kExact = " (exact, over every state play can reach): ";

std::string exact_rule_reason(const LoadedTables& loaded, const Action& r,
                              const NeverReason& reason) {
    switch (reason.kind) {
        case NeverReason::Kind::low_priority:
            return "its priority " + std::to_string(r.priority) + " is below -1";
        case NeverReason::Kind::outranked:
            return "whenever it holds, a rule of higher rank holds too: " +
                   lines_text(loaded, kActions, reason.by);
        default:
            break;
    }
    return reason.predicate.empty() ? "its predicates never hold together"
                                    : reason.predicate + " never holds";
}

std::string exact_description_reason(const LoadedTables& loaded, const RoomIn& d,
                                     const NeverReason& reason) {
    switch (reason.kind) {
        case NeverReason::Kind::low_priority:
            return "its priority " + std::to_string(d.priority) + " is below -1";
        case NeverReason::Kind::room_never_entered:
            return "its room " + quoted_name(d.room->name) + " is never entered";
        case NeverReason::Kind::outranked:
            return "whenever it holds as the room is described, one of higher rank holds too: " +
                   lines_text(loaded, kRoomIns, reason.by);
        default:
            break;
    }
    return (reason.predicate.empty() ? std::string("its predicates never hold together")
                                     : reason.predicate + " never holds") +
           " as the room is described (on entering it for the first time, or looking around)";
}

void check_action(const LoadedTables& loaded, const Rooms& entered, std::int32_t r_index,
                  const PlayVerdicts* exact, Findings& findings) {
    const ActionTable& actions = *loaded.game->actions;
    const Action& r = actions.entries[static_cast<std::size_t>(r_index)];
    const int line = loaded.record_line(kActions, r_index);
    if (!can_match(r)) {
        return;  // already an error
    }
    if (exact != nullptr) {
        const auto at = static_cast<std::size_t>(r_index);
        const NeverReason& reason = exact->rule_reasons[at];
        if (!exact->rule_wins[at] && reason.kind != NeverReason::Kind::never_typed) {
            findings.warning(
                kActions, line,
                std::string("the rule never wins") + kExact + exact_rule_reason(loaded, r, reason));
        }
        return;
    }
    const Candidate rc{r_index, r.priority, &r.predicates};
    if (const std::string fault = own_fault(rc, *loaded.game, entered); !fault.empty()) {
        findings.warning(kActions, line, "the rule never wins: " + fault);
        return;
    }
    for (std::int32_t s_index = 0; s_index < actions.count; ++s_index) {
        const Action& s = actions.entries[static_cast<std::size_t>(s_index)];
        const Candidate sc{s_index, s.priority, &s.predicates};
        if (words_cover(s, r) && always_beats(sc, rc)) {
            findings.warning(kActions, line,
                             beaten_message("the rule never wins", sc, rc,
                                            loaded.record_line(kActions, s_index)));
            return;
        }
    }
}

void check_description(const LoadedTables& loaded, const Rooms& entered, std::int32_t d_index,
                       const PlayVerdicts* exact, Findings& findings) {
    const RoomInTable& room_ins = *loaded.game->room_ins;
    const RoomIn& d = room_ins.entries[static_cast<std::size_t>(d_index)];
    const int line = loaded.record_line(kRoomIns, d_index);
    if (d.room == nullptr || has_invalid(d.predicates)) {
        return;  // already an error
    }
    if (exact != nullptr) {
        const auto at = static_cast<std::size_t>(d_index);
        if (!exact->description_shown[at]) {
            findings.warning(
                kRoomIns, line,
                std::string("the description is never shown") + kExact +
                    exact_description_reason(loaded, d, exact->description_reasons[at]));
        }
        return;
    }
    const Candidate dc{d_index, d.priority, &d.predicates};
    std::string fault = own_fault(dc, *loaded.game, entered);
    for (const Predicate& p : d.predicates) {
        if (fault.empty() && p.type == PREDICATE_IN && p.argument != d.room->name) {
            fault = predicate_text(p) + " never holds in room " + quoted_name(d.room->name);
        }
    }
    if (!fault.empty()) {
        findings.warning(kRoomIns, line, "the description is never shown: " + fault);
        return;
    }
    for (std::int32_t e_index = 0; e_index < room_ins.count; ++e_index) {
        const RoomIn& e = room_ins.entries[static_cast<std::size_t>(e_index)];
        const Candidate ec{e_index, e.priority, &e.predicates};
        if (e.room == d.room && always_beats(ec, dc)) {
            findings.warning(kRoomIns, line,
                             beaten_message("the description is never shown", ec, dc,
                                            loaded.record_line(kRoomIns, e_index)));
            return;
        }
    }
}

}  // namespace

void lint_rules(const LoadedTables& loaded, Findings& findings, const PlayVerdicts* exact) {
    const Rooms entered = rooms_entered(*loaded.game);
    for (std::int32_t i = 0; i < loaded.game->actions->count; ++i) {
        check_action(loaded, entered, i, exact, findings);
    }
    for (std::int32_t i = 0; i < loaded.game->room_ins->count; ++i) {
        check_description(loaded, entered, i, exact, findings);
    }
}

Findings& lint_all(LoadedTables& loaded, const PlayVerdicts* exact) {
    Findings& findings = loaded.findings;
    if (loaded.game != nullptr) {
        lint_start(loaded, findings);
        lint_names(loaded, findings);
        lint_texts(loaded, findings);
        lint_typing(loaded, findings);
        lint_usage(loaded, findings, exact);
        lint_rules(loaded, findings, exact);
    }
    findings.sort();
    return findings;
}
