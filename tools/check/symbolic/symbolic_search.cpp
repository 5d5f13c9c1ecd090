// Image and preimage iteration over the model's partitioned relation.
#include "symbolic/symbolic_search.hpp"

#include <algorithm>
#include <chrono>

#include "search/progress_pace.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Tells how the search grows, at most every few seconds.
class Progress {
  public:
    Progress(std::ostream* out, double seconds) : out_(out), pace_(seconds) {}
    void tell(std::size_t layer, const SymbolicModel& model, const bdd& reached) {
        if (out_ == nullptr || !pace_.due()) {
            return;
        }
        *out_ << "symbolic: layer " << layer << ", " << count_text(model.count(reached))
              << " states, the reached set " << bdd_nodecount(reached) << " nodes, "
              << model.peak_nodes() << " nodes in use\n";
    }

  private:
    std::ostream* out_;
    ProgressPace pace_;
};

}  // namespace

SymbolicSearch search_symbolic(const SymbolicModel& model, const SymbolicSearchOptions& options) {
    const Clock::time_point started = Clock::now();
    Progress progress(options.progress, options.progress_seconds);
    SymbolicSearch result;
    result.target_depths.assign(options.targets.size(), -1);
    result.layers.push_back(model.start());
    result.reached = model.start();
    bdd frontier = model.start();
    bdd before = bddfalse;  // the states of the layers before the last
    while (true) {
        const auto depth = static_cast<std::int32_t>(result.layers.size()) - 1;
        if (result.goal_depth < 0 && (frontier & model.goal()) != bddfalse) {
            result.goal_depth = depth;
        }
        bool all_met = !options.targets.empty();
        for (std::size_t t = 0; t < options.targets.size(); ++t) {
            if (result.target_depths[t] < 0 && (frontier & options.targets[t]) != bddfalse) {
                result.target_depths[t] = depth;
            }
            all_met = all_met && result.target_depths[t] >= 0;
        }
        if (all_met || (options.max_depth >= 0 && depth >= options.max_depth)) {
            break;
        }
        // Any set between the layer and all states reached so far has the
        // same new states; the smallest BDD of the two tried is imaged.
        const bdd simpler = bdd_simplify(frontier, !before);
        const bdd from = bdd_nodecount(simpler) < bdd_nodecount(frontier) ? simpler : frontier;
        const bdd next = model.image(from) & !result.reached;
        if (SymbolicModel::out_of_nodes()) {
            result.out_of_memory = true;
            break;
        }
        if (next == bddfalse) {
            result.complete = true;
            break;
        }
        before = result.reached;
        result.reached |= next;
        result.layers.push_back(next);
        frontier = next;
        result.peak_nodes = std::max(result.peak_nodes, model.peak_nodes());
        progress.tell(result.layers.size() - 1, model, result.reached);
    }
    result.peak_nodes = std::max(result.peak_nodes, model.peak_nodes());
    result.seconds = since(started);
    return result;
}

SymbolicReach reach_states(const SymbolicModel& model, const bdd& from, std::ostream* progress) {
    ProgressPace pace;
    SymbolicReach result;
    result.reached = from;
    std::size_t sweep = 0;
    for (bdd before = bddfalse; before != result.reached; ++sweep) {
        before = result.reached;
        std::size_t applied = 0;
        for (const std::size_t g : model.chaining_order()) {
            for (bdd fresh = result.reached; fresh != bddfalse;) {
                fresh = model.group_image(fresh, g) & !result.reached;
                if (SymbolicModel::out_of_nodes()) {
                    result.peak_nodes = model.peak_nodes();
                    return result;
                }
                result.reached |= fresh;
            }
            ++applied;
            if (progress != nullptr && pace.due()) {
                *progress << "symbolic: sweep " << sweep + 1 << ", group " << applied << " of "
                          << model.groups() << ": " << count_text(model.count(result.reached))
                          << " states, the reached set " << bdd_nodecount(result.reached)
                          << " nodes, " << model.peak_nodes() << " nodes in use\n";
            }
        }
    }
    result.complete = true;
    result.peak_nodes = model.peak_nodes();
    return result;
}

std::optional<bdd> reachable_states(const SymbolicModel& model, const bdd& from) {
    SymbolicReach reach = reach_states(model, from, nullptr);
    return reach.complete ? std::optional<bdd>(reach.reached) : std::nullopt;
}

std::optional<bdd> reachable_states(const SymbolicModel& model) {
    return reachable_states(model, model.start());
}

