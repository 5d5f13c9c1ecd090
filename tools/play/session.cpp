// Showing the session's turns and carrying out player commands on one game.
#include "session.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "output.hpp"
#include "places.hpp"
#include "save_files.hpp"

namespace {

// Progress and diagnostic lines on standard error.
class StderrReporter final : public Reporter {
  public:
    void report(const Diagnostic& diagnostic) override {
        // The newline is joined on first, so the whole line is handed over in one call.
        write_all(STDERR_FILENO, format_diagnostic(diagnostic) + "\n");
    }
};

}  // namespace

void tell_problem(std::string_view problem) {
    write_all(STDERR_FILENO, "greenhold-play: " + std::string(problem) + "\n");
}

// A null reporter is what makes the session quiet. The null check comes before any Session is
// built, so the other methods can use session_ without testing it.
std::unique_ptr<Session> Session::create(const TableTexts& tables, Screen& screen,
                                         const Options& options) {
    std::unique_ptr<Reporter> reporter;
    if (!options.quiet) {
        reporter = std::make_unique<StderrReporter>();
    }
    std::unique_ptr<PlayerSession> session = PlayerSession::create(tables, std::move(reporter));
    if (session == nullptr) {
        return nullptr;
    }
    session->warn_when_unwinnable(options.warn);
    // The constructor is private, which std::make_unique could not reach, hence the plain new.
    return std::unique_ptr<Session>(new Session(std::move(session), screen));
}

// The screen is held by reference and must outlive the session. The opening is shown here, so a
// caller that flushes the screen right after create already has it.
Session::Session(std::unique_ptr<PlayerSession> session, Screen& screen)
    : session_(std::move(session)), screen_(screen) {
    show(session_->opening());
}

// Problems go to standard error and so stay out of the record and the transcript. Only they are
// wrapped: with `what` "/undo: " and the text "no moves", the line told is "/undo: no moves".
bool Session::show(const TurnResult& result, std::string_view what, std::string_view after) {
    for (const Said& said : result.said) {
        if (said.kind == SaidKind::problem) {
            tell_problem(std::string(what) + said.text + std::string(after));
        } else if (said.kind == SaidKind::echo) {
            for_each_transcript_line(said,
                                     [this](std::string_view line) { screen_.show_echo(line); });
        } else {
            for_each_transcript_line(said, [this](std::string_view line) { screen_.show(line); });
        }
    }
    // The notice comes after everything the turn said, so it is the turn's last line on the
    // screen.
    if (result.unwinnable) {
        screen_.show(unwinnable_notice(result, "/undo"));
    }
    return result.done;
}

bool Session::play(std::string_view line) {
    const TurnResult result = session_->play(line);
    // Both parts are needed: a line that moved nothing leaves the session open even if the story's
    // end is a quit. Each call sets the flag afresh, and obey does not touch it.
    over_ = result.moved && result.end == StoryEnd::quit;
    return show(result);
}

bool Session::obey(std::string_view line) {
    // The echo comes before parsing, so even a line that turns out to be no command is recorded as
    // typed: "/undo 2" becomes ">/undo 2".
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
            // The prefix names the command if the undo is refused; a refused restart is told
            // without one.
            return show(session_->undo(command.count), "/undo: ");
        case PlayerCommandKind::restart:
            return show(session_->restart());
        case PlayerCommandKind::save:
            return save(command.file);
        case PlayerCommandKind::restore:
            return restore(command.file);
        case PlayerCommandKind::transcript:
            return transcript(command.file);
        case PlayerCommandKind::help:
            help();
            return true;
        case PlayerCommandKind::warn:
            warn(command.on);
            return true;
    }
    // No enumerator gets here, since each case returns; this covers a value outside the
    // enumeration.
    return false;
}

// An empty result means the reason has already been told, so callers just return false. A file
// named by the player gets its home folder expanded and nothing more: no folder is made for it and
// its existence is not tested.
std::optional<std::string> Session::save_path(const std::string& file, bool making_one) {
    if (!file.empty()) {
        return expand_home(file);
    }
    std::optional<std::string> path = default_save_path(std::string(session_->story()));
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
    } else if (::access(path->c_str(), F_OK) != 0) {
        // Before saves named rooms, the story's save was named by the
        // fingerprint version 1 saves hold: restore that one while there
        // is no newer save.
        std::optional<std::string> earlier =
            default_save_path(std::string(session_->version_1_story()));
        // The earlier name is used only if that file exists. If neither does, the current name is
        // returned, and the read error then names the file the player would expect.
        if (earlier && ::access(earlier->c_str(), F_OK) == 0) {
            return earlier;
        }
    }
    return path;
}

bool Session::save(const std::string& file) {
    const std::optional<std::string> path = save_path(file, true);
    if (!path) {
        return false;
    }
    const std::string text = session_->save_text();
    if (std::optional<std::string> reason = write_file_atomically(*path, text)) {
        tell_problem("/save: cannot save in " + *path + ": " + *reason +
                     "; an earlier save there is kept as it was");
        return false;
    }
    // Shown on the screen rather than told as a problem, so a running transcript contains it.
    screen_.show("Saved in " + *path + ".");
    return true;
}

bool Session::restore(const std::string& file) {
    const std::optional<std::string> path = save_path(file, false);
    if (!path) {
        return false;
    }
    // The session is not touched until the file has been read, so a missing or oversized file
    // cannot disturb the game.
    const FileText file_text = read_save_file(*path);
    if (!file_text.text) {
        tell_problem("/restore: cannot read " + *path + ": " + file_text.error +
                     "; the game goes on as it was");
        return false;
    }
    // The text itself can still be refused here; the two strings then frame the session's reason
    // with the path and the assurance that follows it.
    return show(session_->restore(*file_text.text, *path),
                "/restore: cannot restore " + *path + ": ", "; the game goes on as it was");
}

bool Session::transcript(const std::string& file) {
    const std::string path = expand_home(file);
    if (std::optional<std::string> reason = screen_.start_transcript(path)) {
        tell_problem("/transcript: cannot write " + path + ": " + *reason);
        return false;
    }
    // Shown after the transcript has started, so this line is in the file too, just below the
    // command's echo, which came with the lines copied from the record.
    screen_.show("Writing the transcript to " + path + ".");
    return true;
}

void Session::help() {
    // The list has no count; a null pointer ends it, and must stay last when lines are added.
    for (const char* const* line = kPlayerCommandHelp; *line != nullptr; ++line) {
        screen_.show(*line);
    }
}

// Without an argument the setting is left alone. Either way the answer describes the state that
// now holds, read back from the session.
void Session::warn(std::optional<bool> on) {
    if (on) {
        session_->warn_when_unwinnable(*on);
    }
    if (!session_->warns_when_unwinnable()) {
        screen_.show("Warnings are off. /warn on turns them on.");
        return;
    }
    screen_.show("Warnings are on: a line tells you when a move leaves the story unwinnable.");
    // The figure is asked of the session, so the answer stays right if the budget changes.
    screen_.show("Only a certain loss is told: a dead end with more than " +
                 std::to_string(session_->unwinnable_search_budget()) +
                 " states beyond it goes untold.");
}
