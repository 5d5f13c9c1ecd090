// Building the move list from the rules and playing one move.
#include "moves.hpp"

#include <algorithm>

#include "table_language.hpp"
#include "typing.hpp"

namespace {

// Words are compared by address, so two are equal only when they are the same record. A sequence
// is also a prefix of itself.
bool is_prefix(const std::vector<const Word*>& prefix, const std::vector<const Word*>& words) {
    return prefix.size() <= words.size() && std::equal(prefix.begin(), prefix.end(), words.begin());
}

// The rule's words, or nothing when one of them is missing.
std::vector<const Word*> rule_words(const Action& action) {
    std::vector<const Word*> words;
    for (std::int32_t i = 0; i < action.word_count; ++i) {
        const Word* word = action.words[static_cast<std::size_t>(i)];
        // One missing word drops the whole sequence; collect_moves skips an empty one instead of
        // matching on the words that are left.
        if (word == nullptr) {
            return {};
        }
        words.push_back(word);
    }
    return words;
}

// The command typing these words, or empty when one cannot be typed.
std::string command_for(const Game& game, const std::vector<const Word*>& words) {
    std::string command;
    for (const Word* word : words) {
        const std::string synonym = typable_synonym(game, *word);
        if (synonym.empty()) {
            return "";
        }
        command += (command.empty() ? "" : " ") + synonym;
    }
    // A command longer than kCommandCapacity counts as one that cannot be typed, so no move is
    // made of it.
    return command.size() <= kCommandCapacity ? command : "";
}

}  // namespace

// Works in two passes: the first gathers the distinct sequences, the second gives each its rules.
// They cannot be merged, because a rule further down may be a prefix of a move found earlier: HIT
// after HIT ROBOT still belongs to the move HIT ROBOT.
std::vector<Move> collect_moves(const Game& game) {
    std::vector<Move> moves;
    const ActionTable& actions = *game.actions;
    for (std::int32_t i = 0; i < actions.count; ++i) {
        std::vector<const Word*> words = rule_words(actions.entries[static_cast<std::size_t>(i)]);
        const bool known = std::any_of(moves.begin(), moves.end(),
                                       [&](const Move& move) { return move.words == words; });
        std::string command = command_for(game, words);
        if (!words.empty() && !known && !command.empty()) {
            moves.push_back({std::move(words), std::move(command), {}});
        }
    }
    for (Move& move : moves) {
        for (std::int32_t i = 0; i < actions.count; ++i) {
            const std::vector<const Word*> words =
                rule_words(actions.entries[static_cast<std::size_t>(i)]);
            if (!words.empty() && is_prefix(words, move.words)) {
                // Rules are added by rising index, so each move lists them in table order.
                move.rules.push_back(i);
            }
        }
    }
    return moves;
}

// Null means that no rule answered the command, and then nothing is carried out.
const Action* play_move(Game& game, const Move& move) {
    const Action* winner = find_action(game, move.command);
    if (winner != nullptr) {
        carry_out_action(game, *winner);
    }
    return winner;
}
