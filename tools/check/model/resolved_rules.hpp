// The rules with every name resolved as play resolves it: the first room,
// item or flag of that name, by index, or none, and the table each keyword's
// argument names. The analyses reason about which parts of a state a rule
// reads and writes from these.
#pragma once

#include <cstdint>
#include <vector>

#include "game.hpp"
#include "model/table_index.hpp"
#include "util.hpp"

constexpr std::int32_t kNoRecord = -1;

// The table a predicate's or effect's argument names: kRooms, kItems,
// kFlags, or kTableCount when it names nothing.
std::size_t named_table(PredicateType type);
std::size_t named_table(EffectType type);

struct ResolvedPredicate {
    PredicateType type;
    std::int32_t index;  // the room, item or flag named; kNoRecord when none
};

struct ResolvedEffect {
    EffectType type;
    std::int32_t index;  // the room, item or flag named; kNoRecord when none
};

struct ResolvedRule {
    std::vector<ResolvedPredicate> predicates;
    std::vector<ResolvedEffect> effects;
    bool quits = false;  // an effect ends the game
};

// By rule index.
std::vector<ResolvedRule> resolve_rules(const Game& game);

// Whether an effect of the rule ends the game.
bool ends_game(const Action& action);

// The record of `table` (kRooms, kItems or kFlags) that play finds by
// `name`, by index, or kNoRecord.
std::int32_t record_index(const Game& game, std::size_t table, std::string_view name);

// The index of the record of `table` that play finds by `name` (the first
// of that name), or kNoRecord; an empty name finds nothing in play.
template <typename Table>
std::int32_t index_of_name(const Table& table, std::string_view name) {
    const auto* record = name.empty() ? nullptr : find_by_name(table, name);
    return record == nullptr ? kNoRecord : static_cast<std::int32_t>(record - &table.entries[0]);
}
