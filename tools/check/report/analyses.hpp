// The analyses beyond the lint, and how their results are printed: random
// exploration, the shortest solution and the dead ends. Deterministic lines
// go to `out`; timings go to `timing`.
#pragma once

#include <ostream>

#include "model/loaded_tables.hpp"
#include "options.hpp"
#include "report/finding.hpp"
#include "symbolic/symbolic_search.hpp"

// Runs --explore, --solve and --dead-ends as the options ask, printing their
// results; findings they make (dead ends, an unreachable goal) are printed
// and added to `findings`. Returns false when the goal room does not exist.
// `prepared`, when not null, may hold the goal's symbolic model and reached
// set, built before (see run_symbolic).
bool run_analyses(LoadedTables& loaded, const Options& options, Findings& findings,
                  std::ostream& out, std::ostream& timing, SymbolicSetup* prepared);
