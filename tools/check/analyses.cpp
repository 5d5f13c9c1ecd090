// Running and printing --explore, --solve and --dead-ends.
#include "analyses.hpp"

#include <algorithm>
#include <iomanip>
#include <map>

#include "explore.hpp"
#include "search.hpp"
#include "state.hpp"
#include "table_language.hpp"

namespace {

// Requires options.explore to be set, which run_analyses checks before calling. Measured time goes
// to the separate timing stream, so the text on out contains no figures that depend on the speed
// of the machine.
void print_explore(const LoadedTables& loaded, const std::vector<Move>& moves,
                   const Options& options, std::ostream& out, std::ostream& timing) {
    Game& game = *loaded.game;
    const ExploreResult result = explore(game, moves, *options.explore, options.seed);
    out << "explore: " << result.commands << " random commands (seed " << options.seed << ") over "
        << moves.size() << " moves, " << result.restarts << " restarts after QUIT\n";
    out << "explore: " << result.distinct_states
        << " distinct states seen (room, flag values, item places)\n";
    const auto won = std::count(result.rule_won.begin(), result.rule_won.end(), true);
    // The count is a signed difference type, so the size is cast before comparing. When the two
    // are equal the sentence ends there, and the loop below prints nothing.
    out << "explore: " << won << " of " << result.rule_won.size() << " rules won at least once"
        << (won == static_cast<std::ptrdiff_t>(result.rule_won.size()) ? "\n"
                                                                       : "; these never won:\n");
    // Entries of rule_won share their index with the action table, which lets one index find the
    // source line, the words and the priority. These notes are only printed; unlike dead ends they
    // are not added to the findings.
    for (std::size_t i = 0; i < result.rule_won.size(); ++i) {
        if (!result.rule_won[i]) {
            const auto index = static_cast<std::int32_t>(i);
            out << format_finding({kActions, loaded.record_line(kActions, index), Severity::note,
                                   rule_words_text(loaded, index) + " (priority " +
                                       std::to_string(game.actions->entries[i].priority) +
                                       ") never won"})
                << "\n";
        }
    }
    // A very short run can measure as 0 seconds; the rate is then shown as 0 instead of dividing
    // by zero.
    const double rate =
        result.seconds > 0 ? static_cast<double>(result.commands) / result.seconds : 0.0;
    // Fixed notation and precision stay set on the stream, so the precision is switched from 2 to
    // 0 before the rate, and run_search sets its own again.
    timing << "explore: " << result.commands << " commands in " << std::fixed
           << std::setprecision(2) << result.seconds << " s, " << std::setprecision(0) << rate
           << " commands per second\n";
}

// An empty name selects the last room of the table: with 12 rooms that is index 11. Otherwise the
// first room with exactly this name wins, and -1 means there is none.
std::int32_t goal_room_index(const Game& game, const std::string& name) {
    if (name.empty()) {
        return game.rooms->count - 1;
    }
    for (std::int32_t i = 0; i < game.rooms->count; ++i) {
        if (game.rooms->entries[static_cast<std::size_t>(i)].name == name) {
            return i;
        }
    }
    return -1;
}

std::string joined(const std::vector<std::string>& commands) {
    std::string text;
    for (const std::string& command : commands) {
        text += (text.empty() ? "" : ", ") + command;
    }
    return text;
}

std::string states_text(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " state" : " states");
}

// The reduction changed nothing when no drop was left unfollowed.
bool exact(const SearchResult& result) {
    return result.pruned_drops == 0;
}

void print_reduction(const SearchResult& result, const Options& options, std::ostream& out) {
    // Tested before the count of unfollowed drops, so that the text says the reduction was
    // switched off and not that it happened to have no effect.
    if (options.all_drops) {
        out << "search: every drop was followed (no reduction)\n";
        return;
    }
    if (exact(result)) {
        out << "search: every drop met was followed, so the reduction changed nothing\n";
        return;
    }
    out << "search: reduction: " << result.pruned_drops
        << " drops that one command takes back were not followed (" << result.followed_later
        << " others were, from states that could not reach the goal otherwise)\n";
    out << "search: the reduction can miss a shorter solution that puts an item down and "
           "leaves it where it could be taken back, and dead ends entered only after such a "
           "put-down; --all-drops follows every drop\n";
}

