// The keywords of the table language, listed once: each predicate's and
// effect's spelling, its kind, and what its argument names. The parsers and
// every tool that reads or writes the language derive from these lists.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "effect.hpp"
#include "predicate.hpp"

// What a keyword's argument names; none when it takes no argument.
enum class NameKind : std::uint8_t { none, room, item, flag };

struct PredicateKeyword {
    std::string_view keyword;
    PredicateType type;
    NameKind argument;
};

struct EffectKeyword {
    std::string_view keyword;
    EffectType type;
    NameKind argument;
};

inline constexpr std::array<PredicateKeyword, 6> kPredicateKeywords{{
    {"*", PREDICATE_ANY, NameKind::none},
    {"IN", PREDICATE_IN, NameKind::room},
    {"ITEM_HERE", PREDICATE_ITEM_HERE, NameKind::item},
    {"ITEM_NOT_HERE", PREDICATE_ITEM_NOT_HERE, NameKind::item},
    {"HAS_ITEM", PREDICATE_HAS_ITEM, NameKind::item},
    {"ENABLED", PREDICATE_ENABLED, NameKind::flag},
}};

inline constexpr std::array<EffectKeyword, 11> kEffectKeywords{{
    {"GOTO", EFFECT_GOTO, NameKind::room},
    {"INCREMENT", EFFECT_INCREMENT, NameKind::flag},
    {"DECREMENT", EFFECT_DECREMENT, NameKind::flag},
    {"ENABLE", EFFECT_ENABLE, NameKind::flag},
    {"DISABLE", EFFECT_DISABLE, NameKind::flag},
    {"QUIT_GAME", EFFECT_QUIT_GAME, NameKind::none},
    {"LOOK_ROOM", EFFECT_LOOK_ROOM, NameKind::none},
    {"TAKE", EFFECT_TAKE, NameKind::item},
    {"DROP", EFFECT_DROP, NameKind::item},
    {"DESTROY", EFFECT_DESTROY, NameKind::item},
    {"CHECK_INVENTORY", EFFECT_CHECK_INVENTORY, NameKind::none},
}};

// The entry of a kind; null for the invalid kinds, and for EFFECT_NONE.
const PredicateKeyword* predicate_keyword(PredicateType type);
const EffectKeyword* effect_keyword(EffectType type);
