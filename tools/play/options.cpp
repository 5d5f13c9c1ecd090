// Reading greenhold-play's arguments.
#include "options.hpp"

#include <iostream>
#include <string_view>

#include "command_line.hpp"

namespace {

// The arguments are walked once, left to right, each one either filling a field of the caller's
// Options or ending the walk. A request for help or version, or the first usage error, ends it
// with an exit status; reaching the end returns no status, which lets the program go on.
constexpr const char* kUsage =
    "Usage: greenhold-play [--tables DIR] [--quiet] [--no-warn]\n"
    "Plays Greenhold in a terminal: reads one command per line from standard input\n"
    "and writes every line of the story log to standard output. At a terminal it\n"
    "edits lines with a history; lines beginning with \"/\" are player commands\n"
    "(/help lists them: undo, restart, save, restore, transcript, warn).\n"
    "\n"
    "  --tables DIR  play the six tables words.txt, flags.txt, actions.txt,\n"
    "                rooms.txt, room_ins.txt and items.txt from DIR instead of\n"
    "                the built-in story; or, when DIR is a story source file,\n"
    "                the tables it compiles to\n"
    "  --quiet       drop the engine's progress and diagnostic lines (normally\n"
    "                written to standard error)\n"
    "  --no-warn     do not tell when a move leaves the story unwinnable (/warn\n"
    "                turns that back on)\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n";

// Returns the status instead of exiting, so parse_options can pass it straight up to its caller.
int usage_error(std::string_view problem) {
    std::cerr << "greenhold-play: " << problem << "\n" << kUsage;
    return 2;
}

}  // namespace

std::optional<int> parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Asked before the other options, and in turn: in "--bad --help" the unknown argument is
        // met first and gives status 2.
        if (std::optional<int> status =
                answer_help_or_version(arg, kUsage, "greenhold-play " GREENHOLD_VERSION "\n")) {
            return status;
        }
        if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--no-warn") {
            options.warn = false;
        } else if (arg == "--tables") {
            // For "--quiet --tables", argc is 3 and i is 2, so no argument is left to read as the
            // folder.
            if (i + 1 >= argc) {
                return usage_error("--tables needs a folder");
            }
            // The increment also steps the loop past the folder, which is taken as it stands even
            // when it begins with "--". A repeated option replaces the earlier folder.
            const std::string_view folder = argv[++i];
            if (folder.empty()) {
                return usage_error("--tables needs a folder, not an empty name");
            }
            options.tables = std::string(folder);
        } else {
            return usage_error("unknown argument '" + std::string(arg) + "'");
        }
    }
    return std::nullopt;
}