// The room is an index into the room table; the name and the rooms.txt line are kept with it for
// messages and findings.
struct Goal {
    std::int32_t room;
    std::string name;
    int line;
};

// The order of the outcomes matters: a solution that was found is printed even if the budget also
// ran out, then a search cut short is reported as undecided, and only a complete search without a
// solution counts as an error.
void print_solution(const std::vector<Move>& moves, const SearchResult& result, const Goal& goal,
                    Findings& findings, std::ostream& out) {
    const std::string explored = states_text(result.states.size()) + " explored";
    // A negative first_goal means that no goal state was met, so the cast to an unsigned state
    // index is made only past this test.
    if (result.first_goal >= 0) {
        const auto commands = path_to(result, moves, static_cast<std::uint32_t>(result.first_goal));
        out << "solve: " << (result.first_goal_shortest ? "shortest solution" : "a solution")
            << ", " << commands.size() << " commands"
            << (commands.empty() ? " (the game starts in the goal room)\n" : ":\n");
        for (const std::string& command : commands) {
            out << "  " << command << "\n";
        }
        // Claims no more than the search proved. If the solution came only from drops followed
        // late, a shorter one may exist; if no drop was left out, none can; otherwise that holds
        // only apart from solutions using such drops.
        out << "solve: " << explored << "; "
            << (!result.first_goal_shortest
                    ? "not exhaustive: found only by following drops that could be taken back, "
                      "so a shorter solution may exist\n"
                : exact(result) ? "exhaustive: every state fewer commands away was explored, "
                                  "so no shorter solution exists\n"
                                : "exhaustive within the reduction below: no shorter "
                                  "solution exists unless one puts down an item that could "
                                  "be taken back\n");
        return;
    }
    // An unfinished search does not show that the goal is out of reach, so this branch adds no
    // finding.
    if (result.budget_hit) {
        out << "solve: no solution within the budget; " << explored
            << ", not exhaustive (--budget raises the limit)\n";
        return;
    }
    out << "solve: no solution; " << explored
        << ", exhaustive: every reachable state was explored\n";
    Finding finding{kRooms, goal.line, Severity::error,
                    "the goal room " + goal.name + " cannot be reached from the start"};
    out << format_finding(finding) << "\n";
    findings.add(finding.table, finding.line, finding.severity, finding.message);
}

// One dead end per rule that leads into one: the first found, which is
// reached by the fewest commands.
struct DeadEnd {
    // Index into the action table, used to find the rule's words and source line.
    std::int32_t rule;
    std::int32_t room;  // where the example plays the rule
    std::vector<std::string> commands;
};

std::vector<DeadEnd> find_dead_ends(const SearchResult& result, const std::vector<Move>& moves,
                                    const std::vector<bool>& alive) {
    std::map<std::int32_t, std::size_t> by_rule;
    std::vector<DeadEnd> dead_ends;
    for (const Edge& edge : result.edges) {
        // Looks for the step where the goal is lost: the state before can still reach it and the
        // state after cannot. Edges between two dead states are passed over, since the loss
        // happened earlier.
        if (alive[edge.from] && !alive[edge.to] && by_rule.count(edge.rule) == 0) {
            by_rule[edge.rule] = dead_ends.size();
            // The path goes to the state before the step and the step's own command is added, so a
            // path of 3 commands gives an example of 4. A path straight to the later state could
            // arrive through another rule.
            std::vector<std::string> commands = path_to(result, moves, edge.from);
            commands.push_back(moves[edge.move].command);
            // The room comes from the state before the step, because the command itself may move
            // the player.
            dead_ends.push_back(
                {edge.rule, key_room(result.states.key(edge.from)), std::move(commands)});
        }
    }
    // Shortest examples come first; being stable, the sort leaves those of equal length in the
    // order they were found.
    std::stable_sort(dead_ends.begin(), dead_ends.end(), [](const DeadEnd& a, const DeadEnd& b) {
        return a.commands.size() < b.commands.size();
    });
    return dead_ends;
}

