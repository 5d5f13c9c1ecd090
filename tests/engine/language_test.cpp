// The keyword lists of the table language: one spelling for every predicate
// and effect kind, and the parsers accepting exactly the spellings listed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine_game.hpp"
#include "language.hpp"

namespace {

// Spellings a parser must refuse for `keyword`: its lower case, one
// character more or less, and a separator stuck to its front.
std::vector<std::string> near_misses(std::string_view keyword) {
    std::vector<std::string> misses(4, std::string(keyword));
    for (char& c : misses[0]) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    misses[1].push_back('S');
    misses[2].insert(misses[2].begin(), '_');
    misses[3].pop_back();
    if (misses[3].empty()) {
        misses.pop_back();
    }
    return misses;
}

template <typename Keywords>
bool listed(const Keywords& keywords, std::string_view spelling) {
    for (const auto& entry : keywords) {
        if (entry.keyword == spelling) {
            return true;
        }
    }
    return false;
}

TEST(Keywords, EveryPredicateKindHasExactlyOneSpelling) {
    std::set<std::string_view> spellings;
    for (const PredicateKeyword& entry : kPredicateKeywords) {
        EXPECT_TRUE(spellings.insert(entry.keyword).second) << entry.keyword << " listed twice";
    }
    for (int kind = PREDICATE_ANY; kind <= PREDICATE_ENABLED; ++kind) {
        const auto type = static_cast<PredicateType>(kind);
        int entries = 0;
        for (const PredicateKeyword& entry : kPredicateKeywords) {
            entries += entry.type == type ? 1 : 0;
        }
        EXPECT_EQ(entries, 1) << "kind " << kind;
        ASSERT_NE(predicate_keyword(type), nullptr) << "kind " << kind;
        EXPECT_EQ(predicate_keyword(type)->type, type);
    }
    EXPECT_EQ(predicate_keyword(PREDICATE_INVALID), nullptr);
}

TEST(Keywords, EveryEffectKindHasExactlyOneSpelling) {
    std::set<std::string_view> spellings;
    for (const EffectKeyword& entry : kEffectKeywords) {
        EXPECT_TRUE(spellings.insert(entry.keyword).second) << entry.keyword << " listed twice";
    }
    for (int kind = EFFECT_GOTO; kind <= EFFECT_CHECK_INVENTORY; ++kind) {
        const auto type = static_cast<EffectType>(kind);
        int entries = 0;
        for (const EffectKeyword& entry : kEffectKeywords) {
            entries += entry.type == type ? 1 : 0;
        }
        EXPECT_EQ(entries, 1) << "kind " << kind;
        ASSERT_NE(effect_keyword(type), nullptr) << "kind " << kind;
        EXPECT_EQ(effect_keyword(type)->type, type);
    }
    EXPECT_EQ(effect_keyword(EFFECT_NONE), nullptr);
    EXPECT_EQ(effect_keyword(EFFECT_INVALID), nullptr);
}

// A predicate keeps its argument only when its keyword takes one.
TEST(Keywords, CreatePredicateAcceptsExactlyTheListedSpellings) {
    const auto game = make_game(Fixture{});
    for (const PredicateKeyword& entry : kPredicateKeywords) {
        SCOPED_TRACE(entry.keyword);
        CapturedReports reports;
        const Predicate predicate =
            create_predicate(std::string(entry.keyword) + "(NAME)", game->reporting);
        EXPECT_EQ(predicate.type, entry.type);
        EXPECT_EQ(predicate.argument, entry.argument == NameKind::none ? "" : "NAME");
        EXPECT_TRUE(reports.take().empty());
        for (const std::string& miss : near_misses(entry.keyword)) {
            if (listed(kPredicateKeywords, miss)) {
                continue;
            }
            SCOPED_TRACE(miss);
            EXPECT_EQ(create_predicate(miss + "(NAME)", game->reporting).type, PREDICATE_INVALID);
            EXPECT_EQ(reports.take(), std::vector<std::string>{"Invalid predicate " + miss});
        }
    }
}

TEST(Keywords, CreateEffectAcceptsExactlyTheListedSpellings) {
    const auto game = make_game(Fixture{});
    for (const EffectKeyword& entry : kEffectKeywords) {
        SCOPED_TRACE(entry.keyword);
        CapturedReports reports;
        const Effect effect = create_effect(std::string(entry.keyword) + "(NAME)", game->reporting);
        EXPECT_EQ(effect.type, entry.type);
        EXPECT_EQ(effect.argument, "NAME");
        EXPECT_TRUE(reports.take().empty());
        for (const std::string& miss : near_misses(entry.keyword)) {
            if (listed(kEffectKeywords, miss)) {
                continue;
            }
            SCOPED_TRACE(miss);
            EXPECT_EQ(create_effect(miss + "(NAME)", game->reporting).type, EFFECT_INVALID);
            EXPECT_EQ(reports.take(), std::vector<std::string>{"Unknown effect " + miss});
        }
    }
}

}  // namespace
