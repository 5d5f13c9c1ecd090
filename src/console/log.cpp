// The log's lines and their drawing: each appended text broken into lines
// as log_lines.hpp says, drawn upward from the command line.
#include "log.hpp"

#include "input.hpp"
#include "log_lines.hpp"
#include "platform/platform.hpp"

#include <cstdint>

std::unique_ptr<Log> create_log() {
    return std::make_unique<Log>();
}

void push_line_to_log(Log& log, std::string_view text) {
    for_each_log_line(text, [&log](std::string_view line) { log.lines.emplace_back(line); });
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
