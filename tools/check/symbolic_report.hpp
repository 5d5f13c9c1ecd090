// What the symbolic search reports: the dead-state file of --dead-states.
#pragma once

#include <ostream>

#include "finding.hpp"
#include "loaded_tables.hpp"
#include "options.hpp"

// Writes the dead states towards `goal_room` to the file --dead-states
// names and says how many there are; false (after saying why on `errors`)
// when they could not be found exactly or the file could not be written.
bool write_dead_states(LoadedTables& loaded, const Options& options, std::int32_t goal_room,
                       std::ostream& out, std::ostream& errors);
