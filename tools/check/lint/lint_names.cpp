// Checks the names that predicates and effects refer to (they stay text and
// are only looked up in play, where a miss fails silently) and the words of
// each rule (which must be typable for the rule ever to match).
#include <string_view>

#include "language.hpp"
#include "lint/lint.hpp"
#include "lint/suggest.hpp"
#include "model/resolved_rules.hpp"
#include "model/table_text.hpp"
#include "moves.hpp"
#include "typing.hpp"

namespace {

// The two halves stay apart so that a caller can put the consequence between them: what, then ",
// so it never holds" or ", so it does nothing", then cause.
struct NameProblem {
    std::string what;   // empty when the name is fine
    std::string cause;  // the broken line it follows from, if any
};

// Tells whether an argument resolves to a record of the given table, and words the complaint if
// not. Shared by check_predicates and check_effects, which treat an empty what as no problem.
NameProblem name_problem(const LoadedTables& loaded, std::size_t table, const std::string& argument,
                         const std::string& text) {
    // kTableCount is one past the last table and here means that the argument refers to no record,
    // so there is nothing to look up. This must come first, because the steps below use table as a
    // real table.
    if (table == kTableCount) {
        return {};
    }
    if (argument.empty()) {
        return {text + " names no " + record_kind(table), ""};
    }
    if (record_index(*loaded.game, table, argument) == kNoRecord) {
        std::string cause = loaded.causes.because(table, argument, loaded.path(table)) +
                            loaded.causes.because_of_line_ends(table, loaded.path(table));
        // A spelling suggestion is only a fallback: when a broken line or the line ends already
        // explain the missing record, the name itself may be spelled correctly.
        if (cause.empty()) {
            cause = did_you_mean(*loaded.game, table, argument);
        }
        return {text + " names " + quoted_name(argument) + ", which is no " + record_kind(table) +
                    " of " + std::string(table_file_name(table)),
                cause};
    }
    return {};
}

// The column of a predicate's or effect's argument in the record's line.
int argument_column(std::string_view line, std::string_view keyword, const std::string& argument) {
    // Searching for the keyword and parenthesis together skips the same name standing elsewhere in
    // the line. Columns count from 1 and 0 means not found: for "IN(CELLAR)" at offset 10, the
    // result is 10 + 3 + 1 = 14, the C of CELLAR.
    const std::string call = std::string(keyword) + "(";
    const std::size_t at = line.find(call + argument);
    return at == std::string_view::npos ? 0 : static_cast<int>(at + call.size()) + 1;
}

// Serves both rules and descriptions, so record must be an index into the table passed with it.
// Each faulty predicate gets its own finding on the record's line.
void check_predicates(const LoadedTables& loaded, const PredicateList& predicates,
                      std::size_t table, std::int32_t record, Findings& findings) {
    const int line = loaded.record_line(table, record);
    for (const Predicate& predicate : predicates) {
        const NameProblem problem = name_problem(loaded, named_table(predicate.type),
                                                 predicate.argument, predicate_text(predicate));
        if (!problem.what.empty()) {
            // The keyword pointer is dereferenced unchecked, so a predicate type that named_table
            // maps to a table must also have a keyword.
            findings.add(
                {table, line, Severity::error, problem.what + ", so it never holds" + problem.cause,
                 argument_column(loaded.record_text(table, record),
                                 predicate_keyword(predicate.type)->keyword, predicate.argument)});
        }
    }
}

// The counterpart of check_predicates for effects, which only rules have, hence the fixed
// kActions.
void check_effects(const LoadedTables& loaded, const Action& action, std::int32_t record,
                   Findings& findings) {
    const int line = loaded.record_line(kActions, record);
    for (const Effect& effect : action.effects) {
        const NameProblem problem =
            name_problem(loaded, named_table(effect.type), effect.argument, effect_text(effect));
        if (!problem.what.empty()) {
            findings.add({kActions, line, Severity::error,
                          problem.what + ", so it does nothing" + problem.cause,
                          argument_column(loaded.record_text(kActions, record),
                                          effect_keyword(effect.type)->keyword, effect.argument)});
        }
    }
}

// Rule words the loader found but a player cannot type, and commands longer
// than the command line holds.
void check_words(const LoadedTables& loaded, const Action& action, int line, Findings& findings) {
    if (action.word_count == 0) {
        findings.error(kActions, line, "the rule has no words, so it never matches");
        return;
    }
    // Adds up the shortest typable synonym of each word, giving the least length any command for
    // this rule can have. If even that is too long, no choice of synonyms fits.
    std::size_t shortest_command = 0;
    for (std::int32_t i = 0; i < action.word_count; ++i) {
        const Word* word = action.words[static_cast<std::size_t>(i)];
        if (word == nullptr) {
            return;  // reported by the loader as "Can't find"
        }
        const std::string synonym = typable_synonym(*loaded.game, *word, SynonymChoice::shortest);
        if (synonym.empty()) {
            findings.error(kActions, line,
                           "no synonym of the word " + quoted_name(word->name) +
                               " can be typed (upper-case letters and digits, not listed by an "
                               "earlier word), so the rule never matches");
            // Without a typable synonym the command has no length to measure, so one error stands
            // for the whole rule.
            return;
        }
        // Every word after the first costs one more character for the space before it: synonyms of
        // 4 and 3 characters make 4 + 1 + 3 = 8.
        shortest_command += (i > 0 ? 1 : 0) + synonym.size();
    }
    // A command of exactly kCommandCapacity characters still fits. The message spells out 80
    // itself, so it must change along with the constant.
    if (shortest_command > kCommandCapacity) {
        findings.error(kActions, line,
                       "the rule's shortest command has " + std::to_string(shortest_command) +
                           " characters, but the command line holds 80, so it never matches");
    }
}

}  // namespace

// Needs a created game, which lint_all checks before calling. The loop index doubles as the record
// number that finds the table line.
void lint_names(const LoadedTables& loaded, Findings& findings) {
    const Game& game = *loaded.game;
    for (std::int32_t i = 0; i < game.actions->count; ++i) {
        const Action& action = game.actions->entries[static_cast<std::size_t>(i)];
        const int line = loaded.record_line(kActions, i);
        check_words(loaded, action, line, findings);
        check_predicates(loaded, action.predicates, kActions, i, findings);
        check_effects(loaded, action, i, findings);
    }
    for (std::int32_t i = 0; i < game.room_ins->count; ++i) {
        const RoomIn& room_in = game.room_ins->entries[static_cast<std::size_t>(i)];
        check_predicates(loaded, room_in.predicates, kRoomIns, i, findings);
    }
}
