// Breaking texts into log lines and drawing them; the only place that decides
// how story text is laid out.
#include "log.hpp"

#include "input.hpp"
#include "platform/platform.hpp"

#include <algorithm>
#include <cstdint>

namespace {

struct Cut {
    std::size_t length;  // characters that go on the line
    bool drops_space;    // the character at `length` is a space to drop
};

Cut find_cut(std::string_view text) {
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
    return {kLogLineWidth, false};
}

}  // namespace

std::unique_ptr<Log> create_log() {
    return std::make_unique<Log>();
}

void push_line_to_log(Log& log, std::string_view text) {
    for (;;) {
        const Cut cut = find_cut(text);
        log.lines.emplace_back(text.substr(0, cut.length));
        const std::size_t rest = cut.length + (cut.drops_space ? 1 : 0);
        // A rest is appended even when it is empty, but only after a dropped
        // space: a forced cut at the very end leaves nothing behind.
        if (!cut.drops_space && rest >= text.size()) {
            return;
        }
        text = text.substr(rest);
    }
}

void draw_log(const Log& log) {
    const Vector2 anchor = log.input->position;
    const auto count = static_cast<std::int64_t>(log.lines.size());
    const auto row_y = [&](std::int64_t i) {
        return static_cast<int>(anchor.y + static_cast<float>((i - count) * kLogFontSize));
    };
    // Find the oldest line that still reaches into the window, walking up
    // from the newest so a long log costs nothing for its hidden part.
    std::int64_t first = count;
    while (first > 0 && row_y(first - 1) + kLogFontSize > 0) {
        --first;
    }
    const int x = static_cast<int>(anchor.x);
    for (std::int64_t i = first; i < count; ++i) {
        DrawText(log.lines[static_cast<std::size_t>(i)].c_str(), x, row_y(i), kLogFontSize,
                 RAYWHITE);
    }
}

void free_log(std::unique_ptr<Log> log) {
    log.reset();
}
