// The vocabulary: words with their synonyms, the word table and its loaders,
// and the lookup that turns a text into a word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostic.hpp"
#include "table_block.hpp"

struct Game;

constexpr std::int32_t kWordCapacity = 200;
constexpr std::size_t kSynonymCapacity = 100;

struct Word {
    std::string name;                   // stored; the checker names words by it
    std::vector<std::string> synonyms;  // every text that finds this word
    std::int32_t line = 0;              // its line in the word table
};

// One synonym in the order find_word walks them: table order, and within a
// word the order written.
struct SynonymEntry {
    std::string_view text;  // views the word's own synonym, which never moves
    const Word* word = nullptr;
};

struct WordTable {
    TableBlock<Word, kWordCapacity> entries;
    std::int32_t count = 0;
    // The walk of find_word, kept flat so that it touches little memory: each
    // synonym's key (its length and first seven characters packed into one
    // number), and beside each the synonym itself.
    std::vector<std::uint64_t> walk_keys;
    std::vector<SynonymEntry> walk;
};

void game_load_words(Game& game, std::string_view text);
void load_word(Game& game, char* line);

// The first word, in table order, listing `text` among its synonyms; reports
// "Can't find <text>" and returns nullptr when none does.
const Word* find_word(const WordTable& table, std::string_view text, const Reporting& reporting);
