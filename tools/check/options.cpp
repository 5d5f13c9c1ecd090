// Parsing greenhold-check's arguments; usage errors end with status 2.
#include "options.hpp"
#include "command_line.hpp"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "Usage: greenhold-check [--tables DIR] [--strict] [--explore N [--seed S]]\n"
    "                       [--solve] [--dead-ends] [--goal-room NAME]\n"
    "                       [--budget STATES] [--all-drops]\n"
    "Checks the six tables of Greenhold (the built-in story, or those in DIR) and\n"
    "prints one line per finding: \"actions.txt:12: error: ...\". Exit status: 1 when\n"
    "there is an error, 0 otherwise; 2 for a usage error or a table file that cannot\n"
    "be read.\n"
    "\n"
    "  --tables DIR      check words.txt, flags.txt, actions.txt, rooms.txt,\n"
    "                    room_ins.txt and items.txt in DIR\n"
    "  --strict          count warnings as errors\n"
    "  --explore N       play N random commands built from the rules' words,\n"
    "                    restarting after QUIT; print the rules that never won\n"
    "                    and the number of distinct states seen\n"
    "  --seed S          seed of the random play (default 1)\n"
    "  --solve           search breadth-first for the shortest command list that\n"
    "                    reaches the goal room\n"
    "  --dead-ends       explore every reachable state and list the shortest\n"
    "                    command lists after which the goal can no longer be\n"
    "                    reached\n"
    "  --goal-room NAME  the goal of --solve and --dead-ends (default: the last\n"
    "                    room of rooms.txt)\n"
    "  --budget STATES   most states --solve and --dead-ends store (default\n"
    "                    1000000)\n"
    "  --all-drops       follow every drop in the search (by default a drop that\n"
    "                    one command takes back is not followed)\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Timings go to standard error, so standard output is the same on every run.\n";

template <typename Number>
bool read_number(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

int usage_error(std::string_view message) {
    std::cerr << "greenhold-check: " << message << "\n" << kUsage;
    return 2;
}

// Reads the value of an option that takes one; returns a status on error.
std::optional<int> read_value(int argc, char** argv, int& i, Options& options) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) {
        return usage_error(std::string(arg) + " needs a value");
    }
    const std::string_view value = argv[++i];
    bool ok = true;
    if (arg == "--tables") {
        options.tables = value;
    } else if (arg == "--goal-room") {
        options.goal_room = value;
    } else if (arg == "--explore") {
        std::int64_t n = 0;
        ok = read_number(value, n) && n >= 0;
        options.explore = n;
    } else if (arg == "--seed") {
        ok = read_number(value, options.seed);
    } else {
        ok = read_number(value, options.budget) && options.budget > 0;
    }
    if (!ok) {
        return usage_error("bad value '" + std::string(value) + "' for " + std::string(arg));
    }
    return std::nullopt;
}

bool takes_value(std::string_view arg) {
    return arg == "--tables" || arg == "--goal-room" || arg == "--explore" || arg == "--seed" ||
           arg == "--budget";
}

}  // namespace

std::optional<int> parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (std::optional<int> status =
                answer_help_or_version(arg, kUsage, "greenhold-check " GREENHOLD_VERSION "\n")) {
            return status;
        }
        if (arg == "--strict") {
            options.strict = true;
        } else if (arg == "--solve") {
            options.solve = true;
        } else if (arg == "--dead-ends") {
            options.dead_ends = true;
        } else if (arg == "--all-drops") {
            options.all_drops = true;
        } else if (takes_value(arg)) {
            if (std::optional<int> status = read_value(argc, argv, i, options)) {
                return status;
            }
        } else {
            return usage_error("unknown argument '" + std::string(arg) + "'");
        }
    }
    return std::nullopt;
}
