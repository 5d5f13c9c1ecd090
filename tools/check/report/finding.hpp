// A finding about the tables, printed in the form compilers use
// ("broken/actions.txt:12:7: error: ..."), and the list that orders them,
// folds long runs of them and says which broken line each follows from.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "escaped_text.hpp"
#include "model/table_index.hpp"

enum class Severity { note, warning, error };

// A line number after every line of its table: the finding is printed, with
// no line, after that table's other findings.
constexpr int kAfterTheLines = -1;

struct Finding {
    std::size_t table = kTableCount;  // kTableCount: about no table
    int line = 0;                     // 0: about the table as a whole
    Severity severity = Severity::error;
    std::string message;
    int column = 0;  // 1-based byte of the line; 0: about the line as a whole
};

// The 1-based column of `name` in `line` as a whole name (not part of a
// longer one), the first or, with `last`, the last; 0 when it is not there.
int name_column(std::string_view line, std::string_view name, bool last = false);

// A name as findings show it: in single quotes, so that a space at either
// end shows ("'KEY '").
std::string quoted_name(std::string_view name);

// "DIR/actions.txt:12:7: error: message", "DIR/actions.txt:12: error: ...",
// "DIR/rooms.txt: error: message" or "error: message", DIR being `folder`
// ("data" for the built-in story); the message escaped.
std::string format_finding(const Finding& finding, const std::string& folder);

// A count written with thousands separated: "41,000".
std::string with_commas(std::size_t count);

// Findings repeated past a count are folded: after kRepeatsShown findings
// with the same message in one table, one line tells how many more there
// are; after kShownPerTable findings in a table, the rest are only counted.
// So a table of a million broken lines costs a few hundred lines of output
// and of memory.
constexpr std::size_t kRepeatsShown = 3;
constexpr std::size_t kShownPerTable = 500;

class Findings {
  public:
    // What to add to the message of a finding at a table line, to say what
    // it follows from (empty: nothing); asked of every finding added.
    using Cause = std::function<std::string(std::size_t table, int line)>;
    void set_cause(Cause cause) { cause_ = std::move(cause); }

    void add(Finding finding);
    void add(std::size_t table, int line, Severity severity, std::string message);
    void error(std::size_t table, int line, std::string message);
    void warning(std::size_t table, int line, std::string message);

    // Adds the lines that tell what was folded, then orders by table (in
    // load order), then line, keeping the order in which findings of one
    // line were added.
    void sort();

    // Every finding counts, folded ones included.
    std::size_t count(Severity severity) const;
    const std::vector<Finding>& all() const { return findings_; }

  private:
    // A single folded finding is shown itself, not as "1 more like it".
    struct Folded {
        std::size_t count = 0;
        int first_line = 0;
        int last_line = 0;
        Finding first;
    };
    void fold(Folded& folded, const Finding& finding);
    void unfold(Folded& folded, Finding summary);

    std::vector<Finding> findings_;
    std::map<std::tuple<std::size_t, Severity, std::string>, std::pair<std::size_t, Folded>>
        repeats_;
    std::map<std::size_t, std::size_t> shown_;                     // per table
    std::map<std::pair<std::size_t, Severity>, Folded> overflow_;  // per table
    std::size_t counts_[3] = {0, 0, 0};
    Cause cause_;
};
