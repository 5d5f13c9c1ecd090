// The vocabulary: reading the word table (one "|" after the name,
// synonyms cut at runs of commas), the refusals of broken lines and
// find_word's table-order scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_game.hpp"
#include "game.hpp"
#include "report_checks.hpp"
#include "word.hpp"

namespace {

// Loads word tables from text with load_words and compares the entries and the load reports with
// what each line should give. The first tests cover how a line is cut and the two limits, 100
// synonyms to a word and 200 words to a table. Later checks call find_word on the loaded table and
// compare the address it returns, so two words sharing a synonym can be told apart. Each Loaded
// must outlive the table reference and word pointers taken from it.
struct WordShape {
    std::string name;
    std::vector<std::string> synonyms;
};

TEST(WordTable, LinesReadAsNameAndCommaCutSynonyms) {
    struct Case {
        std::string text;
        std::vector<WordShape> words;
        std::vector<std::string> reports;
    };
    // Only the bar that ends the name separates; later bars are ordinary text, so "TAKE|A|B,C|"
    // gives "A|B" and "C|". Nothing is trimmed: "A|B C, D" keeps the space in " D", and a Windows
    // line end leaves "\r" on the last synonym. A word without synonyms is accepted, but a line
    // without a name is refused.
    const std::vector<Case> cases = {
        {"TAKE|TAKE,PICKUP,GET\n", {{"TAKE", {"TAKE", "PICKUP", "GET"}}}, {}},
        // The second "|" of a pair begins the first synonym.
        {"TAKE||TAKE,GET\n", {{"TAKE", {"|TAKE", "GET"}}}, {}},
        {"TAKE|A|B,C|\n", {{"TAKE", {"A|B", "C|"}}}, {}},
        {"LOOK\n", {{"LOOK", {}}}, {}},
        {"LOOK|\n", {{"LOOK", {}}}, {}},
        {"A|,,,\n", {{"A", {}}}, {}},
        {"A|,,B,,,C,\n", {{"A", {"B", "C"}}}, {}},
        {"A|B C, D\n", {{"A", {"B C", " D"}}}, {}},
        {" A |x\n", {{" A ", {"x"}}}, {}},
        {"A|B\r\n", {{"A", {"B\r"}}}, {}},
        // A leading "|" is skipped like any separator before a piece.
        {"|LOOK|LOOK,L\n", {{"LOOK", {"LOOK", "L"}}}, {}},
        {"A|X\nB|Y\nlast line without newline", {{"A", {"X"}}, {"B", {"Y"}}}, {}},
        {"", {}, {}},
        // Refused: no name; the lines after it still load.
        {"|\nLOOK|L\n", {{"LOOK", {"L"}}}, {"words.txt:1: ..."}},
        {"A|a\n|||\n\nB|b\n",
         {{"A", {"a"}}, {"B", {"b"}}},
         {"words.txt:2: ...", "words.txt:3: ..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Loaded loaded = load_words(c.text);
        // Fatal on purpose, because the next line dereferences the game.
        ASSERT_NE(loaded.game, nullptr);
        const WordTable& table = *loaded.game->words;
        // Also fatal, since the loop below indexes the entries by the expected number of words.
        ASSERT_EQ(table.count, static_cast<std::int32_t>(c.words.size()));
        for (std::size_t i = 0; i < c.words.size(); ++i) {
            EXPECT_EQ(table.entries[i].name, c.words[i].name);
            EXPECT_EQ(table.entries[i].synonyms, c.words[i].synonyms);
        }
        expect_reports(loaded.reports, c.reports);
    }
}

// Builds one table line with numbered synonyms: word_line("FULL", 2) gives "FULL|FULL_0,FULL_1"
// and a newline. With 100 synonyms the last is FULL_99.
std::string word_line(const std::string& name, int synonyms) {
    std::string line = name + "|";
    for (int i = 0; i < synonyms; ++i) {
        line += (i > 0 ? "," : "") + name + "_" + std::to_string(i);
    }
    return line + "\n";
}

TEST(WordTable, AWordOfMoreThanOneHundredSynonymsIsRefusedWhole) {
    const Loaded loaded =
        load_words(word_line("FULL", 100) + word_line("OVER", 101) + "NEXT|NEXT\n");
    const WordTable& table = *loaded.game->words;
    expect_reports(loaded.reports, {"words.txt:2: ..."});
    // The refused line takes no entry, so NEXT lands at index 1, directly behind FULL.
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.entries[0].synonyms.size(), 100u);
    EXPECT_EQ(table.entries[1].name, "NEXT");
    // Started after loading, so it collects only what the lookups below report.
    CapturedReports reports;
    EXPECT_EQ(find_word(table, "FULL_99", loaded.game->reporting), &table.entries[0]);
    // Even the first synonym is missing, which shows that the word was dropped whole and not cut
    // down to 100.
    EXPECT_EQ(find_word(table, "OVER_0", loaded.game->reporting), nullptr);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"Can't find OVER_0"}));
}

