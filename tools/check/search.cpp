// The breadth-first search, its drop reduction, and the settling of states
// that cannot reach the goal by following their pruned drops after all.
#include "search.hpp"

#include <algorithm>
#include <chrono>
#include <deque>

#include "state.hpp"
#include "table_language.hpp"
#include "winner_cache.hpp"

namespace {

// A drop that follow left out: the state it was played in and the move's index. It waits in
// pruned_ until that state proves unable to reach the goal, and is then followed.
struct PrunedDrop {
    std::uint32_t from;
    std::uint32_t move;
};

bool drop_only(const Action& action) {
    // std::all_of is true of an empty list, so without this test a rule with no effects would
    // count as a drop.
    return !action.effects.empty() &&
           std::all_of(action.effects.begin(), action.effects.end(),
                       [](const Effect& e) { return e.type == EFFECT_DROP; });
}

// Whether the rule can change a state the search keeps while the player is
// in `room`: it changes the state, does not end the game, and no IN
// predicate of it names another room.
bool can_act_in(const Action& action, const Room& room) {
    if (!changes_state(action) || ends_game(action)) {
        return false;
    }
    // Rooms are compared by name. A rule with an invalid predicate is treated as unable to act in
    // any room.
    return std::none_of(action.predicates.begin(), action.predicates.end(),
                        [&](const Predicate& p) {
                            return p.type == PREDICATE_INVALID ||
                                   (p.type == PREDICATE_IN && p.argument != room.name);
                        });
}

// Uses the one game as a scratch board: each step restores a stored state into it, plays a move
// and captures the key that results. The moves are held by reference and must outlive the
// searcher.
class Searcher {
  public:
    Searcher(Game& game, const std::vector<Move>& moves, const SearchOptions& options)
        : game_(game),
          moves_(moves),
          options_(options),
          result_(key_size(game)),
          winners_(game, moves),
          from_key_(key_size(game)),
          next_key_(key_size(game)),
          back_key_(key_size(game)) {
        index_moves();
    }

    SearchResult run();

  private:
    void index_moves();
    void note_take_move(const Effect& effect, std::uint32_t move);
    void add_start();
    void run_queue();
    void expand(std::uint32_t id);
    void follow(std::uint32_t from, std::uint32_t move, bool may_prune);
    const Action* play(std::uint32_t move);
    bool reversible(const Action& winner);
    bool settle_dead_states();
    // Asked after every followed move, so a search stops in the middle of a state's moves once the
    // budget or the wanted goal is reached.
    bool done() const {
        return result_.budget_hit || (options_.stop_at_goal && result_.first_goal >= 0);
    }

