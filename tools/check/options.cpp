// Parsing greenhold-check's arguments; usage errors end with status 2.
#include "options.hpp"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <thread>

#include "command_line.hpp"
#include "search/process_memory.hpp"

namespace {

// Printed in answer to --help and again after every usage error. The defaults named here are plain
// text: those of --memory and --jobs are set by default_memory and parse_options, and the wording
// has to follow when they change.
constexpr const char* kUsage =
    "Usage: greenhold-check [--tables DIR] [--strict] [--explore N [--seed S]]\n"
    "                       [--solve] [--dead-ends] [--goal-room NAME | --goal COND]\n"
    "                       [--budget STATES] [--memory BYTES] [--jobs N]\n"
    "                       [--explicit] [--all-drops] [--dead-states FILE]\n"
    "                       [--count [--max-depth N]]\n"
    "                       [--map dot|svg] [--index]\n"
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
    "  --solve           find the shortest command list that meets the goal,\n"
    "                    over every reachable state\n"
    "  --dead-ends       count the reachable states from which the goal can no\n"
    "                    longer be reached, and list each rule that leads into\n"
    "                    them with its shortest command list\n"
    "                    Both also judge every rule, room description and room\n"
    "                    over every state play can reach (past the goal too):\n"
    "                    those that never win, are never shown or are never\n"
    "                    entered are reported exactly, in place of what the\n"
    "                    plain check tells from the tables alone\n"
    "  --goal-room NAME  the goal of --solve, --dead-ends and --explore (default:\n"
    "                    the last room of rooms.txt)\n"
    "  --goal COND       the goal as a condition of the table language instead:\n"
    "                    predicates joined by \" & \" that must all hold, such as\n"
    "                    \"ENABLED(BELL_FIXED)\" or \"HAS_ITEM(KEY) & IN(GATE)\"\n"
    "  --budget STATES   most states the explicit search and random play store\n"
    "                    (default 1000000)\n"
    "  --memory BYTES    most memory any analysis uses, as a number of bytes with\n"
    "                    an optional K, M or G, everything the process holds\n"
    "                    counted (default: a quarter of the machine's memory;\n"
    "                    at most all of it)\n"
    "  --jobs N          threads of the explicit search (default: one per core;\n"
    "                    fewer when --memory cannot hold their engines and caches)\n"
    "  --explicit        search state by state (breadth-first, within --budget)\n"
    "                    in place of the symbolic search over sets of states;\n"
    "                    a drop that one command takes back is not followed\n"
    "  --all-drops       the explicit search, following every drop\n"
    "  --dead-states FILE  write every state from which the goal can no longer\n"
    "                    be reached to FILE, one line each (the form is in\n"
    "                    tools/check/symbolic/dead_states.hpp)\n"
    "  --count           count the reachable states exactly (symbolic), and\n"
    "                    nothing more\n"
    "  --max-depth N     with --count: count those at most N commands away, and\n"
    "                    the states first reached after each number of commands\n"
    "  --map dot|svg     print the map of the rooms and the rules that lead between\n"
    "                    them, as a Graphviz graph or (with Graphviz installed) as\n"
    "                    SVG, instead of the findings\n"
    "  --index           print where each word, flag, item and room is defined,\n"
    "                    tested, changed and used, and every ending, instead of\n"
    "                    the findings\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Without an option the check is the lint alone, done in milliseconds: what it\n"
    "finds never wins, is never shown or never entered is certain, but it finds\n"
    "only what the tables show; --solve and --dead-ends search for the rest.\n"
    "Timings go to standard error, so standard output is the same on every run.\n"
    "How to write a story, and the loop of checking, solving and playing it:\n"
    "docs/writing-a-story.md.\n";

// The whole text must be the number. from_chars skips no blanks and takes no plus sign, and
// comparing `stop` with `end` turns down trailing characters, as in "12x". Empty text and numbers
// too large for the type fail as well. A minus sign is read only for signed types, so callers test
// the range themselves.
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
        // Only capital letters are units. With "64k" the scale stays 1, the letter is left in the
        // text and read_number refuses it.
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
    // The last character is cut off only when it was a unit. A lone "K" leaves empty text, which
    // fails below.
    if (scale != 1) {
        text.remove_suffix(1);
    }
    std::size_t count = 0;
    // Dividing SIZE_MAX by the scale tests for overflow before the product is formed. "2G" passes
    // as 2 times 2^30, or 2147483648 bytes; zero is refused. `bytes` is written only on success.
    if (!read_number(text, count) || count == 0 || count > SIZE_MAX / scale) {
        return false;
    }
    bytes = count * scale;
    return true;
}

