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

namespace {

using RoomComponent = std::vector<std::uint32_t>;

// The strongly connected components of the room graph, sources first: no
// step of play leads from a component into an earlier one.
std::vector<RoomComponent> room_components(const std::vector<SymbolicModel::RoomMoves>& moves) {
    // Tarjan's algorithm, without recursion; it finds sinks first.
    constexpr std::size_t kUnseen = SIZE_MAX;
    const std::size_t rooms = moves.size();
    std::vector<std::size_t> index(rooms, kUnseen);
    std::vector<std::size_t> low(rooms, 0);
    std::vector<bool> on_stack(rooms, false);
    std::vector<std::uint32_t> stack;
    std::vector<RoomComponent> components;
    std::size_t next_index = 0;
    struct Frame {
        std::uint32_t room;
        std::size_t edge;
    };
    for (std::uint32_t root = 0; root < rooms; ++root) {
        if (index[root] != kUnseen) {
            continue;
        }
        std::vector<Frame> frames{{root, 0}};
        index[root] = low[root] = next_index++;
        stack.push_back(root);
        on_stack[root] = true;
        while (!frames.empty()) {
            Frame& frame = frames.back();
            const std::uint32_t room = frame.room;
            if (frame.edge < moves[room].leads_to.size()) {
                const std::uint32_t to = moves[room].leads_to[frame.edge++];
                if (index[to] == kUnseen) {
                    index[to] = low[to] = next_index++;
                    stack.push_back(to);
                    on_stack[to] = true;
                    frames.push_back({to, 0});
                } else if (on_stack[to]) {
                    low[room] = std::min(low[room], index[to]);
                }
                continue;
            }
            frames.pop_back();
            if (!frames.empty()) {
                low[frames.back().room] = std::min(low[frames.back().room], low[room]);
            }
            if (low[room] == index[room]) {
                RoomComponent component;
                std::uint32_t member = 0;
                do {
                    member = stack.back();
                    stack.pop_back();
                    on_stack[member] = false;
                    component.push_back(member);
                } while (member != room);
                std::sort(component.begin(), component.end());
                components.push_back(std::move(component));
            }
        }
    }
    std::reverse(components.begin(), components.end());
    return components;
}

// The groups that act in some room of the component, in chaining order.
std::vector<std::size_t> acting_groups(const SymbolicModel& model,
                                       const std::vector<SymbolicModel::RoomMoves>& moves,
                                       const RoomComponent& component) {
    std::vector<bool> acts(model.groups(), false);
    for (const std::uint32_t room : component) {
        for (const std::size_t g : moves[room].groups) {
            acts[g] = true;
        }
    }
    std::vector<std::size_t> groups;
    for (const std::size_t g : model.chaining_order()) {
        if (acts[g]) {
            groups.push_back(g);
        }
    }
    return groups;
}

// One search of every state reachable from the start set: the room graph's
// components one at a time in topological order, each to its fixpoint
// before the next begins, so that a component is entered once, from every
// state that leads into it. Within one the groups are chained: each applied
// to its own fixpoint, the sweep over them repeated until nothing changes.
class ComponentReach {
  public:
    ComponentReach(const SymbolicModel& model, std::ostream* progress)
        : model_(model),
          progress_(progress),
          moves_(model.room_moves()),
          components_(room_components(moves_)) {}

    SymbolicReach run(const bdd& from) {
        SymbolicReach result;
        pending_ = from;
        for (std::size_t c = 0; c < components_.size(); ++c) {
            bdd inside = bddfalse;
            for (const std::uint32_t room : components_[c]) {
                inside |= model_.room_is(room);
            }
            component_ = c;
            current_ = pending_ & inside;
            pending_ &= !inside;
            if (current_ != bddfalse && !saturate(inside)) {
                // The three sets lie in different rooms, so their counts add up.
                result.found =
                    model_.count(done_) + model_.count(current_) + model_.count(pending_);
                result.peak_nodes = model_.peak_nodes();
                return result;
            }
            done_ |= current_;
            current_ = bddfalse;
        }
        result.reached = done_;
        result.found = model_.count(done_);
        result.complete = true;
        result.peak_nodes = model_.peak_nodes();
        return result;
    }

  private:
    // Chains the component's groups from current_ until nothing new is
    // reached within it; states reached outside it join pending_. False
    // when the node table ran out (the sets are those before the step).
    bool saturate(const bdd& inside) {
        const std::vector<std::size_t> groups =
            acting_groups(model_, moves_, components_[component_]);
        std::size_t sweep = 0;
        for (bdd before = bddfalse; before != current_; ++sweep) {
            before = current_;
            for (std::size_t applied = 0; applied < groups.size(); ++applied) {
                for (bdd fresh = current_; fresh != bddfalse;) {
                    const bdd next = model_.group_image(fresh, groups[applied]);
                    const bdd within = next & inside;
                    const bdd beyond = pending_ | (next & !inside);
                    fresh = within & !current_;
                    const bdd grown = current_ | fresh;
                    if (SymbolicModel::out_of_nodes()) {
                        return false;
                    }
                    pending_ = beyond;
                    current_ = grown;
                }
                tell(sweep, applied, groups.size());
            }
        }
        return true;
    }

    void tell(std::size_t sweep, std::size_t applied, std::size_t groups) {
        if (progress_ == nullptr || !pace_.due()) {
            return;
        }
        *progress_ << "symbolic: rooms " << component_ + 1 << " of " << components_.size() << " ("
                   << components_[component_].size() << " room"
                   << (components_[component_].size() == 1 ? "" : "s") << "), sweep " << sweep + 1
                   << ", group " << applied + 1 << " of " << groups << ": "
                   << count_text(model_.count(done_) + model_.count(current_) +
                                 model_.count(pending_))
                   << " states, these rooms' set " << bdd_nodecount(current_) << " nodes, "
                   << model_.peak_nodes() << " nodes in use\n";
    }

    const SymbolicModel& model_;
    std::ostream* progress_;
    ProgressPace pace_;
    std::vector<SymbolicModel::RoomMoves> moves_;
    std::vector<RoomComponent> components_;
    std::size_t component_ = 0;
    bdd done_ = bddfalse;     // every reachable state in the components before
    bdd current_ = bddfalse;  // the states found in this one
    bdd pending_ = bddfalse;  // those found in the components after
};

}  // namespace

SymbolicReach reach_states(const SymbolicModel& model, const bdd& from, std::ostream* progress) {
    return ComponentReach(model, progress).run(from);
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
        setup.known = 0;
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
            setup.known = reach.found;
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
