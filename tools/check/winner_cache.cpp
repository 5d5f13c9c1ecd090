// The cache of winning rules, keyed by the truth values that decide them.
#include "winner_cache.hpp"

// The predicate pointers lead into the entries of game.actions, and moves_ is a reference, so the
// rules and the moves must outlive the cache unmoved.
WinnerCache::WinnerCache(const Game& game, const std::vector<Move>& moves)
    : moves_(moves), predicates_(moves.size()), answers_(moves.size()) {
    for (std::size_t m = 0; m < moves.size(); ++m) {
        for (const std::int32_t i : moves[m].rules) {
            for (const Predicate& p :
                 game.actions->entries[static_cast<std::size_t>(i)].predicates) {
                predicates_[m].push_back(&p);
            }
        }
    }
}

const Action* WinnerCache::winner(Game& game, std::uint32_t move) {
    truth_.clear();
    // One digit per predicate, in the constructor's order: "101" means the first and third hold.
    for (const Predicate* predicate : predicates_[move]) {
        truth_ += predicate_fulfilled(game, *predicate) ? '1' : '0';
    }
    auto& answers = answers_[move];
    if (const auto found = answers.find(truth_); found != answers.end()) {
        // A remembered nullptr counts as found, so losing moves are not searched again.
        return found->second;
    }
    const Action* winner = find_action(game, moves_[move].command);
    answers.emplace(truth_, winner);
    return winner;
}
