// Games of the engine alone for its tests, with no console: a recording
// narrator keeps every text the engine says, whole, in order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "test_tables.hpp"

class RecordingNarrator final : public Narrator {
  public:
    void say(std::string_view text) override { said.emplace_back(text); }
    std::vector<std::string> said;
};

// A game of the engine alone over `tables`, whose reports the captures see.
inline std::unique_ptr<Game> make_game(const TableTexts& tables) {
    return game_create(tables, std::make_unique<RecordingNarrator>(),
                       std::make_unique<TestReporter>());
}

inline std::unique_ptr<Game> make_game(const Fixture& fixture) {
    return make_game(fixture.texts());
}

// Every text the game has said.
inline const std::vector<std::string>& said(const Game& game) {
    return dynamic_cast<const RecordingNarrator&>(*game.narrator).said;
}

// The texts said since `from` of them.
inline std::vector<std::string> said_since(const Game& game, std::size_t from) {
    const std::vector<std::string>& texts = said(game);
    return {texts.begin() + static_cast<std::ptrdiff_t>(std::min(from, texts.size())), texts.end()};
}

// The texts said by answering `command`, typed as the keys would type it.
inline std::vector<std::string> answer(Game& game, std::string_view command) {
    const std::size_t from = said(game).size();
    game_handle_command(game, typed_command(command));
    return said_since(game, from);
}
