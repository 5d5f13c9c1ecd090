// The message log: every text the player reads, broken into lines of at most
// 60 characters and drawn upward from the command line.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Input;

constexpr int kLogFontSize = 20;

struct Log {
    std::vector<std::string> lines;  // oldest first; never changed once added
    Input* input = nullptr;          // anchors the drawing; not owned
};

std::unique_ptr<Log> create_log();

// Appends `text` (which holds no NUL) broken at the last space among its
// first 61 characters, that space dropped, again and again; a run of 60 or
// more characters without such a space is cut after its 60th character with
// nothing dropped.
void push_line_to_log(Log& log, std::string_view text);

// Draws the lines upward from the command line's position, newest lowest;
// lines lying wholly above the window are skipped.
void draw_log(const Log& log);

void free_log(std::unique_ptr<Log> log);
