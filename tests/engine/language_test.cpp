// The keyword lists of the table language: one spelling for every predicate
// and effect kind, the parsers accepting exactly the spellings listed, and
// the parts of the state each kind reads and writes, held against what the
// engine does on random states.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine_game.hpp"
#include "language.hpp"
#include "snapshot.hpp"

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

// What each kind reads and writes, against the engine. A story of three
// rooms, two items and two flags; each keyword's argument names BARN, KEY
// or COUNT, and random states vary everything a snapshot holds.
constexpr std::array<StatePart, 7> kAllParts{
    StatePart::room, StatePart::visited, StatePart::item_room, StatePart::item_carried,
    StatePart::flag, StatePart::quit,    StatePart::narration};
constexpr int kSamples = 3000;

Fixture parts_story() {
    Fixture story;
    story.flags = "DOOR|0\nCOUNT|2\n";
    story.rooms = "HUT\nBARN\nYARD\n";
    story.room_ins = "HUT|*|1|A hut.\nBARN|*|1|A barn.\nYARD|*|1|A yard.\n";
    story.items = "LAMP|a lamp|true|A lamp.|HUT\nKEY|a key|true|A key.|BARN\n";
    return story;
}

// The records the arguments name, by index.
constexpr std::size_t kNamedRoom = 1;  // BARN
constexpr std::size_t kNamedItem = 1;  // KEY
constexpr std::size_t kNamedFlag = 1;  // COUNT

std::string argument_for(NameKind kind) {
    switch (kind) {
        case NameKind::room:
            return "BARN";
        case NameKind::item:
            return "KEY";
        case NameKind::flag:
            return "COUNT";
        case NameKind::none:
            break;
    }
    return "";
}

std::string call_text(std::string_view keyword, NameKind argument) {
    return std::string(keyword) + "(" + argument_for(argument) + ")";
}

// A state play could be in: no item both carried and lying in a room.
bool possible(const Snapshot& state) {
    for (const ItemPlace& place : state.items) {
        if (place.carried && place.room >= 0) {
            return false;
        }
    }
    return true;
}

Snapshot any_state(const Snapshot& shape, std::mt19937& random) {
    constexpr std::array<std::int32_t, 7> kValues{
        std::numeric_limits<std::int32_t>::min(), -1, 0, 1, 2, 3,
        std::numeric_limits<std::int32_t>::max()};
    const auto pick = [&](std::size_t n) { return static_cast<std::int32_t>(random() % n); };
    Snapshot state = shape;
    const auto rooms = state.visited.size();
    state.current_room = pick(rooms);
    state.quit = pick(2) == 0;
    for (std::size_t r = 0; r < rooms; ++r) {
        state.visited[r] = pick(2) == 0;
    }
    for (std::int32_t& value : state.flags) {
        value = kValues[static_cast<std::size_t>(pick(kValues.size()))];
    }
    for (ItemPlace& place : state.items) {
        const std::int32_t where = pick(rooms + 2);
        place = where == 0   ? ItemPlace{-1, false}
                : where == 1 ? ItemPlace{-1, true}
                             : ItemPlace{where - 2, false};
    }
    return state;
}

// Copies the parts of `parts` from `from` into `to`; the narration is no
// part of a snapshot.
void copy_parts(StateParts parts, const Snapshot& from, Snapshot& to) {
    if (parts.has(StatePart::room)) {
        to.current_room = from.current_room;
    }
    if (parts.has(StatePart::visited)) {
        to.visited[kNamedRoom] = from.visited[kNamedRoom];
    }
    if (parts.has(StatePart::item_room)) {
        to.items[kNamedItem].room = from.items[kNamedItem].room;
    }
    if (parts.has(StatePart::item_carried)) {
        to.items[kNamedItem].carried = from.items[kNamedItem].carried;
    }
    if (parts.has(StatePart::flag)) {
        to.flags[kNamedFlag] = from.flags[kNamedFlag];
    }
    if (parts.has(StatePart::quit)) {
        to.quit = from.quit;
    }
}

StateParts without_narration(StateParts parts) {
    StateParts kept;
    for (const StatePart part : kAllParts) {
        if (part != StatePart::narration && parts.has(part)) {
            kept = kept | part;
        }
    }
    return kept;
}

// A random state that agrees with `state` in `parts` and may differ in
// everything else, or nothing when the mix is no state of play.
std::optional<Snapshot> agreeing_in(StateParts parts, const Snapshot& state, std::mt19937& random) {
    Snapshot other = any_state(state, random);
    copy_parts(parts, state, other);
    return possible(other) ? std::optional(other) : std::nullopt;
}

// `state` with only `part` changed at random, or nothing when it is the same
// or no state of play.
std::optional<Snapshot> differing_in(StatePart part, const Snapshot& state, std::mt19937& random) {
    Snapshot other = state;
    copy_parts(part, any_state(state, random), other);
    return possible(other) && other != state ? std::optional(other) : std::nullopt;
}

class StatePartsTest : public ::testing::Test {
  protected:
    bool holds(const Predicate& predicate, const Snapshot& state) {
        restore_snapshot(*game_, state);
        return predicate_fulfilled(*game_, predicate);
    }

