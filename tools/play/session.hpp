// One game in the terminal: the player's session with greenhold-play's
// reporter, what it says shown on the screen, and the player commands
// (lines beginning with "/") carried out on it with the files they name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "player_commands.hpp"
#include "player_session.hpp"
#include "screen.hpp"

// Writes "greenhold-play: <problem>" on standard error.
void tell_problem(std::string_view problem);

class Session {
  public:
    // Creates the game and shows its opening; nullptr when the tables have no
    // room to start in. With `quiet` the engine's progress and diagnostic
    // lines are dropped, otherwise they go to standard error.
    static std::unique_ptr<Session> create(const TableTexts& tables, Screen& screen, bool quiet);

    // Types `line` into the command line as keys would and submits it.
    // Returns false, after saying why on standard error, when the story had
    // ended and refused it.
    bool play(std::string_view line);

    // Carries out a player command line (it begins with "/"). Returns false,
    // after saying why on standard error, when it could not be done; the game
    // is then as it was.
    bool obey(std::string_view line);

    // Whether a typed line has just ended the story with a quit: the
    // terminal then ends too. A restored game that had ended goes on, so
    // that it can be undone.
    bool over() const { return over_; }

  private:
    Session(std::unique_ptr<PlayerSession> session, Screen& screen);

    // Shows a turn; a refusal goes to standard error after `what` (the
    // player command and file it concerns), and `after` follows it.
    bool show(const TurnResult& result, std::string_view what = {}, std::string_view after = {});
    bool carry_out(const PlayerCommand& command);
    bool save(const std::string& file);
    bool restore(const std::string& file);
    bool transcript(const std::string& file);
    void help();
    std::optional<std::string> save_path(const std::string& file, bool making_one);

    std::unique_ptr<PlayerSession> session_;
    Screen& screen_;
    bool over_ = false;
};
