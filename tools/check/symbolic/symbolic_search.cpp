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

// One search of every state reachable from a set, room by room. The room
// graph's components are taken one at a time in topological order, each
// to its fixpoint before the next begins, so that a component is entered
// once, from every state that leads into it. Within one, each room's
// states are a set of their own: the room last put on the worklist comes
// off it first and has the groups acting there chained on its set (each
// applied to its own fixpoint, the sweep over them repeated until nothing
// changes); the states they lead to in other rooms join those rooms' sets,
// which go on the worklist when they grow.
//
// Measured on the shipped story (--count): 0.06 s at a peak of 19 MB,
// against 1.5 s with the worklist first in, first out and 6.5-7.5 s at
// 47 MB chaining the groups over a component's states at once, as over all
// states before. On two chained copies of it: 0.4 s, against 40-140 s first
// in, first out, while chaining over a component had found 1.8e14 of the
// 1.8e17 states after 340 s and 1.5 GB.
class RoomReach {
  public:
    RoomReach(const SymbolicModel& model, std::ostream* progress)
        : model_(model),
          progress_(progress),
          moves_(model.room_moves()),
          components_(room_components(moves_)) {}

    SymbolicReach run(const bdd& from) {
        SymbolicReach result;
        pending_ = from;
        for (component_ = 0; component_ < components_.size(); ++component_) {
            if (!search_component()) {
                // The sets lie in different rooms, so their counts add up.
                result.found = found();
                result.peak_nodes = model_.peak_nodes();
                return result;
            }
        }
        result.reached = done_;
        result.found = model_.count(done_);
        result.complete = true;
        result.peak_nodes = model_.peak_nodes();
        return result;
    }

  private:
    // Every reachable state in the component's rooms, joined to done_; the
    // states found in the rooms of later components join pending_. False
    // when the node table ran out (every set holds what it did before the
    // step).
    bool search_component() {
        const RoomComponent& rooms = components_[component_];
        std::vector<bdd> here;
        bdd inside = bddfalse;
        for (const std::uint32_t room : rooms) {
            here.push_back(model_.room_is(room));
            inside |= here.back();
        }
        std::vector<bdd> sets;
        std::vector<std::size_t> worklist;
        std::vector<bool> listed(rooms.size(), false);
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            sets.push_back(pending_ & here[i]);
            if (sets.back() != bddfalse) {
                worklist.push_back(i);
                listed[i] = true;
            }
        }
        const bdd later = pending_ & !inside;
        if (SymbolicModel::out_of_nodes()) {
            return false;  // before any set moved from pending_ into sets_
        }
        sets_ = std::move(sets);
        pending_ = later;
        while (!worklist.empty()) {
            const std::size_t i = worklist.back();
            worklist.pop_back();
            listed[i] = false;
            bdd left = bddfalse;  // the states one step leads out of the room
            if (!saturate_room(rooms[i], here[i], sets_[i], left)) {
                return false;
            }
            for (std::size_t j = 0; j < rooms.size(); ++j) {
                const bdd entered = left & here[j];
                const bdd grown = sets_[j] | entered;
                if (SymbolicModel::out_of_nodes()) {
                    return false;
                }
                if (grown != sets_[j]) {
                    sets_[j] = grown;
                    if (!listed[j]) {
                        worklist.push_back(j);
                        listed[j] = true;
                    }
                }
            }
            const bdd later = pending_ | (left & !inside);
            if (SymbolicModel::out_of_nodes()) {
                return false;
            }
            pending_ = later;
            tell();
        }
        bdd all = done_;
        for (const bdd& set : sets_) {
            all |= set;
        }
        if (SymbolicModel::out_of_nodes()) {
            return false;
        }
        done_ = all;
        sets_.clear();
        return true;
    }

    // Chains the groups acting in the room on its states `set` to their
    // fixpoint there; `left` gathers the states they lead to in other rooms.
    bool saturate_room(std::uint32_t room, const bdd& here, bdd& set, bdd& left) const {
        for (bdd before = bddfalse; before != set;) {
            before = set;
            for (const std::size_t g : moves_[room].groups) {
                for (bdd fresh = set; fresh != bddfalse;) {
                    const bdd next = model_.group_image(fresh, g);
                    const bdd stayed = next & here & !set;
                    const bdd grown = set | stayed;
                    const bdd gone = left | (next & !here);
                    if (SymbolicModel::out_of_nodes()) {
                        return false;
                    }
                    fresh = stayed;
                    set = grown;
                    left = gone;
                }
            }
        }
        return true;
    }

    StateCount found() const {
        StateCount states = model_.count(done_) + model_.count(pending_);
        for (const bdd& set : sets_) {
            states += model_.count(set);
        }
        return states;
    }

    void tell() {
        if (progress_ == nullptr || !pace_.due()) {
            return;
        }
        std::size_t nodes = 0;
        for (const bdd& set : sets_) {
            nodes += static_cast<std::size_t>(bdd_nodecount(set));
        }
        const std::size_t rooms = components_[component_].size();
        *progress_ << "symbolic: rooms " << component_ + 1 << " of " << components_.size() << " ("
                   << rooms << (rooms == 1 ? " room" : " rooms") << "): " << count_text(found())
                   << " states, these rooms' sets " << nodes << " nodes, " << model_.peak_nodes()
                   << " nodes in use\n";
    }

    const SymbolicModel& model_;
    std::ostream* progress_;
    ProgressPace pace_;
    std::vector<SymbolicModel::RoomMoves> moves_;
    std::vector<RoomComponent> components_;
    std::size_t component_ = 0;
    bdd done_ = bddfalse;     // every reachable state in the components before
    std::vector<bdd> sets_;   // the states found in each room of this one
    bdd pending_ = bddfalse;  // those found in the components after
};

}  // namespace

