// Formatting and ordering findings.
#include "finding.hpp"

#include <algorithm>

namespace {

const char* severity_name(Severity severity) {
    switch (severity) {
        case Severity::note:
            return "note";
        case Severity::warning:
            return "warning";
        case Severity::error:
            break;
    }
    return "error";
}

}  // namespace

std::string format_finding(const Finding& finding) {
    std::string text;
    if (finding.table < kTableCount) {
        text += table_file_name(finding.table);
        if (finding.line > 0) {
            text += ':' + std::to_string(finding.line);
        }
        text += ": ";
    }
    text += severity_name(finding.severity);
    text += ": ";
    text += finding.message;
    return text;
}

void Findings::add(std::size_t table, int line, Severity severity, std::string message) {
    findings_.push_back({table, line, severity, std::move(message)});
}

void Findings::error(std::size_t table, int line, std::string message) {
    add(table, line, Severity::error, std::move(message));
}

void Findings::warning(std::size_t table, int line, std::string message) {
    add(table, line, Severity::warning, std::move(message));
}

void Findings::sort() {
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
        return a.table != b.table ? a.table < b.table : a.line < b.line;
    });
}

int Findings::count(Severity severity) const {
    return static_cast<int>(
        std::count_if(findings_.begin(), findings_.end(),
                      [&](const Finding& f) { return f.severity == severity; }));
}