// Returns the exit status, so that parse_options can report the error and hand back the status in
// one statement.
int usage_error(std::string_view message) {
    std::cerr << "greenhold-check: " << message << "\n" << kUsage;
    return 2;
}

// What the value of each option that takes one is, for "needs" messages.
const char* value_name(std::string_view arg) {
    // This list also decides which arguments take a value: on null, parse_options reports an
    // unknown argument. A new option with a value needs an entry here and a branch in read_value,
    // or it would be read there as a budget.
    if (arg == "--tables") {
        return "a folder";
    }
    if (arg == "--goal-room") {
        return "a room name";
    }
    if (arg == "--goal") {
        return "a condition";
    }
    if (arg == "--dead-states") {
        return "a file";
    }
    if (arg == "--max-depth") {
        return "a number of commands";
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
    if (arg == "--map") {
        return "dot or svg";
    }
    return nullptr;
}

// Returns whether the value is acceptable. The option may already have been changed when it is
// not, which does no harm because parse_options then stops with a usage error. Values are judged
// one at a time here; whether the options fit together is checked after the last of them.
bool read_value(std::string_view arg, std::string_view value, Options& options) {
    if (arg == "--tables") {
        options.tables = std::string(value);
        return !value.empty();
    }
    if (arg == "--dead-states") {
        options.dead_states = std::string(value);
        return !value.empty();
    }
    if (arg == "--max-depth") {
        // The type is signed, so "-1" parses and has to be turned down here. missing_companion
        // takes a depth of 0 or more as a sign that the option was given.
        return read_number(value, options.max_depth) && options.max_depth >= 0;
    }
    if (arg == "--goal-room") {
        options.goal_room = value;
        return !value.empty();
    }
    if (arg == "--goal") {
        options.goal = value;
        return !value.empty();
    }
    if (arg == "--explore") {
        std::int64_t n = 0;
        // The optional must hold a number before read_number can write into it. "--explore 0" is
        // accepted and still counts as given, since later tests ask only whether the optional is
        // set.
        options.explore = n;
        return read_number(value, *options.explore) && *options.explore >= 0;
    }
    if (arg == "--seed") {
        return read_number(value, options.seed);
    }
    if (arg == "--map") {
        options.map = value;
        // The names are matched exactly, in lower case. An empty map means elsewhere that the
        // option was not given, and this test keeps an empty value out.
        return value == "dot" || value == "svg";
    }
    if (arg == "--memory") {
        return read_bytes(value, options.memory);
    }
    if (arg == "--jobs") {
        // Accepts 1 to 1024 threads.
        return read_number(value, options.jobs) && options.jobs > 0 && options.jobs <= 1024;
    }
    // Only --budget is left at this point, because parse_options calls this for no name that
    // value_name does not know.
    return read_number(value, options.budget) && options.budget > 0;
}

// Options that mean something only with another; the first one given
// without what it needs, as a usage message.
std::optional<std::string> missing_companion(const Options& options, bool seed, bool goal,
                                             bool budget, bool memory, bool jobs) {
    // `search` covers the options that look through the reachable states, and `analysis` adds
    // random play. --count belongs to neither, so the tests that accept it name it themselves.
    const bool search = options.solve || options.dead_ends || options.dead_states.has_value();
    const bool analysis = search || options.explore.has_value();
    // The five bool parameters tell whether an option was typed. For the seed, budget, memory and
    // jobs the value alone cannot show that, as it may be a default.
    if (seed && !options.explore) {
        return "--seed needs --explore";
    }
    if (goal && !analysis && !options.count) {
        // The message names the option that was typed. A goal condition can only be non-empty when
        // --goal was given, as read_value refuses an empty one.
        return std::string(options.goal.empty() ? "--goal-room" : "--goal") +
               " needs --solve, --dead-ends, --explore, --dead-states or --count";
    }
    // Comes after the test above, so two goals without anything to use them are first told what
    // they need.
    if (!options.goal.empty() && !options.goal_room.empty()) {
        return "--goal and --goal-room name one goal each: give one of them";
    }
    // Has to come before the test of --explicit: --all-drops switches the explicit search on as
    // well, and the user would otherwise be told about an option that was never typed.
    if (options.all_drops && !search) {
        return "--all-drops needs --solve or --dead-ends";
    }
    if (options.explicit_search && !search) {
        return "--explicit needs --solve or --dead-ends";
    }
    if (options.max_depth >= 0 && !options.count) {
        return "--max-depth needs --count";
    }
    // Random play stores states too, so --explore is enough for a budget, while --jobs further
    // down needs a search.
    if (budget && !analysis) {
        return "--budget needs --solve, --dead-ends or --explore";
    }
    if (memory && !analysis && !options.count) {
        return "--memory needs --solve, --dead-ends, --explore, --dead-states or --count";
    }
    if (jobs && !search) {
        return "--jobs needs --solve or --dead-ends";
    }
    return std::nullopt;
}

}  // namespace

