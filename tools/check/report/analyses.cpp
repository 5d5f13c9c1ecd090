// Running and printing --explore, --solve and --dead-ends.
#include "report/analyses.hpp"

#include <algorithm>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>

#include "lint/lint.hpp"
#include "model/goal_condition.hpp"
#include "model/reach.hpp"
#include "model/table_text.hpp"
#include "report/analysis_goal.hpp"
#include "report/interpreters_warning.hpp"
#include "search/bound.hpp"
#include "search/explore.hpp"
#include "search/process_memory.hpp"
#include "search/search.hpp"
#include "symbolic/symbolic_report.hpp"

namespace {

// Below this many states the store's first blocks, not the states, decide
// its size, and no figure per state is printed.
constexpr std::size_t kStatesForAFigure = 100000;

using Goal = AnalysisGoal;

// The singular is for a count of exactly 1, so zero reads "0 states".
std::string states_text(std::size_t count) {
    return with_commas(count) + (count == 1 ? " state" : " states");
}

std::string commands_text(std::size_t count) {
    return with_commas(count) + (count == 1 ? " command" : " commands");
}

// Divides by 1 << 20, so a megabyte here is 1,048,576 bytes: the 5,242,880 bytes of kThreadBytes
// print as "5.0 MB".
std::string megabytes(std::size_t bytes) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << static_cast<double>(bytes) / (1 << 20) << " MB";
    return text.str();
}

std::string joined(const std::vector<std::string>& commands) {
    std::string text;
    for (const std::string& command : commands) {
        text += (text.empty() ? "" : ", ") + command;
    }
    return text;
}

// Everything the analyses share: the tables, the moves, the goal, the sets
// of reachable values and where to print.
struct Context {
    // The references are borrowed from the caller of run_analyses, so a Context must not outlive
    // that call. The moves, the goal and the reachable values are held by value, which lets a
    // second Context be built from copies of them.
    LoadedTables& loaded;
    const Options& options;
    Findings& findings;
    std::ostream& out;
    std::ostream& timing;
    std::vector<Move> moves;
    Goal goal;
    // Left empty when the Context is built and filled right after, because computing it needs the
    // moves and the goal already stored here.
    ReachableValues reach;
    SymbolicSetup* prepared;  // the goal's model and reached set, or null

    Game& game() { return *loaded.game; }
    // Prints the finding to this Context's own stream but adds it to the shared findings at once.
    // When `out` is a buffer, the finding is therefore counted before its line is shown.
    void report(const Finding& finding) {
        out << format_finding(finding, loaded.folder) << "\n";
        findings.add(finding);
    }
};

// ---- random play

std::string rule_note(Context& c, std::size_t rule) {
    // The tables number their records with 32-bit signed integers, while the loops over rules
    // count in std::size_t.
    const auto index = static_cast<std::int32_t>(rule);
    return format_finding(
        {kActions, c.loaded.record_line(kActions, index), Severity::note,
         rule_words_text(c.loaded, index) + " (priority " +
             std::to_string(c.game().actions->entries[rule].priority) + ") never won"},
        c.loaded.folder);
}

