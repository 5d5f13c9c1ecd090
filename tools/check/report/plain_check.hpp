// The plain check, greenhold-check run with no analysis, map or index: the
// lint with the goal's reach, and its lines as printed, each finding at its
// file and line (the source line, for tables compiled from a story source)
// and then the count of errors and warnings. The terminal and the page both
// print these lines.
#pragma once

#include <string>

#include "model/loaded_tables.hpp"
#include "report/finding.hpp"
#include "table_files.hpp"

// Every check of the lint, and whether the goal can be reached at all (which
// the analyses, when asked for, say themselves).
Findings& lint_plain_check(LoadedTables& loaded);

// "DIR/actions.txt:12:7: error: ...", or for tables compiled from a source
// "story.story:30: error: ...": the finding as printed, files named as
// under `folder`.
std::string located_finding(const Finding& finding, const TableFiles& files,
                            const std::string& folder);

// "greenhold-check: 1 error, 2 warnings".
std::string findings_summary(const Findings& findings);