TEST(WordTable, LinesPastTwoHundredWordsAreRefusedAndLoadingGoesOn) {
    std::string text;
    for (int i = 0; i < 202; ++i) {
        const std::string name = 'W' + std::to_string(i);
        text += name + '|' + name + '\n';
    }
    const Loaded loaded = load_words(text);
    const WordTable& table = *loaded.game->words;
    expect_reports(loaded.reports, {"words.txt:201: ...", "words.txt:202: ..."});
    EXPECT_EQ(table.count, 200);
    CapturedReports reports;
    EXPECT_EQ(find_word(table, "W199", loaded.game->reporting), &table.entries[199]);
    // The first word was found through a reference taken when it loaded: the
    // block did not move while the other 199 were added.
    EXPECT_EQ(find_word(table, "W0", loaded.game->reporting), &table.entries[0]);
    EXPECT_EQ(find_word(table, "W200", loaded.game->reporting), nullptr);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"Can't find W200"}));
}

TEST(FindWord, ScansWordsThenSynonymsInOrderAndTheFirstExactMatchWins) {
    const Loaded loaded = load_words(
        "LOOK|LOOK,L\n"
        "HAMMER|MALLET\n"
        "ATTACK|ATTACK,HIT\n"
        "STRIKE|STRIKE,HIT\n"
        "EMPTY\n"
        "ODD|lower,WITH SPACE\n"
        "TOOL|SCREWDRIVER,SCREWDRIVERS\n");
    const WordTable& table = *loaded.game->words;
    const Word* look = &table.entries[0];
    const Word* hammer = &table.entries[1];
    const Word* attack = &table.entries[2];
    const Word* strike = &table.entries[3];
    // Index 4 is skipped because it holds EMPTY, a word with no synonyms that no text can find.
    const Word* odd = &table.entries[5];
    const Word* tool = &table.entries[6];
    struct Case {
        std::string text;
        const Word* word;
    };
    // STRIKE is found only because it lists itself as a synonym; HAMMER does not and is missed.
    // HIT belongs to both ATTACK and STRIKE, and the earlier entry wins. Case and spaces count, so
    // "look" and "LOOK " both miss.
    const std::vector<Case> cases = {
        {"LOOK", look},
        {"L", look},
        {"MALLET", hammer},
        {"HAMMER", nullptr},  // the canonical name is never compared
        {"HIT", attack},
        {"STRIKE", strike},
        {"look", nullptr},
        {"LOOK ", nullptr},
        {"LOO", nullptr},
        {"EMPTY", nullptr},
        {"lower", odd},
        {"WITH SPACE", odd},
        {"", nullptr},
        // Long texts alike in length and in their first characters.
        {"SCREWDRIVERS", tool},
        {"SCREWDRIVERX", nullptr},
        {"SCREWDRIVEN", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CapturedReports reports;
        EXPECT_EQ(find_word(table, c.text, loaded.game->reporting), c.word);
        // Each miss gives exactly one report quoting the text as it was passed, even when that is
        // empty; a hit reports nothing.
        const std::vector<std::string> expected =
            c.word == nullptr ? std::vector<std::string>{"Can't find " + c.text}
                              : std::vector<std::string>{};
        EXPECT_EQ(reports.take(), expected);
    }
}

}  // namespace
