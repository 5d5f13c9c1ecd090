// What the checker needs to know about the table language, all derived from
// the engine's keyword tables: which table a predicate's or effect's name
// refers to, the texts of predicates, effects and rules as written, and
// which synonyms a player can type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "action.hpp"
#include "model/loaded_tables.hpp"
#include "moves.hpp"  // typable_synonym, changes_state

// The table a predicate's or effect's argument names: kRooms, kItems,
// kFlags, or kTableCount when it names nothing.
std::size_t named_table(PredicateType type);
std::size_t named_table(EffectType type);

// What a record of a table is called in a sentence: "room", "item", "flag".
const char* record_kind(std::size_t table);

// "IN(HUT)", "GOTO(EAST_YARD)", "*", "QUIT_GAME()".
std::string predicate_text(const Predicate& predicate);
std::string effect_text(const Effect& effect);

// The words column of rule `index` as written ("HIT ROBOT").
std::string rule_words_text(const LoadedTables& loaded, std::int32_t index);

// The columns of a raw table line, cut at runs of "|" as the loaders cut
// them; missing columns are empty.
struct RawColumns {
    std::string columns[5];
};
RawColumns cut_raw_columns(std::string_view line);

// The index of a record in its table, from its address.
std::int32_t action_index(const Game& game, const Action* action);
std::int32_t room_index(const Game& game, const Room* room);

bool ends_game(const Action& action);

// Whether any room description belongs to `room`.
bool room_has_description(const Game& game, const Room& room);
