// Image and preimage iteration over the model's partitioned relation.
#include "symbolic_search.hpp"

#include <algorithm>
#include <chrono>

#include "progress_pace.hpp"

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
        // The stream is tested first, so a silent search never asks the pace. Counting states and
        // nodes walks the whole BDD, hence the early return whenever no line is due.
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

// Each turn expands only the newest layer. The loop ends at the goal, at the depth limit, when
// memory runs out, or when a layer adds nothing; only the last of these sets `complete`.
SymbolicSearch search_symbolic(const SymbolicModel& model, const SymbolicSearchOptions& options) {
    const Clock::time_point started = Clock::now();
    Progress progress(options.progress, options.progress_seconds);
    SymbolicSearch result;
    result.layers.push_back(model.start());
    result.reached = model.start();
    bdd frontier = model.start();
    while (true) {
        // The frontier is the last layer pushed, so its depth is the number of layers less one: a
        // goal among the start states gives 0. Once set, the depth is kept, which makes it the
        // smallest.
        if (result.goal_depth < 0 && (frontier & model.goal()) != bddfalse) {
            result.goal_depth = static_cast<std::int32_t>(result.layers.size()) - 1;
        }
        if (options.stop_at_goal && result.goal_depth >= 0) {
            break;
        }
        // The number of layers equals the depth the next image would have. With max_depth 2,
        // layers 0, 1 and 2 are kept, and the size 3 then stops the search.
        if (options.max_depth >= 0 &&
            static_cast<std::int32_t>(result.layers.size()) > options.max_depth) {
            break;
        }
        // Taking out what is already reached keeps the layers disjoint, so a state lies only in
        // the layer of its least depth. shortest_path relies on this, and it is also what lets the
        // loop end.
        const bdd next = model.image(frontier) & !result.reached;
        // Must come before the test for an empty set: a void result could pass for an empty layer
        // and mark the search complete.
        if (SymbolicModel::out_of_nodes()) {
            result.out_of_memory = true;
            break;
        }
        if (next == bddfalse) {
            result.complete = true;
            break;
        }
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

std::optional<bdd> reachable_states(const SymbolicModel& model) {
    bdd reached = model.start();
    // Another sweep is needed whenever one added states, because a later group may reach states
    // from which an earlier group leads on.
    for (bdd before = bddfalse; before != reached;) {
        before = reached;
        for (std::size_t g = 0; g < model.groups(); ++g) {
            // Each group starts from the whole reached set, then goes on only from the states it
            // has just added, as the images of the others under this group are already in.
            for (bdd fresh = reached; fresh != bddfalse;) {
                fresh = model.group_image(fresh, g) & !reached;
                reached |= fresh;
            }
        }
        if (SymbolicModel::out_of_nodes()) {
            return std::nullopt;
        }
    }
    return reached;
}

// Grows backwards from the reached goal states. When no goal state is reached, `alive` equals the
// initial `before`, the loop is skipped and the empty set is returned.
std::optional<bdd> alive_states(const SymbolicModel& model, const bdd& reached) {
    bdd alive = reached & model.goal();
    for (bdd before = bddfalse; before != alive;) {
        before = alive;
        for (std::size_t g = 0; g < model.groups(); ++g) {
            for (bdd fresh = alive; fresh != bddfalse;) {
                // A preimage may hold states that play never gets to; the cut with `reached` keeps
                // them out, so they cannot extend the chain either.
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

// Finds the first layer that meets the target, then walks back one layer per step, choosing any
// rule whose preimage of the current state meets the layer before. The layers must be those of
// search_symbolic on the same model, from the start on.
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
    // Counts down without going below zero in an unsigned type: depth 3 visits layers 2, 1 and 0,
    // while depth 0 visits none and leaves the path without steps.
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

// One rule of the action table can stand in the model several times, once for each move it wins,
// so the work is done per table index and the entries come out in table order.
std::vector<SymbolicDeadEntry> dead_entries(const SymbolicModel& model,
                                            const std::vector<bdd>& layers, const bdd& alive,
                                            const bdd& dead) {
    std::vector<std::int32_t> rules;
    for (const SymbolicRule& rule : model.rules()) {
        rules.push_back(rule.rule);
    }
    std::sort(rules.begin(), rules.end());
    rules.erase(std::unique(rules.begin(), rules.end()), rules.end());
    std::vector<SymbolicDeadEntry> entries;
    for (const std::int32_t r : rules) {
        bdd entered = bddfalse;
        for (const SymbolicRule& rule : model.rules()) {
            if (rule.rule == r) {
                // A union rather than a sum of counts, so a dead state entered through two moves
                // counts once.
                entered |= model.image(alive, rule) & dead;
            }
        }
        if (entered == bddfalse) {
            continue;
        }
        // The first layer with a state this rule leads from into a dead one.
        for (std::size_t k = 0; k < layers.size(); ++k) {
            const SymbolicRule* by = nullptr;
            bdd from = bddfalse;
            for (const SymbolicRule& rule : model.rules()) {
                if (rule.rule == r) {
                    from = layers[k] & alive & model.preimage(dead, rule);
                    if (from != bddfalse) {
                        by = &rule;
                        break;
                    }
                }
            }
            if (by == nullptr) {
                continue;
            }
            std::optional<SymbolicPath> path =
                shortest_path(model, layers, model.state(model.pick(from)));
            if (!path) {
                break;
            }
            // `from` was cut with this rule's preimage of the dead states and the path ends in a
            // state picked from it, so `into` is not empty, as pick requires.
            const bdd into = model.image(model.state(path->end), *by) & dead;
            path->steps.push_back({by->move, by->rule});
            path->end = model.pick(into);
            entries.push_back({r, model.count(entered), std::move(*path)});
            break;
        }
    }
    return entries;
}

std::vector<std::int32_t> entering_rules(const SymbolicModel& model, const bdd& alive,
                                         const bdd& dead) {
    std::vector<std::int32_t> rules;
    for (const SymbolicRule& rule : model.rules()) {
        // Comparing with the last index noted spares the image for further moves of the same rule
        // when they are neighbours. Repeats that lie apart are removed after the sort.
        if ((rules.empty() || rules.back() != rule.rule) &&
            (model.image(alive, rule) & dead) != bddfalse) {
            rules.push_back(rule.rule);
        }
    }
    std::sort(rules.begin(), rules.end());
    rules.erase(std::unique(rules.begin(), rules.end()), rules.end());
    return rules;
}

std::string count_text(StateCount count) {
    std::string digits;
    // Digits are gathered lowest first, and the body runs at least once so that zero gives "0".
    // For 1234567 the digits are "7654321", the loop below makes "765,432,1", and the reversal
    // gives "1,234,567".
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(count % 10)));
        count /= 10;
    } while (count != 0);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && i % 3 == 0) {
            text.push_back(',');
        }
        text.push_back(digits[i]);
    }
    std::reverse(text.begin(), text.end());
    return text;
}
