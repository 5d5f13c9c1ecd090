// Checks how the tables use one another: rooms no GOTO leads to, flags that
// are only tested or only changed, words no rule uses or nothing finds,
// synonyms and names listed twice, rooms without a description.
#include <map>
#include <set>
#include <string>

#include "language.hpp"
#include "lint/lint.hpp"
#include "model/resolved_rules.hpp"
#include "symbolic/play_verdicts.hpp"

namespace {

// What the rules and descriptions refer to, filled once by collect_uses and only read by the
// checks. Rooms and flags are held by name, because predicates and effects carry their argument as
// text. Words are held by address, so a lookup matches only the very record in the word table that
// a rule points at.
struct Uses {
    std::set<std::string> goto_targets;
    std::set<std::string> tested_flags;
    std::set<std::string> changed_flags;
    std::set<const Word*> rule_words;
};

// Asks the language which state a predicate reads instead of naming predicate types here, so each
// type that reads a flag counts as a test of it.
void note_predicates(const PredicateList& predicates, Uses& uses) {
    for (const Predicate& predicate : predicates) {
        if (predicate_reads(predicate.type).has(StatePart::flag)) {
            uses.tested_flags.insert(predicate.argument);
        }
    }
}

// Walks the actions first, then the room descriptions, because a flag that only a description
// tests still counts as tested. Descriptions contribute predicates alone; GOTO targets, changed
// flags and rule words come from the actions.
Uses collect_uses(const Game& game) {
    Uses uses;
    for (std::int32_t i = 0; i < game.actions->count; ++i) {
        const Action& action = game.actions->entries[static_cast<std::size_t>(i)];
        note_predicates(action.predicates, uses);
        for (const Effect& effect : action.effects) {
            const StateParts writes = effect_writes(effect.type);
            // The argument is one text that names either a room or a flag, so what the effect
            // writes decides which set it goes into. The room is asked about first, and an effect
            // goes into at most one set.
            if (writes.has(StatePart::room)) {
                uses.goto_targets.insert(effect.argument);
            } else if (writes.has(StatePart::flag)) {
                uses.changed_flags.insert(effect.argument);
            }
        }
        for (std::int32_t w = 0; w < action.word_count; ++w) {
            uses.rule_words.insert(action.words[static_cast<std::size_t>(w)]);
        }
    }
    for (std::int32_t i = 0; i < game.room_ins->count; ++i) {
        note_predicates(game.room_ins->entries[static_cast<std::size_t>(i)].predicates, uses);
    }
    return uses;
}

// Warns about each record whose name an earlier record already has; returns
// whether record `i` is the first of its name.
template <typename Table>
std::vector<bool> first_of_name(const LoadedTables& loaded, const Table& table,
                                std::size_t table_id, const char* kind, Findings& findings) {
    std::map<std::string, int> first_line;
    // Indexed like the table's entries. It starts all true and is cleared only for repeats, which
    // lets the callers skip those by position.
    std::vector<bool> first(static_cast<std::size_t>(table.count), true);
    for (std::int32_t i = 0; i < table.count; ++i) {
        const std::string& name = table.entries[static_cast<std::size_t>(i)].name;
        const int line = loaded.record_line(table_id, i);
        const auto [it, inserted] = first_line.emplace(name, line);
        if (!inserted) {
            first[static_cast<std::size_t>(i)] = false;
            findings.warning(table_id, line,
                             std::string(kind) + " " + quoted_name(name) + " is already on line " +
                                 std::to_string(it->second) +
                                 ", which every lookup finds; this line is never used");
        }
    }
    return first;
}

// Exact: "room 'CELLAR' is never entered (exact, ...): no rule that leads
// to it ever wins: actions.txt:7".
std::string never_entered(const LoadedTables& loaded, const Room& room, const NeverReason& reason) {
    std::string text = "room " + quoted_name(room.name) +
                       " is never entered (exact, over every state play can reach): ";
    // This kind is answered before `by` is looked at, as there are no rules to list.
    if (reason.kind == NeverReason::Kind::no_goto) {
        return text + "no GOTO leads to it";
    }
    text += reason.by.size() == 1 ? "the one rule that leads to it never wins: "
                                  : "no rule that leads to it ever wins: ";
    // `by` holds positions in the action table, which record_line turns into lines of the file,
    // separated by commas.
    for (std::size_t i = 0; i < reason.by.size(); ++i) {
        text += (i == 0 ? "" : ", ") + loaded.path(kActions) + ":" +
                std::to_string(loaded.record_line(kActions, reason.by[i]));
    }
    return text;
}

// With `exact` null, a room counts as never entered only if no effect names it, so a room whose
// rules can never win goes unnoticed. With verdicts, room_entered and room_reasons are read at the
// room's position in the table, so both need an entry for each room.
void check_rooms(const LoadedTables& loaded, const Uses& uses, const PlayVerdicts* exact,
                 Findings& findings) {
    const Game& game = *loaded.game;
    const std::vector<bool> first = first_of_name(loaded, *game.rooms, kRooms, "room", findings);
    for (std::int32_t i = 0; i < game.rooms->count; ++i) {
        const Room& room = game.rooms->entries[static_cast<std::size_t>(i)];
        const int line = loaded.record_line(kRooms, i);
        // A repeated name already has its warning from first_of_name, and lookups find the earlier
        // record, so more findings about this one would only be noise.
        if (!first[static_cast<std::size_t>(i)]) {
            continue;
        }
        if (exact != nullptr) {
            const auto at = static_cast<std::size_t>(i);
            if (!exact->room_entered[at]) {
                findings.warning(kRooms, line,
                                 never_entered(loaded, room, exact->room_reasons[at]));
            }
        } else if (i > 0 && uses.goto_targets.count(room.name) == 0) {
            // The first room does not get here: play opens in it, so it needs no GOTO.
            findings.warning(
                kRooms, line,
                "no GOTO leads to room " + quoted_name(room.name) + ", so it is never entered");
        }
        // Asked whether or not the room can be entered, so one room may get both warnings.
        if (!room_has_description(game, room)) {
            findings.warning(kRooms, line,
                             "room " + quoted_name(room.name) +
                                 " has no description; entering it shows the first line of "
                                 "room_ins.txt");
        }
    }
}

void check_flags(const LoadedTables& loaded, const Uses& uses, Findings& findings) {
    const Game& game = *loaded.game;
    const std::vector<bool> first = first_of_name(loaded, *game.flags, kFlags, "flag", findings);
    for (std::int32_t i = 0; i < game.flags->count; ++i) {
        const Flag& flag = game.flags->entries[static_cast<std::size_t>(i)];
        // The sets are keyed by name, so a repeated flag would get the same answer as the first
        // one and be reported twice.
        if (!first[static_cast<std::size_t>(i)]) {
            continue;
        }
        const bool tested = uses.tested_flags.count(flag.name) > 0;
        const bool changed = uses.changed_flags.count(flag.name) > 0;
        const int line = loaded.record_line(kFlags, i);
        // No effect touches the flag, so it keeps its starting value and the test has one outcome:
        // a value of 1 holds, while 0 or a negative one fails. A flag that is both tested and
        // changed gets no finding from this chain.
        if (tested && !changed) {
            findings.warning(kFlags, line,
                             "flag " + quoted_name(flag.name) +
                                 " is tested but never changed, so ENABLED(" + flag.name +
                                 ") always " + (flag.value > 0 ? "holds" : "fails"));
        } else if (changed && !tested) {
            findings.warning(kFlags, line,
                             "flag " + quoted_name(flag.name) + " is changed but never tested");
        } else if (!tested && !changed) {
            findings.warning(kFlags, line,
                             "flag " + quoted_name(flag.name) + " is never tested or changed");
        }
    }
}

// The word on an earlier line that lists `synonym`, if any.
const Word* earlier_word_listing(const WordTable& words, std::int32_t before,
                                 const std::string& synonym, std::int32_t& index) {
    // The caller's `index` is the loop counter itself. On a match it is left at the row of the
    // returned word; without one it ends at `before`, so it means something only when the result
    // is not null.
    for (index = 0; index < before; ++index) {
        const Word& word = words.entries[static_cast<std::size_t>(index)];
        for (const std::string& other : word.synonyms) {
            if (other == synonym) {
                return &word;
            }
        }
    }
    return nullptr;
}

// Searches only the rows above `i`, so a clash is reported at the later word and not at both. If
// rows 0, 2 and 5 list the same synonym, rows 2 and 5 each get a warning that names row 0.
void check_synonyms(const LoadedTables& loaded, std::int32_t i, Findings& findings) {
    const WordTable& words = *loaded.game->words;
    const Word& word = words.entries[static_cast<std::size_t>(i)];
    const int line = loaded.record_line(kWords, i);
    if (word.synonyms.empty()) {
        findings.error(
            kWords, line,
            "the word " + quoted_name(word.name) + " has no synonyms, so nothing finds it");
    }
    for (const std::string& synonym : word.synonyms) {
        std::int32_t index = 0;
        if (const Word* earlier = earlier_word_listing(words, i, synonym, index)) {
            findings.warning(kWords, line,
                             "the synonym " + quoted_name(synonym) +
                                 " is also listed by the word " + quoted_name(earlier->name) +
                                 " on line " + std::to_string(loaded.record_line(kWords, index)) +
                                 ", which always finds it; here it is never found");
        }
    }
}

// A comment line, or a line without "|": lint_lines has said what is wrong.
bool said_already(const LoadedTables& loaded, std::int32_t word) {
    const std::string_view text = loaded.record_text(kWords, word);
    // Emptiness has to be tested first, since front() on an empty view is undefined.
    return text.empty() || text.front() == '#' || text.find('|') == std::string_view::npos;
}

void check_words(const LoadedTables& loaded, const Uses& uses, Findings& findings) {
    const WordTable& words = *loaded.game->words;
    for (std::int32_t i = 0; i < words.count; ++i) {
        // This must stay a reference: rule_words is searched by address below, and a copy would
        // match no rule.
        const Word& word = words.entries[static_cast<std::size_t>(i)];
        // Skipping here keeps one malformed line from also collecting findings about missing
        // synonyms and an unused word.
        if (said_already(loaded, i)) {
            continue;
        }
        check_synonyms(loaded, i, findings);
        if (uses.rule_words.count(&word) == 0) {
            findings.warning(kWords, loaded.record_line(kWords, i),
                             "no rule uses the word " + quoted_name(word.name) +
                                 ", so a command that starts with it is answered \"I don't know "
                                 "how to ...\"");
        }
    }
}

}  // namespace

// The uses must be collected before the three checks that read them. Items are checked for
// repeated names only, so the vector first_of_name returns is dropped there. `exact` may be null
// and is passed on as it is.
void lint_usage(const LoadedTables& loaded, Findings& findings, const PlayVerdicts* exact) {
    const Uses uses = collect_uses(*loaded.game);
    check_words(loaded, uses, findings);
    check_flags(loaded, uses, findings);
    check_rooms(loaded, uses, exact, findings);
    first_of_name(loaded, *loaded.game->items, kItems, "item", findings);
}

// Compares addresses, so `room` must be the element of game.rooms itself and not a copy.
// Conditions are ignored: a description that can never hold still counts. The checks of room entry
// and of the start rely on this to leave rooms without any description to check_rooms.
bool room_has_description(const Game& game, const Room& room) {
    for (std::int32_t i = 0; i < game.room_ins->count; ++i) {
        if (game.room_ins->entries[static_cast<std::size_t>(i)].room == &room) {
            return true;
        }
    }
    return false;
}