// `won` is the merged list, random play's wins together with the search's, while `result` knows
// random play alone. A rule that won only in the search is thus left out here, even if random play
// never typed it.
void print_never_won(Context& c, const ExploreResult& result, const std::vector<bool>& won) {
    // A rule that may win, but not before the goal room is entered, waits
    // for what random play never does: go on past the goal.
    const ReachableValues before_goal =
        over_approximate_before_goal(c.game(), c.moves, c.goal.condition);
    // Compares two over-approximations: the rule may win somewhere in the whole game, but nowhere
    // among the values reachable before the goal. A rule that may win in neither is not caught
    // here and falls to the groups below.
    const auto only_after_goal = [&](std::size_t r) {
        return c.reach.rule_may_win[r] && !before_goal.rule_may_win[r];
    };
    const std::string groups[] = {
        "explore: never typed (no command that ends the game is played):",
        "explore: they apply only once " + escaped(c.goal.name) +
            " is reached, where each play ends:",
        "explore: typed, but their predicates never held together then:",
        "explore: their predicates held, but a rule of higher rank won each time:",
    };
    // The first test that applies decides, and the numbers index `groups`. Being held back by the
    // goal comes first, since it explains why a rule was not typed or did not hold. A rule that
    // may win before the goal and was typed, but whose predicates never held, gets 2; one whose
    // predicates did hold gets 3.
    const auto group_of = [&](std::size_t r) {
        return only_after_goal(r) ? 1 : !result.rule_typed[r] ? 0 : !result.rule_held[r] ? 2 : 3;
    };
    // One pass over the rules for each group keeps the table's order inside a group. The title
    // waits for the first member, so an empty group prints nothing.
    for (int group = 0; group < 4; ++group) {
        bool titled = false;
        for (std::size_t r = 0; r < won.size(); ++r) {
            if (won[r] || group_of(r) != group) {
                continue;
            }
            if (!titled) {
                c.out << groups[group] << "\n";
                titled = true;
            }
            c.out << rule_note(c, r) << "\n";
        }
    }
}

// `won_in_search` is empty when no search ran or when the search had no wins to hand over; the
// counts then rest on random play alone.
void print_explore(Context& c, const std::vector<bool>& won_in_search) {
    const StateCodec codec(c.reach);
    ExploreOptions options;
    // Dereferenced without a test: run_analyses calls this function only when --explore was given.
    options.commands = *c.options.explore;
    options.seed = c.options.seed;
    options.goal = c.goal.condition;
    options.max_states = c.options.budget;
    options.max_bytes = c.options.memory;
    const ExploreResult result = explore(c.game(), c.moves, codec, options);
    c.out << "explore: " << result.commands << " random commands (seed " << c.options.seed
          << ") over " << c.moves.size() << " moves: " << result.goals
          << (result.goals == 1 ? " play" : " plays") << " reached " << escaped(c.goal.name) << ", "
          << result.restarts << " started over after " << kCommandsPerPlay << " commands\n";
    // Once the count is capped, the number is just a lower limit on the states seen, hence "at
    // least".
    c.out << "explore: " << (result.states_capped ? "at least " : "") << result.distinct_states
          << " distinct states seen (room, flag values, item places)"
          << (result.states_capped ? "; the budget stopped the count\n" : "\n");
    std::vector<bool> won = result.rule_won;
    // The second bound matters: `won_in_search` may be empty, and then no element of it may be
    // read.
    for (std::size_t r = 0; r < won.size() && r < won_in_search.size(); ++r) {
        won[r] = won[r] || won_in_search[r];
    }
    // std::count returns a signed type, so the size is cast before the two are compared. When
    // every rule won, the line ends there, and print_never_won finds nothing to list.
    const auto count = std::count(won.begin(), won.end(), true);
    c.out << "explore: " << count << " of " << won.size() << " rules won at least once"
          << (won_in_search.empty() ? "" : ", in random play or in the search")
          << (count == static_cast<std::ptrdiff_t>(won.size()) ? "\n" : "; these never won:\n");
    print_never_won(c, result, won);
    // A run too short for the clock to measure gives a rate of 0 instead of a division by zero.
    const double rate =
        result.seconds > 0 ? static_cast<double>(result.commands) / result.seconds : 0.0;
    c.timing << "explore: " << result.commands << " commands in " << std::fixed
             << std::setprecision(2) << result.seconds << " s, " << std::setprecision(0) << rate
             << " commands per second\n";
}

// ---- the search

// The reduction changed nothing when no drop was left unfollowed.
bool exact(const SearchResult& result) {
    return result.pruned_drops == 0;
}

