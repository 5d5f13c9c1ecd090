// The action table ("WORDS|PREDICATES|PRIORITY|MESSAGE|EFFECTS", with blank
// and "#" lines skipped) and the choice of the rule that answers a command.
#include "action.hpp"

#include "game.hpp"
#include "parse.hpp"
#include "util.hpp"

namespace {

// Turns table lines into Action records and later picks one record for a typed command.
// load_action cuts a line into columns and pieces, and adds a record only after rule_fits has
// accepted them, so a refused line leaves the table as it was. Rules point at records of the word
// table, which must therefore be loaded first. find_action scans the finished table, and
// carry_out_action speaks and applies what it found.
struct ActionColumns {
    Piece words;
    Piece predicates;
    Piece priority;
    Piece message;
    Piece effects;  // optional
};

// Refuses what would not fit in a rule; a half-read rule could fire wrongly.
using WordPieces = Pieces<kActionWordCapacity>;
using ListPieces = Pieces<kActionListCapacity>;

// Stops at the first check that fails, so a line gets at most one refusal. It must run before a
// record is added, since nothing here takes one back.
bool rule_fits(Game& game, const ActionColumns& columns, const WordPieces& words,
               const ListPieces& predicates, const ListPieces& effects) {
    // Only the fourth column is tested: columns are cut from left to right, so a line with too few
    // leaves this one missing.
    if (!columns.message) {
        game.reporting(DiagnosticCode::missing_columns);
        return false;
    }
    if (game.actions->entries.full()) {
        game.reporting(DiagnosticCode::table_full);
        return false;
    }
    if (words.overflow) {
        game.reporting(DiagnosticCode::too_many_words);
        return false;
    }
    if (predicates.overflow) {
        game.reporting(DiagnosticCode::too_many_predicates);
        return false;
    }
    if (effects.overflow) {
        game.reporting(DiagnosticCode::too_many_effects);
        return false;
    }
    return true;
}

// Whether every predicate holds; all of them are evaluated, so each one's
// diagnostics appear even after one has failed.
bool all_predicates_hold(Game& game, const Action& action) {
    bool hold = true;
    for (const Predicate& predicate : action.predicates) {
        // The call stands left of && so that it still runs once hold is false; swapped, the short
        // circuit would skip it.
        hold = predicate_fulfilled(game, predicate) && hold;
    }
    return hold;
}

// Words are compared slot by slot as records; the predicates are evaluated
// after each matching word.
bool rule_matches(Game& game, const Action& action, const ParsedCommand& typed) {
    // Without this test a rule with no words would pass the empty loop and match every command.
    if (action.word_count <= 0) {
        return false;
    }
    for (std::int32_t i = 0; i < action.word_count; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // An unknown typed word fails even against a null slot of the rule. Slots past word_count
        // are not compared, so a two-word rule also matches a command that fills a third slot.
        if (typed[slot] == nullptr || typed[slot] != action.words[slot]) {
            return false;
        }
        if (!all_predicates_hold(game, action)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void game_load_actions(Game& game, std::string_view text) {
    load_table(game, game.actions, TableId::actions, text, load_action);
}

void load_action(Game& game, char* line) {
    if (line[0] == '\0' || line[0] == '#') {
        return;
    }
    ActionTable& table = *game.actions;
    ActionColumns columns;
    char* cursor = line;
    columns.words = cut_piece(cursor, "|");
    columns.predicates = cut_piece(cursor, "|");
    columns.priority = cut_piece(cursor, "|");
    columns.message = cut_piece(cursor, "|");
    columns.effects = cut_piece(cursor, "|");
    const WordPieces words = cut_pieces<kActionWordCapacity>(columns.words, " ");
    const ListPieces predicates = cut_pieces<kActionListCapacity>(columns.predicates, " &");
    const ListPieces effects = cut_pieces<kActionListCapacity>(columns.effects, " &");
    if (!rule_fits(game, columns, words, predicates, effects)) {
        return;
    }
    Action& action = table.entries.add();
    action.word_count = static_cast<std::int32_t>(words.count);
    for (std::size_t i = 0; i < words.count; ++i) {
        // A word that is not found leaves a null slot that still counts, so rule_matches can never
        // accept this rule.
        action.words[i] = find_word(*game.words, words.items[i], game.reporting);
    }
    action.predicates.reserve(predicates.count);
    for (const std::string_view piece : predicates) {
        action.predicates.push_back(create_predicate(piece, game.reporting));
    }
    action.priority = read_table_number(columns.priority.text, game.reporting);
    action.message = columns.message.view();
    action.effects.reserve(effects.count);
    for (const std::string_view piece : effects) {
        action.effects.push_back(create_effect(piece, game.reporting));
    }
    action.line = game.reporting.position.line;
    ++table.count;
}

const Action* find_action(Game& game, std::string_view command) {
    const ParsedCommand typed = parse(game, command);
    const ActionTable& table = *game.actions;
    // A rule of priority -1 can still win, one of -2 cannot.
    std::int32_t best_priority = -1;
    const Action* best = nullptr;
    for (std::int32_t i = 0; i < table.count; ++i) {
        const Action& action = table.entries[static_cast<std::size_t>(i)];
        // With matching rules of priority 5, 3 and 5, the second is skipped without evaluating its
        // predicates and the third replaces the first.
        if (action.priority < best_priority) {
            continue;
        }
        if (rule_matches(game, action, typed)) {
            best = &action;
            best_priority = action.priority;
        }
    }
    return best;
}

void carry_out_action(Game& game, const Action& action) {
    // The message goes first, so whatever the effects say follows it.
    if (action.message != "*") {
        say(game, action.message);
    }
    for (const Effect& effect : action.effects) {
        cause_effect(game, effect);
    }
}
