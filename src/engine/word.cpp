// The word table: one word per line, its name up to the first "|" and its
// synonyms in the rest of the line, cut at runs of commas.
#include "word.hpp"

#include "game.hpp"
#include "util.hpp"

#include <algorithm>

namespace {

// A text's length and first seven characters packed into one number: texts
// of up to seven characters are equal exactly when their keys are.
std::uint64_t synonym_key(std::string_view text) {
    constexpr std::size_t packed = 7;
    std::uint64_t key = std::min<std::size_t>(text.size(), 255);
    for (std::size_t i = 0; i < std::min(text.size(), packed); ++i) {
        key = key << 8 | static_cast<unsigned char>(text[i]);
    }
    return key << 8 * (packed - std::min(text.size(), packed));
}

// The position of the first of `keys` from `start` on that equals `key`, or
// the end. Looks at four keys per step, so the walk costs one branch per four.
std::size_t next_key_match(const std::vector<std::uint64_t>& keys, std::uint64_t key,
                           std::size_t start) {
    std::size_t i = start;
    for (; i + 4 <= keys.size(); i += 4) {
        const int hits =
            (keys[i] == key) + (keys[i + 1] == key) + (keys[i + 2] == key) + (keys[i + 3] == key);
        if (hits != 0) {
            break;
        }
    }
    for (; i < keys.size(); ++i) {
        if (keys[i] == key) {
            return i;
        }
    }
    return keys.size();
}

}  // namespace

void game_load_words(Game& game, std::string_view text) {
    load_table(game, game.words, TableId::words, text, load_word);
}

void load_word(Game& game, char* line) {
    WordTable& table = *game.words;
    char* cursor = line;
    // Only the name is cut at "|"; the rest of the line, further "|"
    // included, belongs to the synonyms.
    const Piece name = cut_piece(cursor, "|");
    if (!name) {
        game.reporting(DiagnosticCode::missing_name);
        return;
    }
    if (table.entries.full()) {
        game.reporting(DiagnosticCode::table_full);
        return;
    }
    const Pieces<kSynonymCapacity> synonyms = cut_pieces<kSynonymCapacity>({cursor, 0}, ",");
    if (synonyms.overflow) {
        game.reporting(DiagnosticCode::too_many_synonyms);
        return;
    }
    Word& word = table.entries.add();
    word.name = name.view();
    word.line = game.reporting.position.line;
    word.synonyms.assign(synonyms.begin(), synonyms.end());
    for (const std::string& synonym : word.synonyms) {
        table.walk_keys.push_back(synonym_key(synonym));
        table.walk.push_back(SynonymEntry{synonym, &word});
    }
    ++table.count;
}

const Word* find_word(const WordTable& table, std::string_view text, const Reporting& reporting) {
    const std::uint64_t key = synonym_key(text);
    const bool key_decides = text.size() <= 7;
    const std::vector<std::uint64_t>& keys = table.walk_keys;
    for (std::size_t i = next_key_match(keys, key, 0); i < keys.size();
         i = next_key_match(keys, key, i + 1)) {
        if (key_decides || table.walk[i].text == text) {
            return table.walk[i].word;
        }
    }
    reporting(DiagnosticCode::word_not_found, text);
    return nullptr;
}
