// Helpers for tests that run the engine over small fixture tables: capture
// what the engine reports, build a game from six texts, type commands.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console.hpp"
#include "util.hpp"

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
    std::vector<Diagnostic> diagnostics;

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
        if (CapturedReports* capture = CapturedReports::innermost()) {
            capture->lines.push_back(format_diagnostic(diagnostic));
            capture->diagnostics.push_back(diagnostic);
        } else {
            fallback_.report(diagnostic);
        }
    }

  private:
    StdoutReporter fallback_;
};

// A window game of `tables` whose reports the captures see.
inline std::unique_ptr<Game> make_game(const TableTexts& tables) {
    return game_create(tables, std::make_unique<TestReporter>());
}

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

inline std::unique_ptr<Game> make_game(const Fixture& fixture) {
    return make_game(fixture.texts());
}

// Submits `command` through the command handler, as Enter would after
// typing it (without the echo).
inline void run(Game& game, std::string_view command) {
    game_handle_command(game, command);
}

// The log lines added since `from`.
inline std::vector<std::string> log_since(const Game& game, std::size_t from) {
    const auto& lines = game.log->lines;
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
}