// A machine size of 0 is taken as unknown and gives a fixed 1 GiB. Otherwise the default is a
// quarter: 4 GiB on a machine with 16.
std::size_t default_memory() {
    const std::size_t machine = machine_bytes();
    return machine == 0 ? std::size_t{1} << 30 : machine / 4;
}

// A returned number is the status the program should end with; nullopt means that `options` is
// complete and the run can go on. Arguments are read from left to right and the first bad one ends
// the parsing. Rules that join several options wait until all are read, so their order on the
// command line does not matter.
std::optional<int> parse_options(int argc, char** argv, Options& options) {
    // The defaults that depend on the machine are set before the loop, so that an argument can
    // replace them.
    options.memory = default_memory();
    // hardware_concurrency may return 0 when the number of cores cannot be told, hence the lower
    // bound of 1.
    options.jobs = std::max(1u, std::thread::hardware_concurrency());
    bool seed = false, goal = false, budget = false, memory = false, jobs = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Help and version are answered as soon as they are reached. Arguments after them are not
        // looked at, but a bad one before them has already ended the parsing.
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
            // Following every drop is a form of the explicit search, so the user need not give
            // --explicit as well.
            options.explicit_search = true;
        } else if (arg == "--explicit") {
            options.explicit_search = true;
        } else if (arg == "--index") {
            options.index = true;
        } else if (arg == "--count") {
            options.count = true;
        } else if (const char* what = value_name(arg)) {
            // Without this test the last argument would make the next line read past the end of
            // the list.
            if (i + 1 >= argc) {
                return usage_error(std::string(arg) + " needs " + what);
            }
            // The value is taken whatever it looks like and is not read as an option afterwards:
            // in "--seed --solve" the word "--solve" is the value, and is refused as a number.
            const std::string_view value = argv[++i];
            if (!read_value(arg, value, options)) {
                // An empty value gets its own message, because quoting it would show only two
                // quotation marks.
                return usage_error(
                    value.empty()
                        ? std::string(arg) + " needs " + what + ", not an empty argument"
                        : "bad value '" + std::string(value) + "' for " + std::string(arg));
            }
            // Checked here because read_bytes knows only the text. When the machine's size is
            // unknown there is no upper limit. The shift by 20 turns bytes into the megabytes of
            // the message.
            if (arg == "--memory" && machine_bytes() != 0 && options.memory > machine_bytes()) {
                return usage_error("--memory " + std::string(value) + " is more than the " +
                                   std::to_string(machine_bytes() >> 20) +
                                   " MB of memory this machine has");
            }
            // Each flag stays set once its option has been seen, whatever follows. Both ways of
            // giving a goal share one flag.
            seed = seed || arg == "--seed";
            goal = goal || arg == "--goal-room" || arg == "--goal";
            budget = budget || arg == "--budget";
            memory = memory || arg == "--memory";
            jobs = jobs || arg == "--jobs";
        } else {
            return usage_error("unknown argument '" + std::string(arg) + "'");
        }
    }
    // Runs after the loop, so that "--seed 3 --explore 100" is accepted although the seed comes
    // before the option it needs.
    if (const auto missing = missing_companion(options, seed, goal, budget, memory, jobs)) {
        return usage_error(*missing);
    }
    const bool analysis = options.solve || options.dead_ends || options.explore.has_value();
    // The map and the index are printed in place of findings, so there would be nothing for
    // --strict to count.
    if ((!options.map.empty() || options.index) && (analysis || options.strict)) {
        return usage_error(
            "--map and --index print instead of checking, so they take no "
            "--strict, --solve, --dead-ends or --explore");
    }
    // Reached only when neither is mixed with the options refused above; both would write to the
    // same output.
    if (!options.map.empty() && options.index) {
        return usage_error("--map and --index print one each: give one of them");
    }
    return std::nullopt;
}
