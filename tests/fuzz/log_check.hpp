// The fuzz targets' judge of the log: checks that a run of log lines is
// exactly one text broken by the log's rule, and aborts (so libFuzzer keeps
// the input) with what was broken when it is not.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "log.hpp"
#include "log_lines.hpp"

namespace fuzz_check {

[[noreturn]] inline void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "INVARIANT BROKEN: %s\n  [%.*s]\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void require(bool holds, const char* what, std::string_view detail) {
    if (!holds) {
        fail(what, detail);
    }
}

// Checks that lines[first...] begin with `text` broken by the rule: a rest
// under 60 characters is one line; otherwise the line ends at the last space
// among the rest's first 61 characters, which is dropped, or, when there is
// none, after 60 characters with nothing dropped. So every line holds at most
// 60 characters, and the lines with the dropped spaces put back give the text.
// Returns the index just past the text's last line.
inline std::size_t check_broken_text(const std::vector<std::string>& lines, std::size_t first,
                                     std::string_view text) {
    std::size_t line = first;
    std::string_view rest = text;
    for (;;) {
        require(line < lines.size(), "a text lost its last lines", text);
        const std::string& got = lines[line++];
        require(got.size() <= kLogLineWidth, "a line holds more than 60 characters", got);
        require(rest.substr(0, got.size()) == got, "a line is not the text it came from", got);
        if (rest.size() < kLogLineWidth) {
            require(got.size() == rest.size(), "a short rest was broken", rest);
            return line;
        }
        const std::string_view window = rest.substr(0, kLogLineWidth + 1);
        const std::size_t last_space = window.rfind(' ');
        if (last_space == std::string_view::npos) {
            require(got.size() == kLogLineWidth, "a run with no space was not cut at 60", rest);
            rest.remove_prefix(kLogLineWidth);
            if (rest.empty()) {
                return line;
            }
        } else {
            require(got.size() == last_space, "the break is not at the last space", rest);
            rest.remove_prefix(last_space + 1);
        }
    }
}

// Every line of the log holds at most 60 characters.
inline void check_line_widths(const Log& log) {
    for (const std::string& line : log.lines) {
        require(line.size() <= kLogLineWidth, "a log line holds more than 60 characters", line);
    }
}

}  // namespace fuzz_check