std::vector<std::vector<std::uint32_t>> room_components(const SymbolicModel& model) {
    return room_components(model.room_moves());
}

SymbolicReach reach_states(const SymbolicModel& model, const bdd& from, std::ostream* progress) {
    return RoomReach(model, progress).run(from);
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

namespace {

// Breadth-first layers backwards from the target within the reached set,
// up to the first one holding the start; empty when none does. Layer j
// holds the states j commands short of the target and no fewer.
ShortestLayers layers_back(const SymbolicModel& model, const bdd& reached, const bdd& target,
                           std::ostream* progress) {
    ShortestLayers back;
    ProgressPace pace;
    back.layers.push_back(target & reached);
    bdd seen = back.layers.back();
    while ((back.layers.back() & model.start()) == bddfalse) {
        const bdd next = model.preimage(back.layers.back()) & reached & !seen;
        seen |= next;
        if (SymbolicModel::out_of_nodes()) {
            back.out_of_memory = true;
            return back;
        }
        if (next == bddfalse) {
            back.layers.clear();
            return back;
        }
        back.layers.push_back(next);
        if (progress != nullptr && pace.due()) {
            *progress << "symbolic: shortest path: " << back.layers.size() - 1
                      << " layers back from the target, " << count_text(model.count(seen))
                      << " states, the last " << bdd_nodecount(next) << " nodes, "
                      << model.peak_nodes() << " nodes in use\n";
        }
    }
    return back;
}

}  // namespace

// A state s lies k commands from the start and j short of the target, with
// k + j = D, the distance from the start to the target, exactly when it is
// on a shortest path. Forwards from the start, layer k + 1 is the image of
// layer k within the states D - k - 1 short of the target: such a state is
// at most k + 1 commands from the start, and no fewer, as no path is
// shorter than D; and the state before it on a shortest path from the start
// is k commands from it and D - k short of the target, so in layer k. The
// same argument shows that the states of breadth-first layer k leading into
// a state of layer k + 1 are those of this layer k, so shortest_path, which
// picks from them, picks the same path on either.
ShortestLayers shortest_layers(const SymbolicModel& model, const bdd& reached, const bdd& target,
                               std::ostream* progress) {
    ShortestLayers back = layers_back(model, reached, target, progress);
    if (back.out_of_memory || back.layers.empty()) {
        return back;
    }
    ShortestLayers path;
    path.layers.push_back(model.start());
    back.layers.pop_back();
    while (!back.layers.empty()) {
        const bdd next = model.image(path.layers.back()) & back.layers.back();
        back.layers.pop_back();
        if (SymbolicModel::out_of_nodes()) {
            path.out_of_memory = true;
            return path;
        }
        path.layers.push_back(next);
    }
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
