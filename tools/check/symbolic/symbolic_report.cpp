// Printing the symbolic search's results.
#include "symbolic/symbolic_report.hpp"

#include <chrono>
#include <iomanip>

#include "model/table_text.hpp"
#include "report/interpreters_warning.hpp"
#include "save_files.hpp"
#include "search/process_memory.hpp"
#include "symbolic/dead_states.hpp"
#include "symbolic/symbolic_search.hpp"
#include "util.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Reads the monotonic clock, so that a change of the system time during a search cannot make a
// duration negative.
double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes a StateCount, not a machine integer, and groups its digits by threes: 1234567 becomes
// "1,234,567 states", 1 becomes "1 state" and 0 "0 states".
std::string states_text(const StateCount& count) {
    return count_text(count) + (count == 1 ? " state" : " states");
}

std::string commands_text(std::size_t count) {
    return with_commas(count) + (count == 1 ? " command" : " commands");
}

// Everything the reports share.
struct Report {
    // The members are references, so a Report may not outlive the arguments run_symbolic builds it
    // from.
    LoadedTables& loaded;
    const Options& options;
    const std::vector<Move>& moves;
    const AnalysisGoal& goal;
    Findings& findings;
    std::ostream& out;

    // Printing and recording go together here, so a finding that is shown is also in the caller's
    // `findings`.
    void add(const Finding& finding) {
        out << format_finding(finding, loaded.folder) << "\n";
        findings.add(finding);
    }
    // A step's `move` is an index into `moves`, so the path must come from a model built over this
    // same list in this same order.
    std::vector<std::string> commands(const SymbolicPath& path) const {
        std::vector<std::string> list;
        for (const SymbolicStep& step : path.steps) {
            list.push_back(moves[step.move].command);
        }
        return list;
    }
    // "is in GARDEN", or "meets the goal ENABLED(BELL_FIXED) & IN(GATE)".
    std::string goal_reached() const {
        return (goal.is_room() ? "is in " : "meets the goal ") + escaped(goal.name);
    }
    // `room` is an index into the game's rooms table, not the code a model gives the room; a code
    // has to go through the room field's values first, as print_dead_ends does.
    std::string room_name(std::int32_t room) const {
        return loaded.game->rooms->entries[static_cast<std::size_t>(room)].name;
    }
};

std::string joined(const std::vector<std::string>& commands) {
    std::string text;
    for (const std::string& command : commands) {
        text += text.empty() ? "" : ", ";
        text += command;
    }
    return text;
}

// Whether the engine, playing the path's commands from the start, wins the
// path's rules and ends in its last state.
// The state the path ends in, played through the engine; nothing when the
// engine plays it otherwise.
std::optional<Snapshot> replayed_end(const Report& r, const SymbolicModel& model,
                                     const SymbolicPath& path) {
    // The replay plays in a Game of its own, built from the table texts, because carry_out_action
    // changes the game it is given and `loaded.game` must stay as it is.
    const std::unique_ptr<Game> game = quiet_game(table_texts(r.loaded));
    for (const SymbolicStep& step : path.steps) {
        const Action* winner = find_action(*game, r.moves[step.move].command);
        // The pointer difference is the winner's index in the actions table. Another rule winning
        // fails the replay even if it would lead to the same state, since the path claims which
        // rule answers each command. The null test has to come first, as the subtraction needs a
        // pointer into the table.
        if (winner == nullptr || winner - game->actions->entries.data() != step.rule) {
            return std::nullopt;
        }
        carry_out_action(*game, *winner);
    }
    Snapshot end = take_snapshot(*game);
    // Every rule can match and the end still differ, so the engine's last state is put into the
    // model's codes and compared with the path's. A state the model has no codes for counts as a
    // mismatch.
    const auto codes = model.codes_of(end);
    if (!codes || *codes != path.end) {
        return std::nullopt;
    }
    return end;
}

bool replays(const Report& r, const SymbolicModel& model, const SymbolicPath& path) {
    return replayed_end(r, model, path).has_value();
}

