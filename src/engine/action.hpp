// Action rules: their table and loaders, and the priority search that finds
// the rule answering a command.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "effect.hpp"
#include "predicate.hpp"
#include "table_block.hpp"

struct Game;
struct Word;

constexpr std::int32_t kActionCapacity = 1000;
constexpr std::size_t kActionWordCapacity = 4;
constexpr std::size_t kActionListCapacity = 10;

struct Action {
    // The words as written; a slot is null when its word matched nothing.
    std::array<const Word*, kActionWordCapacity> words{};
    std::int32_t word_count = 0;  // words written, null slots included
    PredicateList predicates;
    std::int32_t priority = 0;
    TableString message;  // "*" for none
    EffectList effects;
    std::int32_t line = 0;  // its line in the action table

    explicit Action(TableArena* storage)
        : predicates(TableAllocator<Predicate>(storage)),
          message(TableAllocator<char>(storage)),
          effects(TableAllocator<Effect>(storage)) {}
};
static_assert(UsesTableStorage<Action>);

struct ActionTable {
    TableBlock<Action, kActionCapacity> entries;
    std::int32_t count = 0;
};

void game_load_actions(Game& game, std::string_view text);
void load_action(Game& game, char* line);

// The matching rule with the highest priority whose predicates hold, the
// later of equal ones; nullptr when none matches.
const Action* find_action(Game& game, std::string_view command);

// Carries out a winning rule: tells its message unless it is "*", then
// applies its effects in order, each seeing what the ones before it did.
void carry_out_action(Game& game, const Action& action);
