// How a text is broken into the log's lines of at most 60 characters: cut at
// the last space among its first 61 characters, that one space dropped, and
// the rest broken the same way. The window's log and every front end that
// prints the log as the window shows it break texts through this.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::size_t kLogLineWidth = 60;

namespace log_lines {

struct Cut {
    std::size_t length;  // characters that go on the line
    bool drops_space;    // the character at `length` is a space to drop
};

inline Cut find_cut(std::string_view text) {
    if (text.size() < kLogLineWidth) {
        return {text.size(), false};
    }
    // Look at position 60 (which may be just past the end) and step back to
    // the nearest space.
    for (std::size_t position = kLogLineWidth + 1; position-- > 0;) {
        if (position < text.size() && text[position] == ' ') {
            return {position, true};
        }
    }
    // A run of 60 or more characters with no space to break at is cut after
    // its 60th character, with nothing dropped.
    return {kLogLineWidth, false};
}

}  // namespace log_lines

// Calls `line(piece)` for each log line of `text`, in order.
template <typename Line>
void for_each_log_line(std::string_view text, Line&& line) {
    for (;;) {
        const log_lines::Cut cut = log_lines::find_cut(text);
        line(text.substr(0, cut.length));
        const std::size_t rest = cut.length + (cut.drops_space ? 1 : 0);
        // A rest is a line even when it is empty, but only after a dropped
        // space: a forced cut at the very end leaves nothing behind.
        if (!cut.drops_space && rest >= text.size()) {
            return;
        }
        text = text.substr(rest);
    }
}