void print_solution(Report& r, const SymbolicModel& model, const std::vector<bdd>& layers,
                    const bdd& reached) {
    // This test must come before the path is sought: run_symbolic leaves `layers` empty when no
    // goal state is reachable, and shortest_path would then find nothing, which below is reported
    // as a failed witness instead of as no solution.
    const bdd goals = reached & model.goal();
    if (goals == bddfalse) {
        r.out << "solve: no solution: none of the " << states_text(model.count(reached))
              << " reachable " << r.goal_reached() << "\n";
        r.add(r.goal.unreachable());
        return;
    }
    // The path's length is the index of the first layer that meets the goal. Layer 0 is the start,
    // so a goal met in layer 3 gives 3 commands, and one that already holds at the start gives an
    // empty list.
    const std::optional<SymbolicPath> path = shortest_path(model, layers, goals);
    if (!path || !replays(r, model, *path)) {
        r.out << "solve: a solution exists, but its witness did not replay through the engine "
                 "(a fault of the checker); no length is claimed\n";
        return;
    }
    const std::vector<std::string> commands = r.commands(*path);
    r.out << "solve: proved shortest: " << commands_text(commands.size())
          << (commands.empty() ? " (the game starts at the goal)\n" : ":\n");
    for (const std::string& command : commands) {
        r.out << "  " << command << "\n";
    }
    r.out << "solve: exhaustive: no state fewer commands away " << r.goal_reached()
          << "; the commands replay through the engine\n";
}

// `layers` holds, per entry, the layers of the shortest paths into its
// sources.
void print_dead_ends(Report& r, const SymbolicModel& model,
                     const std::vector<std::vector<bdd>>& layers, const bdd& reached,
                     const bdd& alive, const std::vector<SymbolicDeadRule>& entries) {
    // `alive` grows only within `reached`, so the alive and the dead states together make up the
    // reachable ones, with none in both.
    const bdd dead = reached & !alive;
    const StateCount reachable = model.count(reached);
    if (dead == bddfalse) {
        r.out << "dead-ends: none: " << escaped(r.goal.name)
              << " can still be reached from every one of the " << states_text(reachable)
              << " reachable\n";
        return;
    }
    // Every reachable state is reached from the start, so if one of them could still get to the
    // goal, so could the start. A start that is not alive therefore makes all of them dead, and no
    // rule leads from alive to dead; `entries` is empty in this case.
    if ((alive & model.start()) == bddfalse) {
        r.out << "dead-ends: " << escaped(r.goal.name)
              << " cannot be reached even from the start, so "
              << "every one of the " << states_text(reachable) << " reachable is a dead end\n";
        return;
    }
    r.out << "dead-ends: " << count_text(model.count(dead)) << " of the " << states_text(reachable)
          << " reachable cannot reach " << escaped(r.goal.name)
          << "; the rules that lead into them:\n";
    InterpretersWarning interpreters(r.loaded, r.goal);
    // `layers[e]` belongs to `entries[e]`: run_symbolic adds one per entry in the same order, and
    // returns before printing if it had to stop partway.
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const SymbolicDeadRule& entry = entries[e];
        // The layers lead to a state the rule fires in, and path_into_dead adds the firing itself:
        // a source 4 commands from the start gives a list of 5.
        const std::optional<SymbolicPath> path = path_into_dead(model, layers[e], entry, dead);
        // These defaults stand when there is no path or its replay fails. The finding is still
        // reported, because the dead end is proved by the state sets and the command list only
        // illustrates it.
        std::string shortest =
            "its shortest command list did not replay through the engine "
            "(a fault of the checker)";
        std::string room = "?";
        std::string warning;
        const std::optional<Snapshot> entered = path ? replayed_end(r, model, *path) : std::nullopt;
        if (entered) {
            if (interpreters.applies()) {
                warning = interpreters.line(rule_words_text(r.loaded, entry.rule), *entered);
            }
            const std::vector<std::string> commands = r.commands(*path);
            shortest =
                "shortest: " + joined(commands) + " (" + commands_text(commands.size()) + ")";
            // `path->end` is the state after the rule has acted, so this is the room the player is
            // left in. Its first code is turned into a room index by the room field's values, and
            // the index into a name.
            room = r.room_name(model.fields()[model.room_field()].values[path->end[0]]);
        }
        // `entry.states` counts the dead states the rule enters directly from alive ones. A state
        // two rules enter counts for both, and one reached only from other dead states counts for
        // neither, so these numbers need not add up to the total above.
        r.add({kActions, r.loaded.record_line(kActions, entry.rule), Severity::warning,
               "dead end: after " + rule_words_text(r.loaded, entry.rule) + " (here in " + room +
                   ") the goal " + r.goal.shown() + " can no longer be reached; it enters " +
                   count_text(entry.states) + " of those states itself; " + shortest});
        if (!warning.empty()) {
            r.out << warning << "\n";
        }
    }
}

}  // namespace