    Game& game_;
    const std::vector<Move>& moves_;
    SearchOptions options_;
    SearchResult result_;
    WinnerCache winners_;
    std::vector<std::vector<std::uint32_t>> active_moves_;  // per room
    std::vector<std::vector<std::uint32_t>> take_moves_;    // per item
    std::vector<PrunedDrop> pruned_;
    // State ids are given out in order of discovery, so the store itself serves as the queue. This
    // position is never reset, which lets a later run_queue pick up just the states that settling
    // added.
    std::uint32_t next_to_expand_ = 0;
    // Buffers for the state a move starts from, the state it leads to, and the state after trying
    // to take a drop back. Being shared, they hold only for the current step.
    std::vector<std::int32_t> from_key_, next_key_, back_key_;
};

// Per room, the moves that can change the state there; per item, the moves
// that can take it.
void Searcher::index_moves() {
    const Game& game = game_;
    active_moves_.resize(static_cast<std::size_t>(game.rooms->count));
    take_moves_.resize(static_cast<std::size_t>(game.items->count));
    for (std::uint32_t m = 0; m < moves_.size(); ++m) {
        for (std::size_t r = 0; r < active_moves_.size(); ++r) {
            const Room& room = game.rooms->entries[r];
            if (std::any_of(moves_[m].rules.begin(), moves_[m].rules.end(), [&](std::int32_t i) {
                    return can_act_in(game.actions->entries[static_cast<std::size_t>(i)], room);
                })) {
                // Moves are added in rising order, so expand tries them in table order.
                active_moves_[r].push_back(m);
            }
        }
        for (std::int32_t i : moves_[m].rules) {
            // Predicates are ignored here, so the list may hold moves that fail in a given state;
            // reversible finds that out by playing them.
            for (const Effect& e : game.actions->entries[static_cast<std::size_t>(i)].effects) {
                note_take_move(e, m);
            }
        }
    }
}

void Searcher::note_take_move(const Effect& effect, std::uint32_t move) {
    const Item* item =
        effect.type == EFFECT_TAKE ? find_item(*game_.items, effect.argument) : nullptr;
    if (item == nullptr) {
        return;
    }
    auto& list = take_moves_[static_cast<std::size_t>(item - game_.items->entries.data())];
    // Moves arrive in rising order, so a repeat can only be the last entry: if two rules of move 7
    // take the same item, 7 is listed once.
    if (list.empty() || list.back() != move) {
        list.push_back(move);
    }
}

void Searcher::add_start() {
    capture_key(game_, next_key_.data());
    result_.states.insert(next_key_.data());
    // State 0 is its own parent, which is where path_to stops. The parent, move, depth and goal
    // lists grow together with the store, one entry per state id.
    result_.parent.push_back(0);
    result_.parent_move.push_back(0);
    result_.depth.push_back(0);
    const bool goal = key_room(next_key_.data()) == options_.goal_room;
    result_.goal.push_back(goal);
    if (goal) {
        result_.first_goal = 0;
    }
}

void Searcher::run_queue() {
    while (!done() && next_to_expand_ < result_.states.size()) {
        const std::uint32_t id = next_to_expand_++;
        // Goal states are stored but not expanded, so no edge leaves them.
        if (!result_.goal[id]) {
            expand(id);
        }
    }
}

void Searcher::expand(std::uint32_t id) {
    const std::int32_t* key = result_.states.key(id);
    // The key is copied because follow inserts into the store while this state's moves are still
    // being played.
    std::copy(key, key + from_key_.size(), from_key_.begin());
    const auto room = static_cast<std::size_t>(key_room(from_key_.data()));
    for (const std::uint32_t move : active_moves_[room]) {
        follow(id, move, !options_.follow_all_drops);
        if (done()) {
            return;
        }
    }
}

// Plays a move as play_move does, with the winner from the cache; a winner
// that cannot lead to a kept state is not carried out.
const Action* Searcher::play(std::uint32_t move) {
    // An earlier play may have left the flag set, and callers read it after this one.
    game_.quit = false;
    const Action* winner = winners_.winner(game_, move);
    if (winner == nullptr || !changes_state(*winner) || ends_game(*winner)) {
        return nullptr;
    }
    carry_out_action(game_, *winner);
    return winner;
}

// Plays `move` from state `from` and records where it leads.
void Searcher::follow(std::uint32_t from, std::uint32_t move, bool may_prune) {
    // The previous move, or the trial takes in reversible, left the game in another state.
    restore_key(game_, from_key_.data());
    const Action* winner = play(move);
    if (winner == nullptr || game_.quit) {
        return;
    }
    capture_key(game_, next_key_.data());
    if (next_key_ == from_key_) {
        return;
    }
    // Looking the state up first means a drop into a known state still gets its edge, and the
    // costlier trial in reversible runs only for new states.
    std::optional<std::uint32_t> known = result_.states.find(next_key_.data());
    if (!known && may_prune && drop_only(*winner) && reversible(*winner)) {
        pruned_.push_back({from, move});
        return;
    }
    const auto [to, added] = result_.states.insert(next_key_.data());
    // The edge is kept even when the target is already known, because can_reach_goal needs every
    // way into a state, not just the first.
    result_.edges.push_back({from, to, move, action_index(game_, winner)});
    if (!added) {
        return;
    }
    result_.parent.push_back(from);
    result_.parent_move.push_back(move);
    result_.depth.push_back(result_.depth[from] + 1);
    const bool goal = key_room(next_key_.data()) == options_.goal_room;
    result_.goal.push_back(goal);
    if (goal && result_.first_goal < 0) {
        result_.first_goal = to;
    }
    if (result_.states.size() >= options_.budget) {
        result_.budget_hit = true;
    }
}

// Whether one move from the state after the drop (held in next_key_) leads
// back to the state before it (from_key_); only moves that can take a
// dropped item are tried.
bool Searcher::reversible(const Action& winner) {
    // The state after the drop. Each trial take starts from it, and next_key_ must hold it again
    // on return because follow may insert it.
    const std::vector<std::int32_t> dropped = next_key_;
    for (const Effect& effect : winner.effects) {
        const Item* item = find_item(*game_.items, effect.argument);
        if (item == nullptr) {
            continue;
        }
        const auto index = static_cast<std::size_t>(item - game_.items->entries.data());
        for (const std::uint32_t m : take_moves_[index]) {
            restore_key(game_, dropped.data());
            if (play(m) != nullptr && !game_.quit) {
                capture_key(game_, back_key_.data());
                // The whole key must match. If a rule drops two items and each take picks up one,
                // neither trial matches and the drop is followed at once.
                if (back_key_ == from_key_) {
                    next_key_ = dropped;
                    return true;
                }
            }
        }
    }
    next_key_ = dropped;
    return false;
}

// Follows the pruned drops of every state that cannot reach the goal along
// the edges found so far; returns whether there were any.
bool Searcher::settle_dead_states() {
    // Edges are only ever added, so a state found alive here stays alive in later rounds; the dead
    // ones are judged anew each time.
    const std::vector<bool> alive = can_reach_goal(result_);
    std::vector<PrunedDrop> kept;
    std::vector<PrunedDrop> now;
    for (const PrunedDrop& drop : pruned_) {
        (alive[drop.from] ? kept : now).push_back(drop);
    }
    pruned_ = std::move(kept);
    for (const PrunedDrop& drop : now) {
        const std::int32_t* key = result_.states.key(drop.from);
        std::copy(key, key + from_key_.size(), from_key_.begin());
        // Pruning is off for this move only. States it adds are expanded by the next run_queue
        // with pruning on, and may leave new drops for another round.
        follow(drop.from, drop.move, false);
        ++result_.followed_later;
        if (done()) {
            break;
        }
    }
    // False means no dead state has a pruned drop left, which ends the loop in run. Each drop is
    // taken off the list before it is followed, so rounds cannot repeat it.
    return !now.empty();
}

SearchResult Searcher::run() {
    const auto started = std::chrono::steady_clock::now();
    const Snapshot start = capture_snapshot(game_);
    // Room entry only logs; marking every room visited spares describing.
    for (std::int32_t i = 0; i < game_.rooms->count; ++i) {
        game_.rooms->entries[static_cast<std::size_t>(i)].visited = true;
    }
    add_start();
    run_queue();
    // Must be read before settling starts: states added from then on are found out of
    // breadth-first order, so their depth need not be the least.
    result_.first_goal_shortest = result_.first_goal >= 0;
    while (!done() && settle_dead_states()) {
        run_queue();
    }
    result_.pruned_drops = pruned_.size();
    restore_snapshot(game_, start);
    result_.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Moves the result out of the member, so a searcher serves for one run.
    return std::move(result_);
}

}  // namespace

