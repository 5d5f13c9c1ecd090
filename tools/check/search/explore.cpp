// Random play through the engine, with the start state restored at the goal
// and after a set number of commands.
#include "search/explore.hpp"

#include <chrono>
#include <random>

#include "model/resolved_rules.hpp"
#include "search/key_map.hpp"
#include "snapshot.hpp"

namespace {

// Notes, for each rule that can answer the move, that it was typed and
// whether its predicates hold now.
void note_typed(Game& game, const Move& move, ExploreResult& result) {
    for (const std::int32_t r : move.rules) {
        const auto i = static_cast<std::size_t>(r);
        result.rule_typed[i] = true;
        if (!result.rule_held[i]) {
            bool holds = true;
            for (const Predicate& p : game.actions->entries[i].predicates) {
                holds = holds && predicate_fulfilled(game, p);
            }
            result.rule_held[i] = holds;
        }
    }
}

bool winner_quits(const Action* winner) {
    return winner != nullptr && ends_game(*winner);
}

class Player {
  public:
    Player(Game& game, const std::vector<Move>& moves, const StateCodec& codec,
           const ExploreOptions& options)
        : game_(game),
          moves_(moves),
          codec_(codec),
          options_(options),
          random_(options.seed),
          seen_(codec.words()),
          key_(codec.words()) {}

    ExploreResult run();

  private:
    // A random move whose winner does not end the game, with its winner; a
    // null move when every move ends it.
    std::pair<const Move*, const Action*> choose();
    void note_state();

    Game& game_;
    const std::vector<Move>& moves_;
    const StateCodec& codec_;
    const ExploreOptions& options_;
    std::mt19937 random_;
    KeyMap seen_;
    std::vector<std::uint64_t> key_;
    ExploreResult result_;
};

std::pair<const Move*, const Action*> Player::choose() {
    // Drawing again after a quitting move keeps the choice uniform among
    // the others; plain modulo keeps it the same on every standard library.
    for (std::size_t tries = 0; tries < 4 * moves_.size(); ++tries) {
        const Move& move = moves_[random_() % moves_.size()];
        const Action* winner = find_action(game_, move.command);
        if (!winner_quits(winner)) {
            return {&move, winner};
        }
    }
    std::vector<std::pair<const Move*, const Action*>> open;
    for (const Move& move : moves_) {
        const Action* winner = find_action(game_, move.command);
        if (!winner_quits(winner)) {
            open.emplace_back(&move, winner);
        }
    }
    if (open.empty()) {
        return {nullptr, nullptr};
    }
    return open[random_() % open.size()];
}

void Player::note_state() {
    if (!codec_.encode(take_snapshot(game_), key_.data()) || seen_.contains(key_.data())) {
        return;
    }
    if (seen_.size() >= options_.max_states || seen_.bytes() * 2 > options_.max_bytes) {
        result_.states_capped = true;
        return;
    }
    seen_.insert(key_.data(), 0);
}

ExploreResult Player::run() {
    const auto started = std::chrono::steady_clock::now();
    const auto rules = static_cast<std::size_t>(game_.actions->count);
    result_.rule_won.assign(rules, false);
    result_.rule_typed.assign(rules, false);
    result_.rule_held.assign(rules, false);
    const Snapshot start = take_snapshot(game_);
    note_state();
    std::int64_t in_play = 0;
    for (; result_.commands < options_.commands && !moves_.empty(); ++result_.commands) {
        const auto [move, winner] = choose();
        if (move == nullptr) {
            break;
        }
        note_typed(game_, *move, result_);
        if (winner != nullptr) {
            result_.rule_won[static_cast<std::size_t>(winner - game_.actions->entries.data())] =
                true;
            carry_out_action(game_, *winner);
        }
        note_state();
        ++in_play;
        const bool at_goal = options_.goal.reached(game_);
        if (at_goal || in_play == kCommandsPerPlay) {
            ++(at_goal ? result_.goals : result_.restarts);
            restore_snapshot(game_, start);
            in_play = 0;
        }
    }
    restore_snapshot(game_, start);
    result_.distinct_states = seen_.size();
    result_.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result_;
}

}  // namespace

ExploreResult explore(Game& game, const std::vector<Move>& moves, const StateCodec& codec,
                      const ExploreOptions& options) {
    return Player(game, moves, codec, options).run();
}
