// One game in the terminal: the engine's game with greenhold-play's narrator
// and reporter, the moves that can be taken back, and the player commands
// carried out on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game.hpp"
#include "player_commands.hpp"
#include "screen.hpp"
#include "undo_history.hpp"

// Writes "greenhold-play: <problem>" on standard error.
void tell_problem(std::string_view problem);

class Session {
  public:
    // Creates the game and shows its opening; nullptr when the tables have no
    // room to start in. With `quiet` the engine's progress and diagnostic
    // lines are dropped, otherwise they go to standard error.
    static std::unique_ptr<Session> create(const TableTexts& tables, Screen& screen, bool quiet);
    ~Session();

    // Types `line` into the command line as keys would and submits it.
    void play(std::string_view line);

    // Carries out a player command line (it begins with "/"). Returns false,
    // after saying why on standard error, when it could not be done; the game
    // is then as it was.
    bool obey(std::string_view line);

    bool over() const { return game_->quit; }

  private:
    Session(std::unique_ptr<Game> game, Screen& screen);

    bool carry_out(const PlayerCommand& command);
    bool undo(std::size_t count);
    bool restart();
    bool save(const std::string& file);
    bool restore(const std::string& file);
    bool transcript(const std::string& file);
    void help();

    // Puts the game into `state` as a move of its own, and shows where the
    // player now is.
    void go_to(const Snapshot& state, std::string_view what_happened);
    std::optional<std::string> save_path(const std::string& file, bool making_one);

    std::unique_ptr<Game> game_;
    Screen& screen_;
    Snapshot start_;
    UndoHistory history_;
};