SearchResult search(Game& game, const std::vector<Move>& moves, const SearchOptions& options) {
    return Searcher(game, moves, options).run();
}

std::vector<std::string> path_to(const SearchResult& result, const std::vector<Move>& moves,
                                 std::uint32_t state) {
    std::vector<std::string> commands;
    // Walks from the state back to the start, then reverses. With parents 5 to 2 to 0 it gives the
    // move into 2, then the move into 5; the start itself gives an empty list.
    for (std::uint32_t id = state; id != 0; id = result.parent[id]) {
        commands.push_back(moves[result.parent_move[id]].command);
    }
    std::reverse(commands.begin(), commands.end());
    return commands;
}

std::vector<bool> can_reach_goal(const SearchResult& result) {
    const std::size_t count = result.states.size();
    // The edges turned round, so the search can run backwards from all goal states at once.
    std::vector<std::vector<std::uint32_t>> into(count);
    for (const Edge& edge : result.edges) {
        into[edge.to].push_back(edge.from);
    }
    std::vector<bool> alive(count, false);
    std::deque<std::uint32_t> queue;
    for (std::uint32_t id = 0; id < count; ++id) {
        if (result.goal[id]) {
            alive[id] = true;
            queue.push_back(id);
        }
    }
    while (!queue.empty()) {
        const std::uint32_t id = queue.front();
        queue.pop_front();
        for (const std::uint32_t from : into[id]) {
            // Marking a state before queuing it lets each enter once, so cycles such as a take and
            // its drop come to an end.
            if (!alive[from]) {
                alive[from] = true;
                queue.push_back(from);
            }
        }
    }
    return alive;
}
