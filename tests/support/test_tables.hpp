// What the tests' games are made of and report, whether they are window
// games or the engine's alone: the captures of reported lines, fixture
// tables, and the engine's own calls a test makes directly.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game.hpp"

// Captures, while it lives, every line that the games made by the tests
// report (the innermost capture alive takes them).
class CapturedReports {
  public:
    CapturedReports() { captures().push_back(this); }
    ~CapturedReports() { captures().pop_back(); }
    CapturedReports(const CapturedReports&) = delete;
    CapturedReports& operator=(const CapturedReports&) = delete;

    // The lines reported so far, forgetting them.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

    // The innermost capture alive, or null.
    static CapturedReports* innermost() { return captures().empty() ? nullptr : captures().back(); }

    std::vector<std::string> lines;

  private:
    static std::vector<CapturedReports*>& captures() {
        static std::vector<CapturedReports*> alive;
        return alive;
    }
};

// The reporter of the tests' games: to the innermost capture, or standard
// output when none is alive.
class TestReporter final : public Reporter {
  public:
    void report(const Diagnostic& diagnostic) override {
        const std::string line = format_diagnostic(diagnostic);
        if (CapturedReports* capture = CapturedReports::innermost()) {
            capture->lines.push_back(line);
        } else {
            std::printf("%s\n", line.c_str());
        }
    }
};

// Fixture tables: every column defaults to a small working world with one
// room, so a test spells out only the table it is about.
struct Fixture {
    std::string words = "LOOK|LOOK,L\n";
    std::string flags = "";
    std::string actions = "";
    std::string rooms = "HUT\n";
    std::string room_ins = "HUT|*|1|A hut.\n";
    std::string items = "";

    TableTexts texts() const { return {words, flags, actions, rooms, room_ins, items}; }
};

// A table text of `count` lines, the i-th reading `prefix`, i, `suffix`.
inline std::string numbered_lines(const std::string& prefix, int count, const std::string& suffix) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += prefix + std::to_string(i) + suffix + "\n";
    }
    return text;
}

// Submits `command` through the command handler, as Enter would after
// typing it (without the echo).
inline void run(Game& game, std::string_view command) {
    game_handle_command(game, command);
}

// Parses one effect text and applies it at once.
inline void apply_effect(Game& game, const std::string& text) {
    cause_effect(game, create_effect(text, game.reporting));
}
