// The story's index: for every word, flag, item and room, the table lines
// where it is defined, tested, changed and used, and every way the story
// can end.
#pragma once

#include <string>

#include "model/loaded_tables.hpp"

// The index as text: a heading per name ("room 'HALL'") and one line per
// kind of place ("  tested   data/actions.txt:4 (OPEN DOOR), ..."), names
// in table order, then the names that rules use but no table defines, then
// the endings. Names are escaped for a terminal.
std::string story_index(const LoadedTables& loaded);