// Needs `moves` and `goal` to be those `prepared` was built with. A prepared model is used up even
// when the result is false, so the caller cannot hand it over a second time.
bool run_symbolic(LoadedTables& loaded, const Options& options, const std::vector<Move>& moves,
                  const AnalysisGoal& goal, Findings& findings, std::ostream& out,
                  std::ostream& timing, std::vector<bool>& won, SymbolicSetup* prepared) {
    const SymbolicSetup setup =
        prepared != nullptr && prepared->model
            ? std::move(*prepared)
            : build_symbolic(*loaded.game, moves, goal.condition, {options.memory});
    if (prepared != nullptr) {
        // Moving from a std::optional leaves it engaged, so without the reset `prepared` would
        // still seem to hold a reached set after its model had gone.
        prepared->reached.reset();  // its nodes are `setup`'s now
    }
    const SymbolicModel& model = *setup.model;
    // Asked before the reached set is looked at: build_symbolic also returns without one when the
    // story cannot be encoded, and that would otherwise be reported as a lack of memory.
    if (!model.unavailable().empty()) {
        out << "search: not symbolic: " << escaped(model.unavailable())
            << "; the explicit search follows\n";
        return false;
    }
    Report r{loaded, options, moves, goal, findings, out};
    const std::optional<bdd>& reached = setup.reached;
    const Clock::time_point started = Clock::now();
    // Empty in two cases, when the forward search ran out of nodes and when the backward one from
    // the goal did; the message below covers both.
    const std::optional<bdd> alive = reached ? alive_states(model, *reached) : std::nullopt;
    if (!alive) {
        out << "search: the symbolic search ran out of its memory budget (--memory raises "
               "it); the explicit search follows\n";
        return false;
    }
    out << "search: symbolic, over every state: " << states_text(model.count(*reached))
        << " reachable (" << model.present_bits() << "-bit states)\n";
    for (const std::string& reduction : model.reductions()) {
        out << "search: exact reduction: " << escaped(reduction) << "\n";
    }
    // The layers of the shortest paths into each target, found before
    // anything is printed, so that running out of memory prints no verdict.
    const Clock::time_point layered = Clock::now();
    std::size_t layer_count = 0;
    bool out_of_memory = false;
    // Adds to `layer_count` and `out_of_memory` as it goes. The flag is only ever raised, so a
    // later search that succeeds cannot hide an earlier one that failed. The std::move is needed
    // because a member of a local is not moved on return by itself.
    const auto layers_into = [&](const bdd& target) {
        ShortestLayers found = shortest_layers(model, *reached, target, &timing);
        layer_count += found.layers.size();
        out_of_memory = out_of_memory || found.out_of_memory;
        return std::move(found.layers);
    };
    std::vector<bdd> solution_layers;
    if (options.solve && (*reached & model.goal()) != bddfalse) {
        solution_layers = layers_into(*reached & model.goal());
    }
    std::vector<SymbolicDeadRule> entries;
    std::vector<std::vector<bdd>> entry_layers;
    // With the start dead there is nothing to list: print_dead_ends gives its verdict from the
    // sets alone.
    if (options.dead_ends && (*alive & model.start()) != bddfalse) {
        entries = dead_rules(model, *alive, *reached & !*alive);
        for (std::size_t e = 0; e < entries.size() && !out_of_memory; ++e) {
            // The target is the alive states the rule fires in, not the dead ones it enters, since
            // a shortest path to a dead state might get there by another rule.
            entry_layers.push_back(layers_into(entries[e].sources));
        }
    }
    if (out_of_memory) {
        out << "search: the symbolic search ran out of its memory budget (--memory raises "
               "it); the explicit search follows\n";
        return false;
    }
    // Assigned after the last return of false, so a caller that goes on to the explicit search
    // finds `won` as it left it.
    won = model.rules_winning_in(*reached, static_cast<std::size_t>(loaded.game->actions->count));
    if (options.solve) {
        print_solution(r, model, solution_layers, *reached);
    }
    if (options.dead_ends) {
        print_dead_ends(r, model, entry_layers, *reached, *alive, entries);
    }
    // `started` was taken after the model was ready, so the two times do not overlap and can be
    // added: 1.20 s of setup and 0.50 s here make 1.70 s in all.
    timing << "symbolic: the reachable set in " << std::fixed << std::setprecision(2)
           << setup.seconds << " s, " << layer_count << " layers of shortest paths in "
           << since(layered) << " s, " << setup.seconds + since(started) << " s in all; "
           << model.peak_nodes() << " BDD nodes at the peak; peak "
           << peak_resident_bytes() / (1 << 20) << " MB of " << options.memory / (1 << 20)
           << " MB, everything the process held counted\n";
    return true;
}

