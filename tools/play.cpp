// greenhold-play: the game in a terminal. Commands come from standard input,
// one per line, and are typed into the command line exactly as keys would
// be; every line the log receives goes to standard output, as wrapped.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "command_line.hpp"
#include "game.hpp"
#include "table_files.hpp"
#include "util.hpp"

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

// The key code a typed character gives, or 0 for a character no key types.
int key_for(char character) {
    const auto c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(character)));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') {
        return c;
    }
    return 0;
}

void type_command(Input& input, std::string_view line) {
    for (char character : line) {
        if (const int key = key_for(character)) {
            handleKeyPress(input, key);
        }
    }
    handleKeyPress(input, KEY_ENTER);
}

// Writes the log lines from `printed` on and flushes.
void print_new_lines(const Log& log, std::size_t& printed) {
    for (; printed < log.lines.size(); ++printed) {
        std::fwrite(log.lines[printed].data(), 1, log.lines[printed].size(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}

std::unique_ptr<Game> create_game(const Options& options, int& status) {
    if (options.tables.empty()) {
        return game_create();
    }
    std::string error;
    std::optional<TableFiles> files = read_table_files(options.tables, error);
    if (!files) {
        std::cerr << "greenhold-play: " << error << "\n";
        status = 2;
        return nullptr;
    }
    std::unique_ptr<Game> game = game_create(files->texts());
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
    set_report_sink([quiet = options.quiet](std::string_view line) {
        if (!quiet) {
            std::cerr << line << '\n';
        }
    });
    int status = 0;
    std::unique_ptr<Game> game = create_game(options, status);
    if (game == nullptr) {
        return status;
    }
    const bool interactive = isatty(STDIN_FILENO) != 0;
    std::size_t printed = 0;
    print_new_lines(*game->log, printed);
    std::string line;
    while (!game->quit) {
        if (interactive) {
            std::cerr << "> " << std::flush;
        }
        if (!std::getline(std::cin, line)) {
            break;
        }
        type_command(*game->input, line);
        print_new_lines(*game->log, printed);
    }
    free_game(std::move(game));
    return 0;
}