    // The state after the effect, and whether it said anything.
    std::pair<Snapshot, bool> after(const Effect& effect, const Snapshot& state) {
        restore_snapshot(*game_, state);
        const std::size_t said_before = said(*game_).size();
        cause_effect(*game_, effect);
        return {take_snapshot(*game_), said(*game_).size() > said_before};
    }

    // The parts the effect changed from `state`; false when it changed a
    // record other than the one its argument names.
    bool changed_parts(const Effect& effect, const Snapshot& state, StateParts& changed) {
        const auto [next, spoke] = after(effect, state);
        changed = spoke ? StateParts(StatePart::narration) : StateParts{};
        for (const StatePart part : kAllParts) {
            Snapshot one = state;
            copy_parts(part, next, one);
            changed = one != state ? changed | part : changed;
        }
        Snapshot all = state;
        for (const StatePart part : kAllParts) {
            copy_parts(part, next, all);
        }
        return all == next;
    }

    Snapshot random_state() { return any_state(shape_, random_); }

    // That `same` holds for any two states that agree in `parts`, and fails
    // for some two that differ in only one of them, for each of them.
    template <typename Same>
    void expect_depends_on_exactly(StateParts parts, const Same& same) {
        for (int i = 0; i < kSamples; ++i) {
            const Snapshot state = random_state();
            if (const std::optional<Snapshot> other = agreeing_in(parts, state, random_)) {
                ASSERT_TRUE(same(state, *other)) << "sample " << i;
            }
        }
        for (const StatePart part : kAllParts) {
            bool matters = !parts.has(part);
            for (int i = 0; i < kSamples && !matters; ++i) {
                const Snapshot state = random_state();
                if (const std::optional<Snapshot> other = differing_in(part, state, random_)) {
                    matters = !same(state, *other);
                }
            }
            EXPECT_TRUE(matters) << "part " << static_cast<int>(part) << " never matters";
        }
    }

    std::unique_ptr<Game> game_ = make_game(parts_story());
    Snapshot shape_ = take_snapshot(*game_);
    std::mt19937 random_{20261231};
};

// Whether a predicate holds depends on the parts it reads and on no other,
// and on each of them in some state.
TEST_F(StatePartsTest, APredicateDependsOnExactlyThePartsItReads) {
    for (const PredicateKeyword& entry : kPredicateKeywords) {
        SCOPED_TRACE(entry.keyword);
        const Predicate predicate =
            create_predicate(call_text(entry.keyword, entry.argument), game_->reporting);
        expect_depends_on_exactly(entry.reads, [&](const Snapshot& a, const Snapshot& b) {
            return holds(predicate, a) == holds(predicate, b);
        });
    }
}

// An effect changes nothing but the parts it writes, of the record it names,
// and changes each of them in some state.
TEST_F(StatePartsTest, AnEffectChangesExactlyThePartsItWrites) {
    for (const EffectKeyword& entry : kEffectKeywords) {
        SCOPED_TRACE(entry.keyword);
        const Effect effect =
            create_effect(call_text(entry.keyword, entry.argument), game_->reporting);
        StateParts seen;
        for (int i = 0; i < kSamples; ++i) {
            const Snapshot state = random_state();
            StateParts changed;
            ASSERT_TRUE(changed_parts(effect, state, changed))
                << "sample " << i << " changed another record";
            ASSERT_EQ(changed | entry.writes, entry.writes)
                << "sample " << i << " changed a part not written";
            seen = seen | changed;
        }
        EXPECT_EQ(seen, entry.writes) << "a part written is never changed";
    }
}

// What an effect leaves in the parts it writes depends on the parts it
// reads and on no other, and on each of them in some state.
TEST_F(StatePartsTest, WhatAnEffectWritesDependsOnExactlyThePartsItReads) {
    for (const EffectKeyword& entry : kEffectKeywords) {
        SCOPED_TRACE(entry.keyword);
        const Effect effect =
            create_effect(call_text(entry.keyword, entry.argument), game_->reporting);
        const StateParts written = without_narration(entry.writes);
        const auto same_writes = [&](const Snapshot& a, const Snapshot& b) {
            Snapshot b_with_a = after(effect, b).first;
            const Snapshot b_after = b_with_a;
            copy_parts(written, after(effect, a).first, b_with_a);
            return b_with_a == b_after;
        };
        expect_depends_on_exactly(entry.reads, same_writes);
    }
}

// The lookups by kind give the entry's sets, and nothing for the kinds that
// have no keyword.
TEST(StateParts, LookupsByKindGiveTheListedSets) {
    for (const PredicateKeyword& entry : kPredicateKeywords) {
        EXPECT_EQ(predicate_reads(entry.type), entry.reads) << entry.keyword;
    }
    for (const EffectKeyword& entry : kEffectKeywords) {
        EXPECT_EQ(effect_reads(entry.type), entry.reads) << entry.keyword;
        EXPECT_EQ(effect_writes(entry.type), entry.writes) << entry.keyword;
    }
    EXPECT_TRUE(predicate_reads(PREDICATE_INVALID).empty());
    EXPECT_TRUE(effect_writes(EFFECT_NONE).empty());
    EXPECT_TRUE(effect_writes(EFFECT_INVALID).empty());
    EXPECT_TRUE(effect_reads(EFFECT_INVALID).empty());
}

}  // namespace
