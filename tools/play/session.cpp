// Playing lines and carrying out player commands on one game.
#include "session.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "log_lines.hpp"
#include "output.hpp"
#include "places.hpp"
#include "room_in.hpp"
#include "save_files.hpp"
#include "snapshot.hpp"
#include "typing.hpp"

namespace {

// Every text for the player, broken into lines as the window's log breaks
// it, shown as it is said: nothing is kept.
class ScreenNarrator final : public Narrator {
  public:
    explicit ScreenNarrator(Screen& screen) : screen_(screen) {}
    void say(std::string_view text) override {
        for_each_log_line(text, [this](std::string_view line) { screen_.show(line); });
    }

  private:
    Screen& screen_;
};

// Progress and diagnostic lines on standard error.
class StderrReporter final : public Reporter {
  public:
    void report(const Diagnostic& diagnostic) override {
        write_all(STDERR_FILENO, format_diagnostic(diagnostic) + "\n");
    }
};

std::string moves_text(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " move" : " moves");
}

}  // namespace

void tell_problem(std::string_view problem) {
    write_all(STDERR_FILENO, "greenhold-play: " + std::string(problem) + "\n");
}

std::unique_ptr<Session> Session::create(const TableTexts& tables, Screen& screen, bool quiet) {
    std::unique_ptr<Reporter> reporter;
    if (!quiet) {
        reporter = std::make_unique<StderrReporter>();
    }
    std::unique_ptr<Game> game =
        game_create(tables, std::make_unique<ScreenNarrator>(screen), std::move(reporter));
    if (game == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<Session>(new Session(std::move(game), screen));
}

Session::Session(std::unique_ptr<Game> game, Screen& screen)
    : game_(std::move(game)), screen_(screen), start_(take_snapshot(*game_)), history_(start_) {}

Session::~Session() {
    free_game(std::move(game_));
}

void Session::play(std::string_view line) {
    const std::string command = typed_command(line);
    for_each_log_line(">" + command, [this](std::string_view piece) { screen_.show_echo(piece); });
    game_handle_command(*game_, command);
    history_.note(take_snapshot(*game_));
}

bool Session::obey(std::string_view line) {
    screen_.show_echo(std::string(1, '>').append(line));
    ParsedPlayerCommand parsed = parse_player_command(line);
    if (!parsed.command) {
        tell_problem(parsed.error);
        return false;
    }
    return carry_out(*parsed.command);
}

bool Session::carry_out(const PlayerCommand& command) {
    switch (command.kind) {
        case PlayerCommandKind::undo:
            return undo(command.count);
        case PlayerCommandKind::restart:
            return restart();
        case PlayerCommandKind::save:
            return save(command.file);
        case PlayerCommandKind::restore:
            return restore(command.file);
        case PlayerCommandKind::transcript:
            return transcript(command.file);
        case PlayerCommandKind::help:
            help();
            return true;
    }
    return false;
}

void Session::go_to(const Snapshot& state, std::string_view what_happened) {
    restore_snapshot(*game_, state);
    history_.note(state);
    screen_.show(what_happened);
    describe_current_room(*game_);
}

bool Session::undo(std::size_t count) {
    const std::size_t moves = history_.moves();
    if (moves == 0) {
        tell_problem("/undo: nothing to take back; this is the start");
        return false;
    }
    const Snapshot state = history_.take_back(count);
    restore_snapshot(*game_, state);
    screen_.show(count >= moves ? "Took back all " + moves_text(moves) + ": this is the start."
                                : "Took back " + moves_text(count) + ".");
    describe_current_room(*game_);
    return true;
}

bool Session::restart() {
    go_to(start_, "Starting again.");
    return true;
}

std::optional<std::string> Session::save_path(const std::string& file, bool making_one) {
    if (!file.empty()) {
        return expand_home(file);
    }
    std::optional<std::string> path = default_save_path(game_->story);
    if (!path) {
        tell_problem("no home folder to keep saves in; name a file");
        return std::nullopt;
    }
    if (making_one) {
        if (const int error = make_parent_folders(*path)) {
            tell_problem("/save: cannot make the folder for " + *path + ": " +
                         std::strerror(error));
            return std::nullopt;
        }
    }
    return path;
}

bool Session::save(const std::string& file) {
    const std::optional<std::string> path = save_path(file, true);
    if (!path) {
        return false;
    }
    const std::string text = snapshot_to_text(*game_, take_snapshot(*game_));
    if (std::optional<std::string> reason = write_file_atomically(*path, text)) {
        tell_problem("/save: cannot save in " + *path + ": " + *reason +
                     "; an earlier save there is kept as it was");
        return false;
    }
    screen_.show("Saved in " + *path + ".");
    return true;
}

bool Session::restore(const std::string& file) {
    const std::optional<std::string> path = save_path(file, false);
    if (!path) {
        return false;
    }
    const FileText file_text = read_save_file(*path);
    if (!file_text.text) {
        tell_problem("/restore: cannot read " + *path + ": " + file_text.error +
                     "; the game goes on as it was");
        return false;
    }
    SnapshotText read = snapshot_from_text(*game_, *file_text.text);
    if (!read.snapshot) {
        tell_problem("/restore: cannot restore " + *path + ": " + read.error +
                     "; the game goes on as it was");
        return false;
    }
    go_to(*read.snapshot, "Restored " + *path + ".");
    return true;
}

bool Session::transcript(const std::string& file) {
    const std::string path = expand_home(file);
    if (std::optional<std::string> reason = screen_.start_transcript(path)) {
        tell_problem("/transcript: cannot write " + path + ": " + *reason);
        return false;
    }
    screen_.show("Writing the transcript to " + path + ".");
    return true;
}

void Session::help() {
    for (const char* const* line = kPlayerCommandHelp; *line != nullptr; ++line) {
        screen_.show(*line);
    }
}
