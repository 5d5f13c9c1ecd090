// The rules with every name resolved as play resolves it: the first room,
// item or flag of that name, by index, or none. The analyses reason about
// which parts of a state a rule reads and writes from these.
#pragma once

#include <cstdint>
#include <vector>

#include "game.hpp"

constexpr std::int32_t kNoRecord = -1;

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

// The index of the first record of `table` named `name`, or kNoRecord.
template <typename Table>
std::int32_t index_of_name(const Table& table, std::string_view name) {
    if (name.empty()) {
        return kNoRecord;
    }
    for (std::int32_t i = 0; i < table.count; ++i) {
        if (table.entries[static_cast<std::size_t>(i)].name == name) {
            return i;
        }
    }
    return kNoRecord;
}