SymbolicSetup build_symbolic(Game& game, const std::vector<Move>& moves, const GoalCondition& goal,
                             SymbolicBudget budget, std::ostream* progress, bool like_play) {
    const Clock::time_point started = Clock::now();
    SymbolicSetup setup;
    while (true) {
        setup.reached.reset();
        setup.known = bddfalse;
        setup.model.reset();
        setup.model = std::make_unique<SymbolicModel>(game, moves, goal, budget);
        setup.seconds = since(started);
        if (!setup.model->unavailable().empty() || (like_play && setup.model->goal_keeps_flags())) {
            return setup;
        }
        SymbolicReach reach = reach_states(*setup.model, setup.model->start(), progress);
        setup.peak_nodes = reach.peak_nodes;
        setup.seconds = since(started);
        if (!reach.complete) {
            // Within the windows, every state found is reachable.
            setup.known = reach.reached;
            return setup;
        }
        setup.reached = reach.reached;
        if ((reach.reached & setup.model->escapes()) == bddfalse) {
            return setup;
        }
        budget.flag_window *= 8;
    }
}

std::optional<bdd> alive_states(const SymbolicModel& model, const bdd& reached) {
    bdd alive = reached & model.goal();
    for (bdd before = bddfalse; before != alive;) {
        before = alive;
        for (const std::size_t g : model.chaining_order()) {
            for (bdd fresh = alive; fresh != bddfalse;) {
                fresh = model.group_preimage(fresh, g) & reached & !alive;
                alive |= fresh;
            }
        }
        if (SymbolicModel::out_of_nodes()) {
            return std::nullopt;
        }
    }
    return alive;
}

std::optional<SymbolicPath> shortest_path(const SymbolicModel& model,
                                          const std::vector<bdd>& layers, const bdd& target) {
    std::size_t depth = 0;
    while (depth < layers.size() && (layers[depth] & target) == bddfalse) {
        ++depth;
    }
    if (depth == layers.size()) {
        return std::nullopt;
    }
    SymbolicPath path;
    path.end = model.pick(layers[depth] & target);
    std::vector<std::uint32_t> at = path.end;
    for (std::size_t k = depth; k-- > 0;) {
        const bdd here = model.state(at);
        bool stepped = false;
        for (const SymbolicRule& rule : model.rules()) {
            const bdd from = model.preimage(here, rule) & layers[k];
            if (from != bddfalse) {
                path.steps.push_back({rule.move, rule.rule});
                at = model.pick(from);
                stepped = true;
                break;
            }
        }
        if (!stepped) {
            return std::nullopt;  // the layers were not made by this model
        }
    }
    std::reverse(path.steps.begin(), path.steps.end());
    return path;
}

std::vector<SymbolicDeadRule> dead_rules(const SymbolicModel& model, const bdd& alive,
                                         const bdd& dead) {
    std::vector<SymbolicDeadRule> rules;
    for (const SymbolicRule& rule : model.rules()) {
        const bdd entered = model.image(alive, rule) & dead;
        if (entered == bddfalse) {
            continue;
        }
        const auto at = std::find_if(rules.begin(), rules.end(), [&](const SymbolicDeadRule& r) {
            return r.rule == rule.rule;
        });
        const bdd sources = alive & model.preimage(dead, rule);
        if (at == rules.end()) {
            rules.push_back({rule.rule, model.count(entered), sources});
            continue;
        }
        // The same rule answering another move: its states count once.
        bdd before = bddfalse;
        for (const SymbolicRule& other : model.rules()) {
            if (other.rule == rule.rule) {
                before |= model.image(alive, other) & dead;
            }
        }
        at->states = model.count(before);
        at->sources |= sources;
    }
    std::sort(rules.begin(), rules.end(),
              [](const SymbolicDeadRule& a, const SymbolicDeadRule& b) { return a.rule < b.rule; });
    return rules;
}

std::optional<SymbolicPath> path_into_dead(const SymbolicModel& model,
                                           const std::vector<bdd>& layers,
                                           const SymbolicDeadRule& entry, const bdd& dead) {
    std::optional<SymbolicPath> path = shortest_path(model, layers, entry.sources);
    if (!path) {
        return std::nullopt;
    }
    const bdd from = model.state(path->end);
    for (const SymbolicRule& rule : model.rules()) {
        if (rule.rule != entry.rule) {
            continue;
        }
        if (const bdd into = model.image(from, rule) & dead; into != bddfalse) {
            path->steps.push_back({rule.move, rule.rule});
            path->end = model.pick(into);
            return path;
        }
    }
    return std::nullopt;
}

std::string count_text(const StateCount& count) {
    const std::string digits = count.digits();
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) {
            text.push_back(',');
        }
        text.push_back(digits[i]);
    }
    return text;
}
