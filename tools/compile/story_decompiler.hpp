// The decompiler: six tables back to a story source that compiles to tables
// answering every command the same way. Each command's rules become one
// chain, strongest first, with the rules of one room gathered under it.
#pragma once

#include <optional>
#include <string>

#include "tables.hpp"

// The source, or nothing with `problem` set to why these tables cannot be
// written as one ("actions.txt:12: ..."): lines the engine refuses or
// reports, names that match nothing, synonyms nobody can type.
std::optional<std::string> decompile_story(const TableTexts& tables, std::string& problem);
