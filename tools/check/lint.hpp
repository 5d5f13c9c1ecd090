// The checks of the tables: each adds its findings to the list. Errors are
// faults the engine reports or that make a rule, description or text fail for
// certain; warnings are certain facts an author most likely did not intend.
#pragma once

#include "finding.hpp"
#include "loaded_tables.hpp"

// Every diagnostic and refusal the engine reported while creating the game.
void lint_load_reports(const LoadedTables& loaded, Findings& findings);

// Names in predicates and effects, rule words that cannot be typed.
void lint_names(const LoadedTables& loaded, Findings& findings);

// Texts the log cannot wrap at spaces, columns past their limits, lines the
// splitter ignores or reads with a carriage return.
void lint_texts(const LoadedTables& loaded, Findings& findings);

// Rooms never entered, flags never changed or tested, words no rule uses,
// synonyms and names listed twice, rooms without a description.
void lint_usage(const LoadedTables& loaded, Findings& findings);

// Rules and descriptions that can never win.
void lint_rules(const LoadedTables& loaded, Findings& findings);

// All of the above, sorted.
Findings lint_all(const LoadedTables& loaded);
