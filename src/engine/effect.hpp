// Effects: the changes of the table language ("GOTO(EAST_YARD)",
// "TAKE(HAMMER)", "QUIT_GAME()"), their parser and their application.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostic.hpp"
#include "table_storage.hpp"

struct Game;

enum EffectType : std::int32_t {
    EFFECT_INVALID = -1,  // the keyword was not recognised
    EFFECT_NONE = 0,
    EFFECT_GOTO = 1,
    EFFECT_INCREMENT = 2,
    EFFECT_DECREMENT = 3,
    EFFECT_ENABLE = 4,
    EFFECT_DISABLE = 5,
    EFFECT_QUIT_GAME = 6,
    EFFECT_LOOK_ROOM = 7,
    EFFECT_TAKE = 8,
    EFFECT_DROP = 9,
    EFFECT_DESTROY = 10,
    EFFECT_CHECK_INVENTORY = 11,
};

struct Effect {
    EffectType type = EFFECT_NONE;
    std::string argument;  // the name in parentheses; empty when there is none
};

// The effects of one rule, in the order they run. The list is kept in its
// table's storage; each argument is a string of its own.
using EffectList = TableVector<Effect>;

// Parses one effect text; an unknown keyword reports "Unknown effect
// <keyword>" and gives EFFECT_INVALID, which does nothing.
Effect create_effect(std::string_view text, const Reporting& reporting);

void cause_effect(Game& game, const Effect& effect);