// The solution and dead-end lines refer to "the reduction below", so this has to be printed after
// them.
void print_reduction(Context& c, const SearchResult& result) {
    if (c.options.all_drops) {
        c.out << "search: every drop was followed (no reduction)\n";
        return;
    }
    if (exact(result)) {
        c.out << "search: every drop met was followed, so the reduction changed nothing\n";
        return;
    }
    c.out << "search: reduction: " << result.pruned_drops
          << " drops that one command takes back were not followed (" << result.followed_later
          << " others were, from states that could not reach the goal otherwise)\n";
    c.out << "search: the reduction can miss a shorter solution that puts an item down and "
             "leaves it where it could be taken back, and dead ends entered only after such a "
             "put-down; --all-drops follows every drop\n";
}

// Meant for a stopped search only: the last line blames the budget for whatever the first two
// tests leave over. A gap in the analysis is named before either limit, since raising a limit
// would not cure it.
std::string stop_reason(const SearchResult& result) {
    if (result.analysis_gap) {
        return "a state fell outside the analysed values (a fault of the checker)";
    }
    if (result.memory_hit) {
        return "not exhaustive (--memory raises the limit)";
    }
    return "not exhaustive (--budget raises the limit)";
}

// A thread's own part of the explicit search: its engine, and transition
// caches of up to kDirectBytes in arrays (their maps are counted as they
// grow).
constexpr std::size_t kThreadBytes = (std::size_t{4} << 20) + (std::size_t{1} << 20);

// --jobs, capped so that the threads' own parts take at most a quarter of
// `memory`; a cap is said on the timing stream.
unsigned jobs_within_memory(Context& c, std::size_t memory) {
    // With 100 MB, a quarter is 25 MB, and at 5 MB a thread that allows 5 threads, so --jobs 8
    // becomes 5. The floor of 1 keeps one thread even when `memory` is 0.
    const std::size_t most = std::max<std::size_t>(1, memory / 4 / kThreadBytes);
    if (c.options.jobs <= most) {
        return c.options.jobs;
    }
    // `most` is below the requested number of jobs here, so it fits in an unsigned.
    const auto jobs = static_cast<unsigned>(most);
    c.timing << "search: --jobs " << c.options.jobs << " capped to " << jobs
             << ": a thread's engine and caches take up to " << megabytes(kThreadBytes)
             << ", and a quarter of the " << megabytes(memory) << " of --memory left is for them\n";
    return jobs;
}

// The best lower bound on the solution length: the reachable values, the
// exhaustive layers of the search itself, and the abstractions.
LowerBound lower_bound(Context& c, const SearchResult& result, std::int32_t found) {
    // `found` is the length of a known solution, or -1 when there is none. The sources are tried
    // from cheap to costly, and `source` always names the one whose figure is returned, because
    // the reports quote it.
    LowerBound bound;
    // A negative goal_commands marks an unreachable goal, as goal_unreachable tests, and must not
    // become a negative bound.
    bound.commands = std::max(0, c.reach.goal_commands);
    bound.source = "the reachable values";
    // If every state up to depth 6 was explored without meeting the goal, a solution needs at
    // least 7 commands. A goal already found by a shortest path caps this: with the goal at depth
    // 5, the bound is 5 and not 7.
    std::int32_t searched = result.complete_depth + 1;
    if (result.first_goal >= 0 && result.first_goal_shortest) {
        searched = std::min<std::int32_t>(
            searched,
            static_cast<std::int32_t>(result.depth(static_cast<std::uint32_t>(result.first_goal))));
    }
    if (searched > bound.commands) {
        bound.commands = searched;
        bound.source = "the search itself, which explored every state fewer commands away";
    }
    // A bound that meets the known solution already proves it shortest, so the costly abstractions
    // are skipped. With `found` at -1 they are always tried.
    if (found >= 0 && bound.commands >= found) {
        return bound;
    }
    BoundOptions options;
    options.goal = c.goal.condition;
    options.max_states = c.options.budget;
    // The search's own states are still held.
    options.max_bytes =
        c.options.memory > result.peak_bytes ? c.options.memory - result.peak_bytes : 0;
    options.jobs = jobs_within_memory(c, options.max_bytes);
    const LowerBound abstract =
        solution_lower_bound(table_texts(c.loaded), c.game(), c.moves, c.reach, options);
    c.timing << "bound: " << abstract.states << " states of abstractions in " << std::fixed
             << std::setprecision(2) << abstract.seconds << " s\n";
    // On a tie the earlier bound and its source stay. A proof that the goal is unreachable wins
    // whatever its count of commands, because print_solution turns it into a definite "no
    // solution".
    if (abstract.unreachable || abstract.commands > bound.commands) {
        return abstract;
    }
    return bound;
}

