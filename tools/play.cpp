// greenhold-play: the game in a terminal. Commands come from standard input,
// one per line, typed as the command line types them; each echo and every
// text the game says goes to standard output, broken into lines exactly as
// the window's log breaks them.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "command_line.hpp"
#include "game.hpp"
#include "log_lines.hpp"
#include "table_files.hpp"
#include "typing.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: greenhold-play [--tables DIR] [--quiet]\n"
    "Plays Greenhold in a terminal: reads one command per line from standard input\n"
    "and writes every line of the story log to standard output.\n"
    "\n"
    "  --tables DIR  play the six tables words.txt, flags.txt, actions.txt,\n"
    "                rooms.txt, room_ins.txt and items.txt from DIR instead of\n"
    "                the built-in story\n"
    "  --quiet       drop the engine's progress and diagnostic lines (normally\n"
    "                written to standard error)\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n";

struct Options {
    std::string tables;
    bool quiet = false;
};

// Parses the arguments; returns an exit status when the program should stop.
std::optional<int> parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (std::optional<int> status =
                answer_help_or_version(arg, kUsage, "greenhold-play " GREENHOLD_VERSION "\n")) {
            return status;
        }
        if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--tables" && i + 1 < argc) {
            options.tables = argv[++i];
        } else {
            std::cerr << "greenhold-play: unknown argument '" << arg << "'\n" << kUsage;
            return 2;
        }
    }
    return std::nullopt;
}

// Prints every text as the log's lines, flushed after each text.
class PrintingNarrator final : public Narrator {
  public:
    void say(std::string_view text) override {
        for_each_log_line(text, [](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        });
        std::fflush(stdout);
    }
};

// The engine's progress and diagnostic lines on standard error, unless quiet.
class ErrorReporter final : public Reporter {
  public:
    explicit ErrorReporter(bool quiet) : quiet_(quiet) {}
    void report(const Diagnostic& diagnostic) override {
        if (!quiet_) {
            std::cerr << format_diagnostic(diagnostic) << '\n';
        }
    }

  private:
    bool quiet_;
};

// What Enter does in the window: the echo, then the command handled.
void submit_command(Game& game, std::string_view line) {
    const std::string command = typed_command(line);
    say(game, ">" + command);
    game_handle_command(game, command);
}

std::unique_ptr<Game> create_game(const Options& options, int& status) {
    auto narrator = std::make_unique<PrintingNarrator>();
    auto reporter = std::make_unique<ErrorReporter>(options.quiet);
    if (options.tables.empty()) {
        return game_create(builtin_tables(), std::move(narrator), std::move(reporter));
    }
    std::string error;
    std::optional<TableFiles> files = read_table_files(options.tables, error);
    if (!files) {
        std::cerr << "greenhold-play: " << error << "\n";
        status = 2;
        return nullptr;
    }
    std::unique_ptr<Game> game =
        game_create(files->texts(), std::move(narrator), std::move(reporter));
    if (game == nullptr) {
        std::cerr << "greenhold-play: the tables in " << options.tables
                  << " have no room to start in\n";
        status = 1;
    }
    return game;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (std::optional<int> status = parse_options(argc, argv, options)) {
        return *status;
    }
    int status = 0;
    std::unique_ptr<Game> game = create_game(options, status);
    if (game == nullptr) {
        return status;
    }
    const bool interactive = isatty(STDIN_FILENO) != 0;
    std::string line;
    while (!game->quit) {
        if (interactive) {
            std::cerr << "> " << std::flush;
        }
        if (!std::getline(std::cin, line)) {
            break;
        }
        submit_command(*game, line);
    }
    free_game(std::move(game));
    return 0;
}
