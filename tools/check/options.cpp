// Parsing greenhold-check's arguments; usage errors end with status 2.
#include "options.hpp"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <thread>

#include "command_line.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: greenhold-check [--tables DIR] [--strict] [--explore N [--seed S]]\n"
    "                       [--solve] [--dead-ends] [--goal-room NAME]\n"
    "                       [--budget STATES] [--memory BYTES] [--jobs N]\n"
    "                       [--all-drops] [--dead-states FILE]\n"
    "Checks the six tables of Greenhold (the built-in story, or those in DIR) and\n"
    "prints one line per finding, in the form compilers use:\n"
    "\"DIR/actions.txt:12: error: ...\" (\"data/actions.txt\" for the built-in story).\n"
    "Exit status: 1 when there is an error (or a warning, with --strict), or when\n"
    "the output cannot be written or memory runs out; 0 otherwise; 2 for a usage\n"
    "error or a table file that cannot be read.\n"
    "\n"
    "  --tables DIR      check words.txt, flags.txt, actions.txt, rooms.txt,\n"
    "                    room_ins.txt and items.txt in DIR, or the tables the\n"
    "                    story source DIR compiles to (findings name its lines)\n"
    "  --strict          count warnings as errors\n"
    "  --explore N       play N random commands built from the rules' words, never\n"
    "                    one that ends the game, starting over at the goal room or\n"
    "                    after 1000 commands; list the rules that never won, by why\n"
    "  --seed S          seed of the random play (default 1); needs --explore\n"
    "  --solve           search breadth-first for the shortest command list that\n"
    "                    reaches the goal room, and prove a lower bound on its length\n"
    "  --dead-ends       explore every reachable state and list the shortest\n"
    "                    command lists after which the goal can no longer be\n"
    "                    reached\n"
    "  --goal-room NAME  the goal of --solve, --dead-ends and --explore (default:\n"
    "                    the last room of rooms.txt)\n"
    "  --budget STATES   most states any analysis stores (default 1000000)\n"
    "  --memory BYTES    most memory any analysis uses, as a number of bytes with\n"
    "                    an optional K, M or G (default: a quarter of the memory)\n"
    "  --jobs N          threads of the search (default: one per core)\n"
    "  --all-drops       follow every drop in the search (by default a drop that\n"
    "                    one command takes back is not followed)\n"
    "  --dead-states FILE  write every state from which the goal can no longer\n"
    "                    be reached to FILE, one line each (the form is in\n"
    "                    tools/check/dead_states.hpp)\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Timings go to standard error, so standard output is the same on every run.\n"
    "How to write a story, and the loop of checking, solving and playing it:\n"
    "docs/writing-a-story.md.\n";

template <typename Number>
bool read_number(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// "512", "64K", "300M", "2G".
bool read_bytes(std::string_view text, std::size_t& bytes) {
    std::size_t scale = 1;
    if (!text.empty()) {
        switch (text.back()) {
            case 'K':
                scale = std::size_t{1} << 10;
                break;
            case 'M':
                scale = std::size_t{1} << 20;
                break;
            case 'G':
                scale = std::size_t{1} << 30;
                break;
            default:
                break;
        }
    }
    if (scale != 1) {
        text.remove_suffix(1);
    }
    std::size_t count = 0;
    if (!read_number(text, count) || count == 0 || count > SIZE_MAX / scale) {
        return false;
    }
    bytes = count * scale;
    return true;
}

int usage_error(std::string_view message) {
    std::cerr << "greenhold-check: " << message << "\n" << kUsage;
    return 2;
}

// What the value of each option that takes one is, for "needs" messages.
const char* value_name(std::string_view arg) {
    if (arg == "--tables") {
        return "a folder";
    }
    if (arg == "--goal-room") {
        return "a room name";
    }
    if (arg == "--dead-states") {
        return "a file";
    }
    if (arg == "--explore") {
        return "a number of commands";
    }
    if (arg == "--memory") {
        return "a number of bytes";
    }
    if (arg == "--budget") {
        return "a number of states";
    }
    if (arg == "--jobs") {
        return "a number of threads";
    }
    if (arg == "--seed") {
        return "a number";
    }
    return nullptr;
}

bool read_value(std::string_view arg, std::string_view value, Options& options) {
    if (arg == "--tables") {
        options.tables = std::string(value);
        return !value.empty();
    }
    if (arg == "--dead-states") {
        options.dead_states = std::string(value);
        return !value.empty();
    }
    if (arg == "--goal-room") {
        options.goal_room = value;
        return !value.empty();
    }
    if (arg == "--explore") {
        std::int64_t n = 0;
        options.explore = n;
        return read_number(value, *options.explore) && *options.explore >= 0;
    }
    if (arg == "--seed") {
        return read_number(value, options.seed);
    }
    if (arg == "--memory") {
        return read_bytes(value, options.memory);
    }
    if (arg == "--jobs") {
        return read_number(value, options.jobs) && options.jobs > 0 && options.jobs <= 1024;
    }
    return read_number(value, options.budget) && options.budget > 0;
}

// Options that mean something only with another; the first one given
// without what it needs, as a usage message.
std::optional<std::string> missing_companion(const Options& options, bool seed, bool goal,
                                             bool budget, bool memory, bool jobs) {
    const bool search = options.solve || options.dead_ends || options.dead_states.has_value();
    const bool analysis = search || options.explore.has_value();
    if (seed && !options.explore) {
        return "--seed needs --explore";
    }
    if (goal && !analysis) {
        return "--goal-room needs --solve, --dead-ends or --explore";
    }
    if (options.all_drops && !search) {
        return "--all-drops needs --solve or --dead-ends";
    }
    if (budget && !analysis) {
        return "--budget needs --solve, --dead-ends or --explore";
    }
    if (memory && !analysis) {
        return "--memory needs --solve, --dead-ends or --explore";
    }
    if (jobs && !search) {
        return "--jobs needs --solve or --dead-ends";
    }
    return std::nullopt;
}

}  // namespace

std::size_t default_memory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page_size <= 0) {
        return std::size_t{1} << 30;
    }
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(page_size) / 4;
}

std::optional<int> parse_options(int argc, char** argv, Options& options) {
    options.memory = default_memory();
    options.jobs = std::max(1u, std::thread::hardware_concurrency());
    bool seed = false, goal = false, budget = false, memory = false, jobs = false;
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
        } else if (const char* what = value_name(arg)) {
            if (i + 1 >= argc) {
                return usage_error(std::string(arg) + " needs " + what);
            }
            const std::string_view value = argv[++i];
            if (!read_value(arg, value, options)) {
                return usage_error(
                    value.empty()
                        ? std::string(arg) + " needs " + what + ", not an empty argument"
                        : "bad value '" + std::string(value) + "' for " + std::string(arg));
            }
            seed = seed || arg == "--seed";
            goal = goal || arg == "--goal-room";
            budget = budget || arg == "--budget";
            memory = memory || arg == "--memory";
            jobs = jobs || arg == "--jobs";
        } else {
            return usage_error("unknown argument '" + std::string(arg) + "'");
        }
    }
    if (const auto missing = missing_companion(options, seed, goal, budget, memory, jobs)) {
        return usage_error(*missing);
    }
    return std::nullopt;
}
