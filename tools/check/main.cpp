// greenhold-check: lints the six tables (the built-in story or an author's
// folder), and on request explores them at random, solves them and lists
// their dead ends. Findings are printed in the form compilers use. Every
// write is checked, and running out of memory ends the run cleanly with what
// was found so far printed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <new>

#include <unistd.h>

#include "lint/lint.hpp"
#include "model/goal_condition.hpp"
#include "model/loaded_tables.hpp"
#include "options.hpp"
#include "report/analyses.hpp"
#include "report/checked_output.hpp"
#include "report/map.hpp"
#include "report/plain_check.hpp"
#include "report/story_index.hpp"
#include "symbolic/symbolic_report.hpp"
#include "symbolic/symbolic_search.hpp"
#include "symbolic/symbolic_verdicts.hpp"
#include "table_files.hpp"

namespace {

// The texts to check; nothing (after saying why) when a file is unreadable.
std::optional<TableFiles> read_tables(const Options& options) {
    if (!options.tables) {
        const TableTexts builtin = builtin_tables();
        TableFiles files;
        for (std::size_t t = 0; t < kTableKinds.size(); ++t) {
            files.contents[t] = std::string(builtin.*kTableKinds[t].text);
        }
        return files;
    }
    std::string error;
    std::optional<TableFiles> files = read_table_files(*options.tables, error);
    if (!files) {
        std::cerr << "greenhold-check: " << error << "\n";
    }
    return files;
}

// Whether the findings of rules that never win, descriptions never shown and
// rooms never entered are exact; `verdicts` is null after --explicit or
// --all-drops.
void print_verdicts_line(const PlayVerdicts* verdicts, std::ostream& out) {
    const std::string approximate =
        ": the rules that never win, descriptions never shown and rooms never entered found "
        "above are certain, but there may be more\n";
    if (verdicts == nullptr) {
        out << "verdicts: from the tables alone, as the search runs state by state (--explicit, "
               "--all-drops)"
            << approximate;
        return;
    }
    if (!verdicts->exact()) {
        out << "verdicts: from the tables alone, as " << escaped(verdicts->unavailable)
            << approximate;
        return;
    }
    out << "verdicts: exact: which rules win, which descriptions are shown and which rooms are "
           "entered, over ";
    if (verdicts->reductions.empty()) {
        out << "all " << count_text(verdicts->states)
            << " states play can reach, past the goal too\n";
        return;
    }
    out << "every state play can reach, past the goal too (" << count_text(verdicts->states)
        << " once reduced exactly:";
    for (std::size_t i = 0; i < verdicts->reductions.size(); ++i) {
        out << (i == 0 ? " " : "; ") << escaped(verdicts->reductions[i]);
    }
    out << ")\n";
}

// The exact verdicts of play: continued past the goal on the goal's model
// and reached set, which `prepared` then keeps for the search, when they
// can be; else on play's own model, `prepared` left empty.
PlayVerdicts verdicts_of_play(Game& game, const GoalCondition& goal, std::size_t memory,
                              SymbolicSetup& prepared) {
    const std::vector<Move> moves = collect_moves(game);
    prepared = build_symbolic(game, moves, goal, {memory}, nullptr, true);
    if (prepared.reached) {
        if (std::optional<PlayVerdicts> verdicts =
                play_verdicts_past(game, moves, *prepared.model, *prepared.reached)) {
            return std::move(*verdicts);
        }
    }
    prepared.reached.reset();
    prepared.model.reset();
    return play_verdicts(game, moves, memory);
}

// --map and --index: what the tables hold, printed instead of the findings.
int describe(const LoadedTables& loaded, const Options& options) {
    if (loaded.game == nullptr) {
        std::cerr << "greenhold-check: the tables do not make a game; run without --map or "
                     "--index for why\n";
        return 1;
    }
    if (options.index) {
        std::cout << story_index(loaded);
        return 0;
    }
    const std::string dot = map_dot(loaded);
    if (options.map == "dot") {
        std::cout << dot;
        return 0;
    }
    std::string error;
    const std::optional<std::string> svg = dot_to_svg(dot, error);
    if (!svg) {
        std::cerr << "greenhold-check: no SVG map: " << error << "\n";
        return 2;
    }
    std::cout << *svg;
    return 0;
}

int check(const Options& options) {
    const std::optional<TableFiles> files = read_tables(options);
    if (!files) {
        return 2;
    }
    std::unique_ptr<LoadedTables> loaded =
        load_tables(files->texts(), options.tables.value_or("data"));
    if (!options.map.empty() || options.index) {
        return describe(*loaded, options);
    }
    const bool analyses = options.solve || options.dead_ends || options.explore.has_value();
    std::string goal_error;
    const std::optional<GoalCondition> goal =
        loaded->game != nullptr && (analyses || options.dead_states || options.count)
            ? chosen_goal(*loaded->game, options, goal_error)
            : std::nullopt;
    if (loaded->game != nullptr && (analyses || options.dead_states || options.count) && !goal) {
        std::cerr << "greenhold-check: " << escaped(goal_error) << "\n";
        return 2;
    }
    // --count and --dead-states do what they say and nothing more.
    const bool searching = options.solve || options.dead_ends;
    std::optional<PlayVerdicts> verdicts;
    SymbolicSetup prepared;  // the goal's, when the verdicts were found on it
    if (loaded->game != nullptr && searching && !options.explicit_search) {
        verdicts = verdicts_of_play(*loaded->game, *goal, options.memory, prepared);
    }
    if (verdicts && verdicts->exact()) {
        std::cerr << "verdicts: the reachable set of play in " << std::fixed << std::setprecision(2)
                  << verdicts->reach_seconds << (verdicts->past_goal ? " s from the goal's" : " s")
                  << ", the verdicts in " << verdicts->seconds - verdicts->reach_seconds << " s\n";
    }
    // The analyses say themselves whether the goal can be reached.
    Findings& findings =
        analyses ? lint_all(*loaded, verdicts && verdicts->exact() ? &*verdicts : nullptr)
                 : lint_plain_check(*loaded);
    for (const Finding& finding : findings.all()) {
        std::cout << located_finding(finding, *files, loaded->folder) << "\n";
    }
    if (loaded->game != nullptr && searching) {
        print_verdicts_line(verdicts ? &*verdicts : nullptr, std::cout);
    }
    if (loaded->game != nullptr && analyses) {
        run_analyses(*loaded, options, findings, std::cout, std::cerr, &prepared);
    }
    // One model exists at a time: --count and --dead-states build their own.
    prepared.reached.reset();
    prepared.model.reset();
    if (loaded->game != nullptr && options.count &&
        !print_count(*loaded, options, analysis_goal(*loaded, *goal), std::cout, std::cerr)) {
        return 1;
    }
    if (loaded->game != nullptr && options.dead_states &&
        !write_dead_states(*loaded, options, analysis_goal(*loaded, *goal), std::cout, std::cerr)) {
        return 1;
    }
    std::cout << findings_summary(findings) << "\n";
    const bool failed = findings.count(Severity::error) > 0 ||
                        (options.strict && findings.count(Severity::warning) > 0);
    return failed ? 1 : 0;
}

// Flushes standard output; a failed write, now or earlier, makes the run
// fail with the reason on standard error. --help and --version write
// through stdio, everything else through `out`.
int finish(CheckedOutput& out, int status) {
    int failure = out.finish();
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        failure = failure != 0 ? failure : errno != 0 ? errno : EIO;
    }
    if (failure == 0) {
        return status;
    }
    std::cerr << "greenhold-check: cannot write the output: " << std::strerror(failure) << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version fit stdio's buffer whole, so the flush in finish()
    // is their one write and its failure keeps its reason.
    static char help_buffer[1 << 14];
    std::setvbuf(stdout, help_buffer, _IOFBF, sizeof help_buffer);
    CheckedOutput out(STDOUT_FILENO);
    // std::cout writes into `out` until main returns, and never after.
    const struct Redirect {
        std::streambuf* before;
        ~Redirect() { std::cout.rdbuf(before); }
    } redirect{std::cout.rdbuf(&out)};
    Options options;
    try {
        if (std::optional<int> status = parse_options(argc, argv, options)) {
            return finish(out, *status);
        }
        return finish(out, check(options));
    } catch (const std::bad_alloc&) {
        const int status = finish(out, 1);
        std::cerr << "greenhold-check: out of memory; the output above is what was found "
                     "before it ran out (--memory and --budget bound the analyses)\n";
        return status;
    }
}
