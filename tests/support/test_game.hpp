// Helpers for tests that run the engine over small fixture tables: capture
// what the engine reports, build a game from six texts, type commands.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game.hpp"
#include "util.hpp"

// Captures every reported line while it lives.
class CapturedReports {
  public:
    CapturedReports() {
        set_report_sink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~CapturedReports() { set_report_sink({}); }
    CapturedReports(const CapturedReports&) = delete;
    CapturedReports& operator=(const CapturedReports&) = delete;

    // The lines reported so far, forgetting them.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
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

inline std::unique_ptr<Game> make_game(const Fixture& fixture) {
    return game_create(fixture.texts());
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