// There are three endings: a solution was found, the search stopped early without one, or it ran
// out of states. The first is tested before stopped(), so a solution is printed even when a limit
// ended the search.
void print_solution(Context& c, const SearchResult& result) {
    const std::string explored = states_text(result.states.size()) + " explored";
    if (result.first_goal >= 0) {
        const auto commands =
            path_to(result, c.moves, static_cast<std::uint32_t>(result.first_goal));
        const auto length = static_cast<std::int32_t>(commands.size());
        const LowerBound bound = lower_bound(c, result, length);
        // With a solution of 12 commands, a bound of 12 prints "proved shortest", while a bound of
        // 9 prints "shortest found" and says that no solution is shorter than 9.
        if (bound.commands >= length) {
            c.out << "solve: proved shortest: " << commands_text(static_cast<std::size_t>(length));
        } else {
            c.out << "solve: shortest found, " << commands_text(static_cast<std::size_t>(length))
                  << "; no solution is shorter than " << bound.commands;
        }
        c.out << (commands.empty() ? " (the game starts at the goal)\n" : ":\n");
        for (const std::string& command : commands) {
            c.out << "  " << command << "\n";
        }
        // A solution that needed drops followed later is named first, since for it neither claim
        // of exhaustiveness may be made. The plain claim also needs exact(); otherwise it holds
        // only within the reduction.
        c.out << "solve: " << explored << "; "
              << (!result.first_goal_shortest
                      ? "found only by following drops that could be taken back"
                  : exact(result) ? "exhaustive: every state fewer commands away was explored"
                                  : "exhaustive within the reduction below")
              << "; the lower bound of " << commands_text(static_cast<std::size_t>(bound.commands))
              << " comes from " << bound.source << "\n";
        return;
    }
    if (result.stopped()) {
        // Stopping early proves nothing by itself, but an abstraction may still show that the goal
        // cannot be met. Only in that case is the unreachable goal reported as a finding;
        // otherwise just a lower bound is given.
        const LowerBound bound = lower_bound(c, result, -1);
        if (bound.unreachable) {
            c.out << "solve: no solution; " << explored << ", " << stop_reason(result) << "\n";
            c.out << "solve: " << bound.source << " found every state it can reach, and none "
                  << "meets the goal " << escaped(c.goal.name) << "\n";
            c.report(c.goal.unreachable());
            return;
        }
        c.out << "solve: no solution within the budget; " << explored << ", " << stop_reason(result)
              << "; no solution is shorter than "
              << commands_text(static_cast<std::size_t>(bound.commands)) << " (from "
              << bound.source << ")\n";
        return;
    }
    c.out << "solve: no solution; " << explored
          << ", exhaustive: every reachable state was explored\n";
    c.report(c.goal.unreachable());
}

// The state a dead-end entry leads into: the outcome of its move that
// cannot reach the goal.
Snapshot entered_state(Context& c, const SearchResult& result, const MoveModel& model,
                       Transitions& worker, const DeadEndEntry& entry,
                       const std::vector<std::uint8_t>& alive) {
    // Replaced below once a matching outcome is found; without one, the game's own current state
    // is returned.
    Snapshot state = take_snapshot(c.game());
    worker.play(result.states.key(entry.from), entry.move, [&](const Outcome& o) {
        // A move can have several outcomes. Those without a key, or whose state the search did not
        // store, are passed over, as are those that can still reach the goal. If more than one is
        // dead, the last one played is kept.
        const auto to = o.key == nullptr ? std::nullopt : result.states.find(o.key);
        if (to && alive[*to] == 0) {
            model.codec().decode(o.key, state);
        }
    });
    return state;
}

