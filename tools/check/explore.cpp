// Random play over the moves, with the start state restored after QUIT.
#include "explore.hpp"

#include <chrono>
#include <random>
#include <string>
#include <unordered_set>

#include "state.hpp"
#include "table_language.hpp"

namespace {

// Plays random moves on the given game and counts the distinct states by the raw bytes of their
// keys. The start snapshot and the first key are taken before any move, so the start state counts
// as seen even when no command is played. After each move a quit is undone before the key is
// taken, so the start state is recorded there, not the one the quit left.
std::string key_bytes(const Game& game, std::vector<std::int32_t>& scratch) {
    capture_key(game, scratch.data());
    return std::string(reinterpret_cast<const char*>(scratch.data()),
                       scratch.size() * sizeof(std::int32_t));
}

}  // namespace

ExploreResult explore(Game& game, const std::vector<Move>& moves, std::int64_t commands,
                      std::uint32_t seed) {
    ExploreResult result;
    result.rule_won.assign(static_cast<std::size_t>(game.actions->count), false);
    const auto started = std::chrono::steady_clock::now();
    const Snapshot start = capture_snapshot(game);
    std::vector<std::int32_t> scratch(key_size(game));
    std::unordered_set<std::string> seen{key_bytes(game, scratch)};
    std::mt19937 random(seed);
    // An empty move list ends the loop at once, which keeps the modulo below from dividing by
    // zero.
    for (; result.commands < commands && !moves.empty(); ++result.commands) {
        // Plain modulo keeps the choice the same on every standard library.
        const Move& move = moves[random() % moves.size()];
        if (const Action* winner = play_move(game, move)) {
            result.rule_won[static_cast<std::size_t>(action_index(game, winner))] = true;
        }
        if (game.quit) {
            restore_snapshot(game, start);
            ++result.restarts;
        }
        seen.insert(key_bytes(game, scratch));
    }
    restore_snapshot(game, start);
    result.distinct_states = seen.size();
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}
