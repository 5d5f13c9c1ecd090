// The analyses beyond the lint, and how their results are printed: random
// exploration, the shortest solution and the dead ends. Deterministic lines
// go to `out`; timings go to `timing`.
#pragma once

#include <ostream>

#include "model/loaded_tables.hpp"
#include "options.hpp"
#include "report/finding.hpp"

// Runs --explore, --solve and --dead-ends as the options ask, printing their
// results; findings they make (dead ends, an unreachable goal) are printed
// and added to `findings`. Returns false when the goal room does not exist.
bool run_analyses(LoadedTables& loaded, const Options& options, Findings& findings,
                  std::ostream& out, std::ostream& timing);