void print_dead_ends(Context& c, const SearchResult& result, const MoveModel& model,
                     std::vector<Transitions>& workers, JobPool& pool) {
    // A state left unexplored might be the only way to the goal, so after a stopped search a live
    // state could be taken for a dead one.
    if (result.stopped()) {
        c.out << "dead-ends: not claimed: the exploration stopped at "
              << states_text(result.states.size()) << ", " << stop_reason(result) << "\n";
        return;
    }
    const std::size_t room =
        c.options.memory > result.peak_bytes ? c.options.memory - result.peak_bytes : 0;
    // One entry for each stored state, indexed by its id; 0 means the goal can no longer be
    // reached from it.
    const std::vector<std::uint8_t> alive =
        can_reach_goal(result, model, workers, pool, c.goal.condition, room);
    const auto dead = std::count(alive.begin(), alive.end(), 0);
    if (dead == 0) {
        // Unfollowed drops may hide dead ends: "none" only when none were.
        c.out << "dead-ends: none" << (exact(result) ? "" : " found within the reduction below")
              << ": " << escaped(c.goal.name) << " can still be reached from every one of the "
              << states_text(result.states.size()) << " reached\n";
        return;
    }
    // State 0 is the start. If the goal cannot be reached from there, it cannot be reached from
    // any state that follows, and no single rule is to blame, so no rules are listed.
    if (alive[0] == 0) {
        c.out << "dead-ends: " << escaped(c.goal.name)
              << " cannot be reached even from the start, so every state is a dead end\n";
        return;
    }
    c.out << "dead-ends: " << with_commas(static_cast<std::size_t>(dead)) << " of the "
          << states_text(result.states.size()) << " reached cannot reach " << escaped(c.goal.name)
          << "; the rules that lead into them:\n";
    if (!exact(result)) {
        c.out << "dead-ends: these totals count only the states the reduction below keeps, so "
                 "they differ from those of --all-drops, which counts every reachable state\n";
    }
    // The entries are gathered before printing so that they can be sorted by the length of their
    // commands. `warned` carries a verdict only when the interpreters' warning applies to this
    // goal; otherwise it stays unknown.
    struct Example {
        std::int32_t rule;
        std::int32_t room;
        std::vector<std::string> commands;
        Winnable warned;
    };
    std::vector<Example> examples;
    InterpretersWarning interpreters(c.loaded, c.goal);
    for (const DeadEndEntry& entry :
         dead_end_entries(result, model, workers, pool, alive, c.goal.condition)) {
        // The path leads to the last state before the dead end, and the entering move is added to
        // it: a state 4 commands from the start gives an example of 5 commands.
        std::vector<std::string> commands = path_to(result, c.moves, entry.from);
        commands.push_back(c.moves[entry.move].command);
        const Snapshot entered = entered_state(c, result, model, workers[0], entry, alive);
        // The room is taken from the state the command is typed in, not from the one it leads to,
        // so it matches the "here in" of the message.
        examples.push_back(
            {entry.rule, model.codec().room(result.states.key(entry.from)), std::move(commands),
             interpreters.applies() ? interpreters.judge(entered) : Winnable::unknown});
    }
    // A stable sort keeps entries of equal length in the order dead_end_entries gave them, so the
    // output does not vary from run to run on that account.
    std::stable_sort(examples.begin(), examples.end(), [](const Example& a, const Example& b) {
        return a.commands.size() < b.commands.size();
    });
    for (const Example& example : examples) {
        c.report({kActions, c.loaded.record_line(kActions, example.rule), Severity::warning,
                  "dead end: after " + rule_words_text(c.loaded, example.rule) + " (here in " +
                      c.game().rooms->entries[static_cast<std::size_t>(example.room)].name +
                      ") the goal " + c.goal.shown() +
                      " can no longer be reached; shortest: " + joined(example.commands) + " (" +
                      commands_text(example.commands.size()) + ")"});
        // Printed straight after the dead end it belongs to; the hint about --all-drops is dropped
        // when that option is already on.
        if (interpreters.applies()) {
            c.out << interpreters.line(
                         rule_words_text(c.loaded, example.rule), example.warned,
                         c.options.all_drops ? "" : " (--all-drops follows every drop here too)")
                  << "\n";
        }
    }
}

