// The keywords of the table language, listed once: each predicate's and
// effect's spelling, its kind, what its argument names, and which parts of
// the game state it reads and writes. The parsers and every tool that reads
// or writes the language derive from these lists.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "effect.hpp"
#include "predicate.hpp"

// What a keyword's argument names; none when it takes no argument.
enum class NameKind : std::uint8_t { none, room, item, flag };

// A part of the game state. The parts of a record are those of the record
// the keyword's argument names (a predicate or effect touches no other
// record); the player's room, the request to quit and the narration are the
// game's own.
enum class StatePart : std::uint8_t {
    room = 1 << 0,          // the room the player is in
    visited = 1 << 1,       // whether the named room has been entered
    item_room = 1 << 2,     // the room the named item lies in, or none
    item_carried = 1 << 3,  // whether the named item is carried
    flag = 1 << 4,          // the named flag's value
    quit = 1 << 5,          // the request to end the game
    narration = 1 << 6,     // what the player is told
};

// A set of state parts.
class StateParts {
  public:
    constexpr StateParts() = default;
    constexpr StateParts(StatePart part) : bits_(static_cast<std::uint8_t>(part)) {}

    constexpr bool has(StatePart part) const {
        return (bits_ & static_cast<std::uint8_t>(part)) != 0;
    }
    // Whether the sets share a part.
    constexpr bool any_of(StateParts parts) const { return (bits_ & parts.bits_) != 0; }
    constexpr bool empty() const { return bits_ == 0; }

    friend constexpr StateParts operator|(StateParts a, StateParts b) {
        StateParts both;
        both.bits_ = static_cast<std::uint8_t>(a.bits_ | b.bits_);
        return both;
    }
    friend constexpr bool operator==(StateParts, StateParts) = default;

  private:
    std::uint8_t bits_ = 0;
};

constexpr StateParts operator|(StatePart a, StatePart b) {
    return StateParts(a) | StateParts(b);
}

// Where an item is: the room it lies in and whether it is carried.
inline constexpr StateParts kItemPlace = StatePart::item_room | StatePart::item_carried;

// What entering a room changes: the player is there, it is marked entered,
// and on the first visit its description is told.
inline constexpr StateParts kEnterRoom =
    StatePart::room | StatePart::visited | StatePart::narration;

// A predicate reads the parts whether it holds depends on: changing any
// other part never changes whether it holds.
struct PredicateKeyword {
    std::string_view keyword;
    PredicateType type;
    NameKind argument;
    StateParts reads;
};

// An effect changes only the parts it writes, and what it leaves in them
// depends only on the parts it reads. What it says (the narration) may
// depend on more, such as the room's description and the items lying there.
struct EffectKeyword {
    std::string_view keyword;
    EffectType type;
    NameKind argument;
    StateParts reads;
    StateParts writes;
};

inline constexpr std::array<PredicateKeyword, 6> kPredicateKeywords{{
    {"*", PREDICATE_ANY, NameKind::none, {}},
    {"IN", PREDICATE_IN, NameKind::room, StatePart::room},
    {"ITEM_HERE", PREDICATE_ITEM_HERE, NameKind::item, StatePart::room | StatePart::item_room},
    {"ITEM_NOT_HERE", PREDICATE_ITEM_NOT_HERE, NameKind::item,
     StatePart::room | StatePart::item_room},
    {"HAS_ITEM", PREDICATE_HAS_ITEM, NameKind::item, StatePart::item_carried},
    {"ENABLED", PREDICATE_ENABLED, NameKind::flag, StatePart::flag},
}};

inline constexpr std::array<EffectKeyword, 11> kEffectKeywords{{
    {"GOTO", EFFECT_GOTO, NameKind::room, {}, kEnterRoom},
    {"INCREMENT", EFFECT_INCREMENT, NameKind::flag, StatePart::flag, StatePart::flag},
    {"DECREMENT", EFFECT_DECREMENT, NameKind::flag, StatePart::flag, StatePart::flag},
    {"ENABLE", EFFECT_ENABLE, NameKind::flag, {}, StatePart::flag},
    {"DISABLE", EFFECT_DISABLE, NameKind::flag, {}, StatePart::flag},
    {"QUIT_GAME", EFFECT_QUIT_GAME, NameKind::none, {}, StatePart::quit},
    {"LOOK_ROOM", EFFECT_LOOK_ROOM, NameKind::none, {}, StatePart::narration},
    {"TAKE", EFFECT_TAKE, NameKind::item, {}, kItemPlace},
    {"DROP", EFFECT_DROP, NameKind::item, StatePart::room, kItemPlace},
    {"DESTROY", EFFECT_DESTROY, NameKind::item, {}, kItemPlace},
    {"CHECK_INVENTORY", EFFECT_CHECK_INVENTORY, NameKind::none, {}, StatePart::narration},
}};

// The entry of a kind; null for the invalid kinds, and for EFFECT_NONE.
const PredicateKeyword* predicate_keyword(PredicateType type);
const EffectKeyword* effect_keyword(EffectType type);

// What a kind reads and writes; nothing for the invalid kinds and for
// EFFECT_NONE.
StateParts predicate_reads(PredicateType type);
StateParts effect_reads(EffectType type);
StateParts effect_writes(EffectType type);
