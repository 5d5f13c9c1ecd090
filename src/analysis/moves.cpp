// Building the move list from the rules, and what a rule of it can do.
#include "moves.hpp"

#include <algorithm>

#include "language.hpp"
#include "typing.hpp"

namespace {

// The parts of the state a move can lead between: the visited marks only
// decide what entering a room tells, and quitting ends play.
constexpr StateParts kPlayState = StatePart::room | kItemPlace | StatePart::flag;

// A synonym is typed as one piece of a command: typable characters, no
// space, within the command line's capacity.
bool typable(const std::string& text) {
    if (text.empty() || text.size() > kCommandCapacity) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) { return c != ' ' && is_typable(c); });
}

bool is_prefix(const std::vector<const Word*>& prefix, const std::vector<const Word*>& words) {
    return prefix.size() <= words.size() && std::equal(prefix.begin(), prefix.end(), words.begin());
}

// The rule's words, or nothing when one of them is missing.
std::vector<const Word*> rule_words(const Action& action) {
    std::vector<const Word*> words;
    for (std::int32_t i = 0; i < action.word_count; ++i) {
        const Word* word = action.words[static_cast<std::size_t>(i)];
        if (word == nullptr) {
            return {};
        }
        words.push_back(word);
    }
    return words;
}

// The command typing these words with the chosen synonyms, or empty when a
// word cannot be typed.
std::string command_with(const Game& game, const std::vector<const Word*>& words,
                         SynonymChoice choice) {
    std::string command;
    for (const Word* word : words) {
        const std::string synonym = typable_synonym(game, *word, choice);
        if (synonym.empty()) {
            return "";
        }
        command += (command.empty() ? "" : " ") + synonym;
    }
    return command;
}

// The command typing these words: with each word's first synonym where that
// fits the command line, else with the shortest ones; empty when even those
// do not fit.
std::string command_for(const Game& game, const std::vector<const Word*>& words) {
    std::string command = command_with(game, words, SynonymChoice::first);
    if (command.size() > kCommandCapacity) {
        command = command_with(game, words, SynonymChoice::shortest);
    }
    return command.size() <= kCommandCapacity ? command : "";
}

}  // namespace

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
                move.rules.push_back(i);
            }
        }
    }
    return moves;
}

std::string typable_synonym(const Game& game, const Word& word, SynonymChoice choice) {
    std::string chosen;
    for (const std::string& synonym : word.synonyms) {
        const bool better =
            chosen.empty() || (choice == SynonymChoice::shortest && synonym.size() < chosen.size());
        if (better && typable(synonym) && find_word(*game.words, synonym, Reporting{}) == &word) {
            chosen = synonym;
        }
    }
    return chosen;
}

bool changes_state(const Action& action) {
    // An effect with an empty name does nothing.
    return std::any_of(action.effects.begin(), action.effects.end(), [](const Effect& effect) {
        return effect_writes(effect.type).any_of(kPlayState) && !effect.argument.empty();
    });
}