// The rules that win some move in some state the search stored.
std::vector<bool> rules_won(const SearchResult& result, const MoveModel& model,
                            std::vector<Transitions>& workers, std::size_t rules) {
    // Replays every move from every stored state on one worker, so the cost is states times moves:
    // 100,000 states and 50 moves make 5,000,000 plays. run_search asks for it only when --explore
    // needs the result.
    std::vector<bool> won(rules, false);
    for (std::uint32_t id = 0; id < result.states.size(); ++id) {
        const std::uint64_t* key = result.states.key(id);
        for (std::uint32_t move = 0; move < model.moves().size(); ++move) {
            workers[0].play(key, move, [&](const Outcome& o) {
                // A negative rule means that no rule won; cast to an index it would land far
                // outside `won`.
                if (o.rule >= 0) {
                    won[static_cast<std::size_t>(o.rule)] = true;
                }
            });
        }
    }
    return won;
}

void print_timing(Context& c, const SearchResult& result, unsigned jobs) {
    // Keeps the rates below finite when the search took no measurable time. They are per thread:
    // 1,000,000 states in 2 seconds on 4 threads print as 125,000.
    const double seconds = std::max(result.seconds, 1e-9);
    const double threads = jobs;
    c.timing << "search: " << result.states.size() << " states stored and " << result.expanded
             << " expanded in " << std::fixed << std::setprecision(2) << result.seconds << " s on "
             << jobs << (jobs == 1 ? " thread" : " threads") << ": " << std::setprecision(0)
             << static_cast<double>(result.states.size()) / seconds / threads << " stored and "
             << static_cast<double>(result.expanded) / seconds / threads
             << " expanded a second per thread; peak "
             << megabytes(std::max(result.peak_bytes, peak_resident_bytes())) << " of "
             << megabytes(c.options.memory) << ", everything the process held counted\n";
}

// More than a test: it also reports the finding and prints the lines of --solve and --dead-ends,
// so it should run once for each search. The reachable values over-approximate the game, so a goal
// outside them is truly out of reach, and no search is needed.
bool goal_unreachable(Context& c) {
    if (c.reach.goal_commands >= 0) {
        return false;
    }
    c.report(unreachable_goal_finding(c.loaded, c.moves, c.reach, c.goal.condition));
    if (c.options.solve) {
        c.out << "solve: no solution, proved without a search\n";
    }
    if (c.options.dead_ends) {
        c.out << "dead-ends: every state is a dead end, since " << escaped(c.goal.name)
              << " can never be reached\n";
    }
    return true;
}

