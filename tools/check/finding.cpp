// Formatting, folding and ordering findings.
#include "finding.hpp"

#include <algorithm>
#include <filesystem>

namespace {

// Turns findings into printed lines and keeps a long list short by folding the surplus into
// counts. add() either stores a finding or only counts it: by table and severity once the table is
// full, or by message as well once that message has been repeated enough. The counts become lines
// of their own only in sort(), so the list is complete only when sort() has run after the last
// add().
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

const char* plural_name(Severity severity, std::size_t count) {
    switch (severity) {
        case Severity::note:
            return count == 1 ? "note" : "notes";
        case Severity::warning:
            return count == 1 ? "warning" : "warnings";
        case Severity::error:
            break;
    }
    return count == 1 ? "error" : "errors";
}

// The order of lines within a table, lines after the lines last.
long sort_line(int line) {
    return line == kAfterTheLines ? static_cast<long>(INT32_MAX) + 1 : line;
}

}  // namespace

std::string with_commas(std::size_t count) {
    const std::string digits = std::to_string(count);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: 1234567 becomes 1,234,567. Testing i keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

std::string format_finding(const Finding& finding, const std::string& folder) {
    std::string text;
    if (finding.table < kTableCount) {
        text += (std::filesystem::path(folder) / table_file_name(finding.table)).string();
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

void Findings::fold(Folded& folded, int line) {
    // The first line is that of the finding folded first, in the order of adding, while the last
    // line can only rise.
    if (folded.count++ == 0) {
        folded.first_line = line;
    }
    folded.last_line = std::max(folded.last_line, line);
}

void Findings::add(std::size_t table, int line, Severity severity, std::string message) {
    // Counted before any folding, so count() includes findings that are never listed.
    ++counts_[static_cast<int>(severity)];
    std::size_t& shown = shown_[table];
    // The limit covers all severities of a table together and is tested first, so in a full table
    // even a new message is only counted.
    if (shown >= kShownPerTable) {
        fold(overflow_[{table, severity}], line);
        return;
    }
    auto& [repeats, folded] = repeats_[{table, severity, message}];
    // The count goes up before the test, so at most kRepeatsShown copies are listed and the next
    // one is folded.
    if (++repeats > kRepeatsShown) {
        fold(folded, line);
        return;
    }
    ++shown;
    findings_.push_back({table, line, severity, std::move(message)});
}

void Findings::error(std::size_t table, int line, std::string message) {
    add(table, line, Severity::error, std::move(message));
}

void Findings::warning(std::size_t table, int line, std::string message) {
    add(table, line, Severity::warning, std::move(message));
}

void Findings::sort() {
    for (auto& [what, entry] : repeats_) {
        const Folded& folded = entry.second;
        if (folded.count > 0) {
            findings_.push_back({std::get<0>(what), folded.first_line, std::get<1>(what),
                                 "... and " + with_commas(folded.count) +
                                     " more like it, up to line " +
                                     std::to_string(folded.last_line)});
        }
        // Clearing the fold keeps a second sort() from adding the same line again. The repeat
        // count stays, so later repeats are still folded.
        entry.second = Folded{};
    }
    for (auto& [what, folded] : overflow_) {
        if (folded.count > 0) {
            findings_.push_back({what.first, kAfterTheLines, what.second,
                                 "... and " + with_commas(folded.count) + " more " +
                                     plural_name(what.second, folded.count) +
                                     " not shown, from line " + std::to_string(folded.first_line) +
                                     " up to line " + std::to_string(folded.last_line)});
        }
        folded = Folded{};
    }
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
        return a.table != b.table ? a.table < b.table : sort_line(a.line) < sort_line(b.line);
    });
}

std::size_t Findings::count(Severity severity) const {
    return counts_[static_cast<int>(severity)];
}
