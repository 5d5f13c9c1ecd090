// The plain check's lint and the lines it prints.
#include "report/plain_check.hpp"

#include "lint/lint.hpp"

// Runs the lint over the loaded tables and turns its findings into printed lines. The goal check
// needs a loaded game and is skipped without one, while the other checks run either way.
Findings& lint_plain_check(LoadedTables& loaded) {
    if (loaded.game != nullptr) {
        lint_goal(loaded, loaded.findings);
    }
    return lint_all(loaded);
}

std::string located_finding(const Finding& finding, const TableFiles& files,
                            const std::string& folder) {
    const std::string source_line = files.source_of(finding.table, finding.line);
    if (source_line.empty()) {
        return format_finding(finding, folder);
    }
    // With no table set, format_finding() leaves out file, line and column, so only the source
    // position appears, as in "story.story:30: error: ...".
    Finding unplaced = finding;
    unplaced.table = kTableCount;
    return source_line + ": " + format_finding(unplaced, folder);
}

std::string findings_summary(const Findings& findings) {
    const std::size_t errors = findings.count(Severity::error);
    const std::size_t warnings = findings.count(Severity::warning);
    return "greenhold-check: " + with_commas(errors) + (errors == 1 ? " error, " : " errors, ") +
           with_commas(warnings) + (warnings == 1 ? " warning" : " warnings");
}
