// Checks the names that predicates and effects refer to (they stay text and
// are only looked up in play, where a miss fails silently) and the words of
// each rule (which must be typable for the rule ever to match).
#include <string_view>

#include "lint.hpp"
#include "table_language.hpp"
#include "typing.hpp"

namespace {

// Scans only the first `count` entries and compares the whole name with ==, so a name matches in
// full or not at all.
template <typename Table>
bool has_name(const Table& table, std::string_view name) {
    for (std::int32_t i = 0; i < table.count; ++i) {
        if (table.entries[static_cast<std::size_t>(i)].name == name) {
            return true;
        }
    }
    return false;
}

// Answers true for a table other than rooms, items and flags, so name_problem stays quiet about
// it. A further table whose records can be named needs its own case here, or its misses go
// unreported.
bool name_exists(const Game& game, std::size_t table, std::string_view name) {
    switch (table) {
        case kRooms:
            return has_name(*game.rooms, name);
        case kItems:
            return has_name(*game.items, name);
        case kFlags:
            return has_name(*game.flags, name);
        default:
            break;
    }
    return true;
}

// Whatever is neither rooms nor items reads as "flag", so kTableCount has to be ruled out before
// the call, as name_problem does.
const char* kind_name(std::size_t table) {
    return table == kRooms ? "room" : table == kItems ? "item" : "flag";
}

// Kept in two parts because the callers put the consequence between them: what, then ", so it
// never holds" or ", so it does nothing", then cause.
struct NameProblem {
    std::string what;   // empty when the name is fine
    std::string cause;  // the broken line it follows from, if any
};

// `text` is the predicate or effect as the finding quotes it, and `argument` is the name inside it
// that gets looked up in `table`.
NameProblem name_problem(const LoadedTables& loaded, std::size_t table, const std::string& argument,
                         const std::string& text) {
    // kTableCount stands for a type that refers to no table, so its argument is not checked.
    if (table == kTableCount) {
        return {};
    }
    // Handled before the lookup because the message below would have no name to quote.
    if (argument.empty()) {
        return {text + " names no " + kind_name(table), ""};
    }
    if (!name_exists(*loaded.game, table, argument)) {
        // For the argument "celar" in the rooms table this reads "... names celar, which is no
        // room of rooms.txt", with the likely causes kept apart in the second field.
        return {text + " names " + argument + ", which is no " + kind_name(table) + " of " +
                    std::string(table_file_name(table)),
                loaded.causes.because(table, argument, loaded.path(table)) +
                    loaded.causes.because_of_line_ends(table, loaded.path(table))};
    }
    return {};
}

// `table` is where the predicates are written and only places the finding. The table searched for
// the name comes from the predicate's type. The loop goes on after an error, so two bad names on
// one line give two errors.
void check_predicates(const LoadedTables& loaded, const PredicateList& predicates,
                      std::size_t table, int line, Findings& findings) {
    for (const Predicate& predicate : predicates) {
        const NameProblem problem = name_problem(loaded, named_table(predicate.type),
                                                 predicate.argument, predicate_text(predicate));
        if (!problem.what.empty()) {
            findings.error(table, line, problem.what + ", so it never holds" + problem.cause);
        }
    }
}

void check_effects(const LoadedTables& loaded, const Action& action, int line, Findings& findings) {
    for (const Effect& effect : action.effects) {
        const NameProblem problem =
            name_problem(loaded, named_table(effect.type), effect.argument, effect_text(effect));
        if (!problem.what.empty()) {
            findings.error(kActions, line, problem.what + ", so it does nothing" + problem.cause);
        }
    }
}

// Rule words the loader found but a player cannot type, and commands longer
// than the command line holds.
void check_words(const LoadedTables& loaded, const Action& action, int line, Findings& findings) {
    // Without this case the loop would not run, the length would stay 0 and the rule would pass.
    if (action.word_count == 0) {
        findings.error(kActions, line, "the rule has no words, so it never matches");
        return;
    }
    // Adds up the shortest typable synonyms with one space between words: synonyms of 4 and 3
    // characters make 4 + 1 + 3 = 8. If even this sum is too long, no other choice of synonyms
    // fits.
    std::size_t shortest_command = 0;
    for (std::int32_t i = 0; i < action.word_count; ++i) {
        const Word* word = action.words[static_cast<std::size_t>(i)];
        if (word == nullptr) {
            return;  // reported by the loader as "Can't find"
        }
        const std::string synonym = typable_synonym(*loaded.game, *word, SynonymChoice::shortest);
        if (synonym.empty()) {
            findings.error(kActions, line,
                           "no synonym of the word " + word->name +
                               " can be typed (upper-case letters and digits, not listed by an "
                               "earlier word), so the rule never matches");
            return;
        }
        shortest_command += (i > 0 ? 1 : 0) + synonym.size();
    }
    // A command of exactly kCommandCapacity characters passes. The message spells the limit out as
    // text, so the two have to change together.
    if (shortest_command > kCommandCapacity) {
        findings.error(kActions, line,
                       "the rule's shortest command has " + std::to_string(shortest_command) +
                           " characters, but the command line holds 80, so it never matches");
    }
}

}  // namespace

// Dereferences loaded.game at once, so the caller must have ruled out a null game. Record i of a
// table and record_line(table, i) belong together, which is how a finding gets the line the author
// wrote.
void lint_names(const LoadedTables& loaded, Findings& findings) {
    const Game& game = *loaded.game;
    for (std::int32_t i = 0; i < game.actions->count; ++i) {
        const Action& action = game.actions->entries[static_cast<std::size_t>(i)];
        const int line = loaded.record_line(kActions, i);
        check_words(loaded, action, line, findings);
        check_predicates(loaded, action.predicates, kActions, line, findings);
        check_effects(loaded, action, line, findings);
    }
    for (std::int32_t i = 0; i < game.room_ins->count; ++i) {
        const RoomIn& room_in = game.room_ins->entries[static_cast<std::size_t>(i)];
        check_predicates(loaded, room_in.predicates, kRoomIns, loaded.record_line(kRoomIns, i),
                         findings);
    }
}
