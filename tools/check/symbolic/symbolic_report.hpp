// What the symbolic search reports: --solve and --dead-ends over every state
// by default, with exact verdicts and witnesses replayed through the engine,
// and the dead-state file of --dead-states.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "model/loaded_tables.hpp"
#include "moves.hpp"
#include "options.hpp"
#include "report/analysis_goal.hpp"
#include "report/finding.hpp"
#include "symbolic/symbolic_search.hpp"

// Runs --solve and --dead-ends as the options ask on the symbolic search
// (on `prepared`'s model and reached set when it holds the goal's, which it
// then gives up),
// printing the verdicts to `out` (findings also added to `findings`) and
// the timings to `timing`; `won` gets the rules that win in some reachable
// state. False, after saying why, when the story cannot
// be encoded or the search ran out of memory: the explicit search is then
// the one to run.
bool run_symbolic(LoadedTables& loaded, const Options& options, const std::vector<Move>& moves,
                  const AnalysisGoal& goal, Findings& findings, std::ostream& out,
                  std::ostream& timing, std::vector<bool>& won, SymbolicSetup* prepared);

// --count: the exact number of reachable states towards `goal` (which ends
// a play), or with --max-depth those at most that many commands away and
// each layer's; false (after saying why on `errors`) when the story cannot
// be encoded or the memory ran out.
bool print_count(LoadedTables& loaded, const Options& options, const AnalysisGoal& goal,
                 std::ostream& out, std::ostream& errors);

// Writes the dead states towards `goal` to the file --dead-states names
// and says how many there are; false (after saying why on `errors`) when
// they could not be found exactly or the file could not be written.
bool write_dead_states(LoadedTables& loaded, const Options& options, const AnalysisGoal& goal,
                       std::ostream& out, std::ostream& errors);
