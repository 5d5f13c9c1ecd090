// The word table: one word per line, its name up to the first "|" and its
// synonyms in the rest of the line, cut at runs of commas.
#include "word.hpp"

#include "data.hpp"
#include "game.hpp"
#include "util.hpp"

void game_load_words(Game& game) {
    game_load_words(game, {data_words_txt, data_words_txt_len});
}

void game_load_words(Game& game, std::string_view text) {
    load_table(game, game.words, "words.txt", text, load_word, "loaded words");
}

void load_word(Game& game, char* line) {
    WordTable& table = *game.words;
    char* cursor = line;
    // Only the name is cut at "|"; the rest of the line, further "|"
    // included, belongs to the synonyms.
    const char* name = cut_piece(cursor, "|");
    if (name == nullptr) {
        report_load_problem("a word needs a name; line refused");
        return;
    }
    if (table.count >= kWordCapacity) {
        report_load_problem("the word table holds at most 200 words; line refused");
        return;
    }
    std::vector<std::string> synonyms;
    while (const char* synonym = cut_piece(cursor, ",")) {
        synonyms.emplace_back(synonym);
    }
    if (synonyms.size() > kSynonymCapacity) {
        report_load_problem("a word holds at most 100 synonyms; line refused");
        return;
    }
    Word& word = table.entries[static_cast<std::size_t>(table.count)];
    word.name = name;
    word.synonyms = std::move(synonyms);
    for (const std::string& synonym : word.synonyms) {
        table.walk.push_back(SynonymEntry{synonym, &word});
    }
    ++table.count;
}

const Word* find_word(const WordTable& table, std::string_view text) {
    for (const SynonymEntry& entry : table.walk) {
        if (entry.text.size() == text.size() && entry.text[0] == text[0] && entry.text == text) {
            return entry.word;
        }
    }
    report("Can't find " + std::string(text));
    return nullptr;
}