// `won` is an output that may stay as it came in: an unreachable goal returns before anything
// fills it, and the explicit search sets it only when --explore was given too.
void run_search(Context& c, std::vector<bool>& won) {
    const bool symbolic = !c.options.explicit_search;
    if (c.goal.is_room()) {
        c.out << "search: goal room " << escaped(c.goal.name) << " (" << c.loaded.path(kRooms)
              << ":" << c.goal.line << "), ";
    } else {
        c.out << "search: goal " << escaped(c.goal.name) << ", ";
    }
    c.out << c.moves.size() << " moves, ";
    if (symbolic) {
        c.out << "every state\n";
    } else {
        c.out << "budget " << c.options.budget << " states\n";
    }
    if (goal_unreachable(c)) {
        return;
    }
    // True means the symbolic search has dealt with the request, its wins included. On false,
    // control falls through to the explicit search below.
    if (symbolic && run_symbolic(c.loaded, c.options, c.moves, c.goal, c.findings, c.out, c.timing,
                                 won, c.prepared)) {
        return;
    }
    // The heading above promised "every state" without a budget, so the limit that now applies is
    // stated here.
    if (symbolic) {
        c.out << "search: explicit, budget " << c.options.budget << " states\n";
    }
    const StateCodec codec(c.reach);
    const MoveModel model(c.game(), c.moves, codec);
    JobPool pool(jobs_within_memory(c, c.options.memory));
    std::vector<Transitions> workers;
    // There is one worker for each thread of the pool, and each plays on a game of its own built
    // from the table texts, so threads do not change each other's state.
    for (unsigned j = 0; j < pool.size(); ++j) {
        workers.emplace_back(model, quiet_game(table_texts(c.loaded)));
    }
    // encode writes through a bare pointer, so the vector must already have the codec's full
    // number of words.
    std::vector<std::uint64_t> start(codec.words());
    codec.encode(take_snapshot(c.game()), start.data());
    SearchOptions options;
    options.goal = c.goal.condition;
    options.max_states = c.options.budget;
    options.max_bytes = c.options.memory;
    // The shortest solution needs nothing past the first goal, but dead ends can be judged only
    // from the whole state space, so --dead-ends makes the search go on.
    options.stop_at_goal = !c.options.dead_ends;
    options.follow_all_drops = c.options.all_drops;
    options.progress = &c.timing;
    const SearchResult result = search(model, workers, pool, start.data(), options);
    c.out << "search: " << states_text(result.states.size()) << " stored in "
          << megabytes(result.bytes()) << " (" << codec.bits() << "-bit keys";
    if (result.states.size() >= kStatesForAFigure) {
        c.out << ", " << result.bytes() / result.states.size() << " bytes per state";
    }
    c.out << ")\n";
    if (c.options.solve) {
        print_solution(c, result);
    }
    if (c.options.dead_ends) {
        print_dead_ends(c, result, model, workers, pool);
    }
    print_reduction(c, result);
    print_timing(c, result, pool.size());
    if (c.options.explore) {
        won = rules_won(result, model, workers, static_cast<std::size_t>(c.game().actions->count));
    }
}

}  // namespace

// With no analysis asked for, it returns true before the goal is looked up, so a goal that does
// not exist goes unnoticed in that case.
bool run_analyses(LoadedTables& loaded, const Options& options, Findings& findings,
                  std::ostream& out, std::ostream& timing, SymbolicSetup* prepared) {
    Game& game = *loaded.game;
    const bool searching = options.solve || options.dead_ends;
    if (!searching && !options.explore) {
        return true;
    }
    std::string error;
    std::optional<GoalCondition> condition = chosen_goal(game, options, error);
    if (!condition) {
        return false;
    }
    // The values are listed in the order of Context's members, so a new member must be added here
    // and in the second Context below. `condition` is moved from; later code reads
    // c.goal.condition.
    Context c{loaded,
              options,
              findings,
              out,
              timing,
              collect_moves(game),
              analysis_goal(loaded, std::move(*condition)),
              {},
              prepared};
    c.reach = over_approximate(game, c.moves, c.goal.condition);
    std::vector<bool> won_in_search;
    // Without random play nothing has to be held back, so the search prints directly to `out`.
    if (!options.explore) {
        run_search(c, won_in_search);
        return true;
    }
    // Random play's report counts the rules the search made win, so the
    // search runs first and its lines wait until random play's are out.
    std::ostringstream search_lines;
    if (searching) {
        // The same analysis with another output stream. Findings and timings are shared and not
        // buffered, so the search's findings are added, and its timing lines written, before those
        // of random play.
        Context s{loaded,  options, findings, search_lines, timing,
                  c.moves, c.goal,  c.reach,  prepared};
        run_search(s, won_in_search);
    }
    print_explore(c, won_in_search);
    out << search_lines.str();
    return true;
}