namespace {

void print_reductions(const SymbolicModel& model, std::ostream& out) {
    for (const std::string& reduction : model.reductions()) {
        out << "count: exact reduction: " << escaped(reduction) << "\n";
    }
}

std::string within_text(std::size_t depth) {
    return "at most " + std::to_string(depth) + (depth == 1 ? " command" : " commands") + " away";
}

// The layers up to the depth bound, breadth-first from the start: the
// whole reachable set is never needed, so a bound reaches where the full
// count cannot. A model's windows widen until no layer steps out of them.
bool print_bounded_count(LoadedTables& loaded, const Options& options, const AnalysisGoal& goal,
                         const std::vector<Move>& moves, std::ostream& out, std::ostream& errors) {
    SymbolicBudget budget{options.memory};
    SymbolicSearchOptions bounded;
    bounded.max_depth = options.max_depth;
    bounded.progress = &errors;
    while (true) {
        // Model and search are built anew in each round, and nothing goes to `out` until the
        // windows hold, so a round that is repeated leaves no layer lines behind.
        const SymbolicModel model(*loaded.game, moves, goal.condition, budget);
        if (!model.unavailable().empty()) {
            errors << "greenhold-check: no count: " << escaped(model.unavailable()) << "\n";
            return false;
        }
        const SymbolicSearch layers = search_symbolic(model, bounded);
        // An escaping state means the windows were too narrow for the counts to be exact. Each
        // retry is 8 times wider, so a window of w becomes 8w, then 64w. A search that ran out of
        // memory is reported instead of repeated.
        if (!layers.out_of_memory && (layers.reached & model.escapes()) != bddfalse) {
            budget.flag_window *= 8;
            continue;
        }
        print_reductions(model, out);
        // A state is in the layer it is first reached in and no other, so the layers' counts add
        // up to the total: layers of 1, 3 and 5 states make 9.
        for (std::size_t d = 0; d < layers.layers.size(); ++d) {
            out << "count: layer " << d << ": " << states_text(model.count(layers.layers[d]))
                << " first reached after " << d << (d == 1 ? " command\n" : " commands\n");
        }
        // The depth named is that of the last whole layer: with layers 0 to 4 listed it is 4.
        // Layer 0 is there from the outset, so the subtraction cannot wrap around.
        if (layers.out_of_memory) {
            // The layers listed are whole; the next one is not known.
            out << "count: " << states_text(model.count(layers.reached)) << " "
                << within_text(layers.layers.size() - 1)
                << "; the search stopped at its memory budget of " << options.memory / (1 << 20)
                << " MB (--memory raises it)\n";
            errors << "greenhold-check: no count within " << options.max_depth
                   << " commands: the search ran out of its memory budget\n";
            return false;
        }
        // `complete` is set only when a further step finds nothing new. A search stopped by the
        // depth bound does not try that step, so the missing words do not mean that more states
        // exist.
        out << "count: " << states_text(model.count(layers.reached)) << " "
            << within_text(static_cast<std::size_t>(options.max_depth))
            << (layers.complete ? ", which is every reachable state\n" : "\n");
        return true;
    }
}

}  // namespace

