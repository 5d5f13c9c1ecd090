// "Did you mean" for a name or keyword that matches nothing: the closest
// name of its kind by edit distance, ignoring case, or the record a synonym
// of the same word names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game.hpp"

// The fewest single-byte insertions, deletions, substitutions and swaps of
// neighbours that turn `a` into `b`, letter case ignored.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The candidate closest to `name`, if it is close enough to be a slip (at
// most a third of the name's letters, and at least one, differ); of equal
// distances the earlier candidate. Empty when none is.
std::string closest(std::string_view name, const std::vector<std::string>& candidates);

// The names of the records of a table (kRooms, kItems, kFlags), in order.
std::vector<std::string> record_names(const Game& game, std::size_t table);

// "; did you mean 'OIL'? ('FLASK' is a synonym of the word OIL)", or
// "; did you mean 'HALL'?", or empty: for a name of `table` that no record
// has.
std::string did_you_mean(const Game& game, std::size_t table, std::string_view name);

// The same for a predicate or effect keyword the language does not have;
// NOT gets how the language says "not".
std::string did_you_mean_predicate(std::string_view keyword);
std::string did_you_mean_effect(std::string_view keyword);
