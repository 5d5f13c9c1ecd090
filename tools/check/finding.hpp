// A finding about the tables, printed in the form compilers use
// ("actions.txt:12: error: ..."), and the list that orders them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "loaded_tables.hpp"

enum class Severity { note, warning, error };

struct Finding {
    std::size_t table = kTableCount;  // kTableCount: about no table
    int line = 0;                     // 0: about the table as a whole
    Severity severity = Severity::error;
    std::string message;
};

// "actions.txt:12: error: message", "rooms.txt: error: message" or
// "error: message".
std::string format_finding(const Finding& finding);

class Findings {
  public:
    void add(std::size_t table, int line, Severity severity, std::string message);
    void error(std::size_t table, int line, std::string message);
    void warning(std::size_t table, int line, std::string message);

    // Orders by table (in load order), then line, keeping the order in which
    // findings of one line were added.
    void sort();

    int count(Severity severity) const;
    const std::vector<Finding>& all() const { return findings_; }

  private:
    std::vector<Finding> findings_;
};
