// greenhold-play: the game in a terminal. Commands come from standard input,
// one per line, and are typed as keys would type them; every text the story
// tells goes to standard output, broken into lines as the window's log
// breaks it. At a terminal, lines are edited with a history; lines beginning
// with "/" are player commands (undo, restart, save, restore, transcript).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "input_lines.hpp"
#include "line_editor.hpp"
#include "options.hpp"
#include "output.hpp"
#include "places.hpp"
#include "screen.hpp"
#include "session.hpp"
#include "table_files.hpp"

namespace {

// The story's tables: the built-in ones, or the six files of a folder.
std::optional<TableFiles> read_tables(const Options& options) {
    if (!options.tables) {
        return std::nullopt;
    }
    std::string error;
    std::optional<TableFiles> files = read_table_files(*options.tables, error);
    if (!files) {
        tell_problem(error);
    }
    return files;
}

// Shows a failed transcript; true when there was one.
bool tell_transcript_problem(Screen& screen) {
    if (std::optional<std::string> problem = screen.flush()) {
        tell_problem(*problem);
        return true;
    }
    return false;
}

bool tell_output_problem(const Output& out) {
    if (out.failed()) {
        tell_problem(std::string("cannot write standard output: ") + std::strerror(out.error()));
        return true;
    }
    return false;
}

// Plays the lines of a pipe or file. Exit status 1 when reading or writing
// failed, a player command did, or a line was refused after the story ended.
int play_lines(Session& session, Screen& screen) {
    InputLines lines(STDIN_FILENO);
    bool a_command_failed = tell_transcript_problem(screen);
    while (!session.over() && !screen.out().failed()) {
        const std::optional<InputLine> line = lines.next();
        if (!line) {
            break;
        }
        if (!line->player_command) {
            a_command_failed = !session.play(line->text) || a_command_failed;
        } else if (line->cut) {
            tell_problem("a player command line longer than " + std::to_string(kPlayerLineLimit) +
                         " bytes is refused");
            a_command_failed = true;
        } else if (!session.obey(line->text)) {
            a_command_failed = true;
        }
        a_command_failed = tell_transcript_problem(screen) || a_command_failed;
    }
    if (tell_output_problem(screen.out())) {
        return 1;
    }
    if (lines.error() != 0) {
        tell_problem(std::string("cannot read standard input: ") + std::strerror(lines.error()));
        return 1;
    }
    return a_command_failed ? 1 : 0;
}

// Plays what the player types at the terminal, until Ctrl-D, a second Ctrl-C
// or the end of the story.
int play_at_terminal(Session& session, Screen& screen, std::FILE* terminal) {
    LineEditor editor("greenhold-play", terminal, history_path());
    while (!session.over() && !screen.out().failed()) {
        tell_transcript_problem(screen);
        if (std::optional<std::string> problem = editor.take_history_problem()) {
            tell_problem(*problem);
        }
        const LineEditor::Entry entry = editor.read();
        if (entry.event == LineEditor::Event::end) {
            editor.tell("\n");
            break;
        }
        if (entry.event == LineEditor::Event::quit) {
            break;
        }
        if (entry.event == LineEditor::Event::interrupted) {
            editor.tell(
                "(Press Ctrl-C again or Ctrl-D to quit; /help lists the player commands.)\n");
        } else if (entry.event == LineEditor::Event::line) {
            if (!entry.line.empty() && entry.line.front() == '/') {
                session.obey(entry.line);
            } else {
                session.play(entry.line);
            }
        }
    }
    tell_transcript_problem(screen);
    return tell_output_problem(screen.out()) ? 1 : 0;
}

int run(int argc, char** argv) {
    Options options;
    if (std::optional<int> status = parse_options(argc, argv, options)) {
        if (*status == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
            tell_problem(std::string("cannot write standard output: ") + std::strerror(errno));
            return 1;
        }
        return *status;
    }
    const std::optional<TableFiles> files = read_tables(options);
    if (options.tables && !files) {
        return 2;
    }
    const bool interactive = ::isatty(STDIN_FILENO) != 0;
    // The line editor draws on standard output when that is the terminal too,
    // and then the typed line already stands where the echo would go.
    std::FILE* terminal = ::isatty(STDOUT_FILENO) != 0 ? stdout : stderr;
    Output out(STDOUT_FILENO);
    Screen screen(out, interactive && terminal == stdout);
    std::unique_ptr<Session> session =
        Session::create(files ? files->texts() : builtin_tables(), screen, options.quiet);
    if (session == nullptr) {
        tell_problem("the tables" + (options.tables ? " in " + *options.tables : std::string()) +
                     " have no room to start in");
        return 1;
    }
    return interactive ? play_at_terminal(*session, screen, terminal)
                       : play_lines(*session, screen);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        tell_problem("out of memory");
        return 1;
    }
}
