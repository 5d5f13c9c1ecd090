// Predicates: the conditions of the table language ("IN(HUT)",
// "ENABLED(PLANTS_SAVED)", "*"), their parser and their evaluation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostic.hpp"
#include "table_storage.hpp"

struct Game;

enum PredicateType : std::int32_t {
    PREDICATE_INVALID = -1,  // the keyword was not recognised
    PREDICATE_ANY = 0,
    PREDICATE_IN = 1,
    PREDICATE_ITEM_HERE = 2,
    PREDICATE_ITEM_NOT_HERE = 3,
    PREDICATE_HAS_ITEM = 4,
    PREDICATE_ENABLED = 5,
};

struct Predicate {
    PredicateType type = PREDICATE_ANY;
    std::string argument;  // the name in parentheses; empty when there is none
};

// The predicates of one rule or room description, in the order written. The
// list is kept in its table's storage; each argument is a string of its own.
using PredicateList = TableVector<Predicate>;

// Parses one predicate text; an unknown keyword reports "Invalid predicate
// <keyword>" and gives PREDICATE_INVALID.
Predicate create_predicate(std::string_view text, const Reporting& reporting);

// Whether the predicate holds now. Changes no state; an invalid kind reports
// "Invalid predicate type" and does not hold.
bool predicate_fulfilled(Game& game, const Predicate& predicate);