void print_dead_ends(const LoadedTables& loaded, const std::vector<Move>& moves,
                     const SearchResult& result, const Goal& goal, Findings& findings,
                     std::ostream& out) {
    // States left unexplored at the budget could make living states look dead, so nothing is
    // claimed about a partial search.
    if (result.budget_hit) {
        out << "dead-ends: not claimed: the exploration stopped at the budget of "
            << result.states.size() << " states (--budget raises it)\n";
        return;
    }
    const std::vector<bool> alive = can_reach_goal(result);
    const auto dead = std::count(alive.begin(), alive.end(), false);
    if (dead == 0) {
        out << "dead-ends: none: " << goal.name << " can still be reached from every one of the "
            << states_text(result.states.size()) << " reached\n";
        return;
    }
    // State 0 is the start. Every other state was reached from it, so if one of them could reach
    // the goal, the start could too; a dead start therefore means that all are dead, and naming
    // single rules would tell nothing.
    if (!alive[0]) {
        out << "dead-ends: " << goal.name
            << " cannot be reached even from the start, so every state is a dead end\n";
        return;
    }
    out << "dead-ends: " << dead << " of the " << states_text(result.states.size())
        << " reached cannot reach " << goal.name << "; the rules that lead into them:\n";
    const Game& game = *loaded.game;
    for (const DeadEnd& dead_end : find_dead_ends(result, moves, alive)) {
        Finding finding{kActions, loaded.record_line(kActions, dead_end.rule), Severity::warning,
                        "dead end: after " + rule_words_text(loaded, dead_end.rule) + " (here in " +
                            game.rooms->entries[static_cast<std::size_t>(dead_end.room)].name +
                            ") the goal " + goal.name +
                            " can no longer be reached; shortest: " + joined(dead_end.commands) +
                            " (" + std::to_string(dead_end.commands.size()) + " commands)"};
        out << format_finding(finding) << "\n";
        findings.add(finding.table, finding.line, finding.severity, finding.message);
    }
}

// One search serves both reports. The remarks on the reduction are printed last, and the solution
// text refers to them as "below".
void run_search(LoadedTables& loaded, const std::vector<Move>& moves, const Options& options,
                const Goal& goal, Findings& findings, std::ostream& out, std::ostream& timing) {
    SearchOptions search_options;
    search_options.goal_room = goal.room;
    search_options.budget = options.budget;
    // Stopping at the goal is enough for a solution, but dead ends need the whole graph, so asking
    // for them turns the early stop off even when a solution is wanted too.
    search_options.stop_at_goal = !options.dead_ends;
    search_options.follow_all_drops = options.all_drops;
    const SearchResult result = search(*loaded.game, moves, search_options);
    out << "search: goal room " << goal.name << " (rooms.txt:" << goal.line << "), " << moves.size()
        << " moves, budget " << options.budget << " states\n";
    if (options.solve) {
        print_solution(moves, result, goal, findings, out);
    }
    if (options.dead_ends) {
        print_dead_ends(loaded, moves, result, goal, findings, out);
    }
    print_reduction(result, options, out);
    timing << "search: " << states_text(result.states.size()) << " in " << std::fixed
           << std::setprecision(2) << result.seconds << " s\n";
}

}  // namespace

// Returns false only when a search is wanted and its goal room does not exist. A goal that cannot
// be reached still returns true and is passed on through the findings.
bool run_analyses(LoadedTables& loaded, const Options& options, Findings& findings,
                  std::ostream& out, std::ostream& timing) {
    const Game& game = *loaded.game;
    const bool searching = options.solve || options.dead_ends;
    const std::int32_t room = goal_room_index(game, options.goal_room);
    // Checked before anything runs, so an unknown goal room also prevents the exploration and its
    // output. Without a search the index is not used and may be negative.
    if (searching && room < 0) {
        return false;
    }
    const std::vector<Move> moves = collect_moves(game);
    // Tests whether the option was given, not its value, so an explicit zero would still run.
    if (options.explore) {
        print_explore(loaded, moves, options, out, timing);
    }
    if (searching) {
        const Goal goal{room, game.rooms->entries[static_cast<std::size_t>(room)].name,
                        loaded.record_line(kRooms, room)};
        run_search(loaded, moves, options, goal, findings, out, timing);
    }
    return true;
}
