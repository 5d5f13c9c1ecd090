// Window games for the tests of the console, the shell and the story: a
// game with the window's console over fixture or shipped tables, and the
// log lines it shows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "console.hpp"
#include "test_tables.hpp"

// A window game of `tables` whose reports the captures see.
inline std::unique_ptr<Game> make_game(const TableTexts& tables) {
    return game_create(tables, std::make_unique<TestReporter>());
}

inline std::unique_ptr<Game> make_game(const Fixture& fixture) {
    return make_game(fixture.texts());
}

// The log lines added since `from`.
inline std::vector<std::string> log_since(const Game& game, std::size_t from) {
    const auto& lines = game.log->lines;
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
}
