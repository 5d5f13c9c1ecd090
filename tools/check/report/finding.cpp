// Formatting, folding and ordering findings.
#include "report/finding.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// Collects findings, limits how many are kept, and formats them for printing. Each added finding
// is counted by severity, then stored or folded into a running tally for its message or its table.
// Once all are added, sort() turns the tallies into summary lines and orders the list, so all()
// lacks those summaries until then.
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
        // A comma goes in where a multiple of three digits remains: for 41000, at i = 2 three are
        // left, giving 41,000.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

int name_column(std::string_view line, std::string_view name, bool last) {
    // An empty name would match at each position, so it counts as not found.
    if (name.empty()) {
        return 0;
    }
    const auto part_of_name = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    };
    int found = 0;
    // For KEY in "KEYS KEY", the match at 0 is refused because S follows it; the one at 5 stands
    // alone and gives column 6.
    for (std::size_t at = line.find(name); at != std::string_view::npos;
         at = line.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || !part_of_name(line[at - 1])) &&
            (end == line.size() || !part_of_name(line[end]))) {
            found = static_cast<int>(at) + 1;
            if (!last) {
                break;
            }
        }
    }
    return found;
}

std::string quoted_name(std::string_view name) {
    std::string text;
    text.reserve(name.size() + 2);
    text += '\'';
    text += name;
    text += '\'';
    return text;
}

std::string format_finding(const Finding& finding, const std::string& folder) {
    std::string text;
    if (finding.table < kTableCount) {
        text += escaped((std::filesystem::path(folder) / table_file_name(finding.table)).string());
        if (finding.line > 0) {
            text += ':' + std::to_string(finding.line);
            if (finding.column > 0) {
                text += ':' + std::to_string(finding.column);
            }
        }
        text += ": ";
    }
    text += severity_name(finding.severity);
    text += ": ";
    text += escaped(finding.message);
    return text;
}

void Findings::fold(Folded& folded, const Finding& finding) {
    // Only the first folded finding is kept whole, in case it turns out to be the single one;
    // later ones cost no memory.
    if (folded.count++ == 0) {
        folded.first_line = finding.line;
        folded.first = finding;
    }
    // The largest line, not the latest, since findings need not arrive in line order.
    folded.last_line = std::max(folded.last_line, finding.line);
}

// The line that tells what was folded, or the one finding folded itself.
void Findings::unfold(Folded& folded, Finding summary) {
    if (folded.count == 1) {
        findings_.push_back(std::move(folded.first));
    } else if (folded.count > 1) {
        findings_.push_back(std::move(summary));
    }
    // Cleared so that another sort() does not add the same summary again.
    folded = Folded{};
}

void Findings::add(Finding finding) {
    // Counted before any folding, so the totals include findings that are not shown.
    ++counts_[static_cast<int>(finding.severity)];
    // The cause becomes part of the message and so of the key for repeats: equal findings with
    // different causes are folded apart. A message that already names its cause gets no second
    // one.
    if (cause_ && finding.line > 0 &&
        finding.message.find("; this follows from") == std::string::npos) {
        finding.message += cause_(finding.table, finding.line);
    }
    std::size_t& shown = shown_[finding.table];
    // Tested before repeats_ is touched, so a full table adds no more keys there and the map stays
    // bounded.
    if (shown >= kShownPerTable) {
        fold(overflow_[{finding.table, finding.severity}], finding);
        return;
    }
    auto& [repeats, folded] = repeats_[{finding.table, finding.severity, finding.message}];
    // The fourth finding with the same message is the first one folded. Folded repeats do not
    // raise `shown`, so they use up none of the table's 500.
    if (++repeats > kRepeatsShown) {
        fold(folded, finding);
        return;
    }
    ++shown;
    findings_.push_back(std::move(finding));
}

void Findings::add(std::size_t table, int line, Severity severity, std::string message) {
    add(Finding{table, line, severity, std::move(message)});
}

void Findings::error(std::size_t table, int line, std::string message) {
    add(table, line, Severity::error, std::move(message));
}

void Findings::warning(std::size_t table, int line, std::string message) {
    add(table, line, Severity::warning, std::move(message));
}

void Findings::sort() {
    for (auto& [what, entry] : repeats_) {
        Folded& folded = entry.second;
        unfold(folded, {std::get<0>(what), folded.first_line, std::get<1>(what),
                        "... and " + with_commas(folded.count) + " more like it, up to line " +
                            std::to_string(folded.last_line)});
    }
    for (auto& [what, folded] : overflow_) {
        unfold(folded, {what.first, kAfterTheLines, what.second,
                        "... and " + with_commas(folded.count) + " more " +
                            plural_name(what.second, folded.count) + " not shown, from line " +
                            std::to_string(folded.first_line) + " up to line " +
                            std::to_string(folded.last_line)});
    }
    // The sort must be stable: findings of one line keep the order they were added in, and a
    // summary, appended last, follows the others at its line.
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
        return a.table != b.table ? a.table < b.table : sort_line(a.line) < sort_line(b.line);
    });
}

std::size_t Findings::count(Severity severity) const {
    return counts_[static_cast<int>(severity)];
}