bool print_count(LoadedTables& loaded, const Options& options, const AnalysisGoal& goal,
                 std::ostream& out, std::ostream& errors) {
    const std::vector<Move> moves = collect_moves(*loaded.game);
    // A negative depth means no bound was given; 0 is a bound, and counts the start alone.
    if (options.max_depth >= 0) {
        return print_bounded_count(loaded, options, goal, moves, out, errors);
    }
    const Clock::time_point started = Clock::now();
    // build_symbolic widens the windows itself, so a reached set it returns has no escaping state
    // and can be counted as it is.
    const SymbolicSetup setup =
        build_symbolic(*loaded.game, moves, goal.condition, {options.memory}, &errors);
    const SymbolicModel& model = *setup.model;
    if (model.unavailable().empty()) {
        errors << "symbolic: the reachable set in " << std::fixed << std::setprecision(2)
               << since(started) << " s; " << setup.peak_nodes << " BDD nodes at the peak; peak "
               << peak_resident_bytes() / (1 << 20) << " MB of " << options.memory / (1 << 20)
               << " MB, everything the process held counted\n";
    }
    if (!model.unavailable().empty()) {
        errors << "greenhold-check: no count: " << escaped(model.unavailable()) << "\n";
        return false;
    }
    // The result is false although a number is printed, so that a caller does not take the lower
    // bound for the exact count.
    if (!setup.reached) {
        // What was found is reachable, and counted exactly; the rest is not
        // known.
        out << "count: at least " << states_text(setup.known) << " reachable ("
            << model.present_bits() << "-bit states); the search stopped at its memory budget of "
            << options.memory / (1 << 20) << " MB (--memory raises it), " << setup.peak_nodes
            << " BDD nodes at the peak\n";
        errors << "greenhold-check: no exact count: the search ran out of its memory budget\n";
        return false;
    }
    print_reductions(model, out);
    out << "count: " << states_text(model.count(*setup.reached)) << " reachable ("
        << model.present_bits() << "-bit states)\n";
    return true;
}

bool write_dead_states(LoadedTables& loaded, const Options& options, const AnalysisGoal& goal,
                       std::ostream& out, std::ostream& errors) {
    const std::unique_ptr<Game> game = quiet_game(table_texts(loaded));
    const DeadStates dead = find_dead_states(*game, goal.condition, options.memory);
    if (!dead.unavailable.empty()) {
        errors << "greenhold-check: the dead states are not written: " << escaped(dead.unavailable)
               << "\n";
        return false;
    }
    // The caller must have checked that the option was given, as dereferencing an empty optional
    // is undefined.
    const std::string& path = *options.dead_states;
    // The value returned is the reason for a failure, so an empty one means the file was written;
    // the summary below is printed only then.
    if (const std::optional<std::string> reason =
            write_file_atomically(path, dead_states_text(*game, dead))) {
        errors << "greenhold-check: cannot write the dead states to " << escaped(path) << ": "
               << escaped(*reason) << "\n";
        return false;
    }
    out << "dead-states: " << with_commas(dead.states.size()) << " of the "
        << count_text(dead.reachable) << " reachable states cannot reach " << escaped(goal.name)
        << "; written to " << escaped(path) << "\n";
    // Each entering rule is given as path and line of its record in the actions table, so that it
    // can be looked up there.
    for (const std::int32_t rule : dead.entering_rules) {
        out << "dead-states: entered by " << loaded.path(kActions) << ":"
            << loaded.record_line(kActions, rule) << " (" << rule_words_text(loaded, rule) << ")\n";
    }
    return true;
}
