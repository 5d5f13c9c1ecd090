// The tables' texts as the checker quotes them: predicates, effects and
// rules as written (the keywords from the engine's tables), the columns of a
// raw line, and what a record of a table is called.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "action.hpp"
#include "model/loaded_tables.hpp"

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
