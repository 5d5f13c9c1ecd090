// Remembers find_action's answer to each move for each combination of truth
// values of the predicates of the rules that can answer it. Those truth
// values are all that find_action's choice depends on, so a remembered
// answer is the one it would give; the search asks it millions of times.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "moves.hpp"

class WinnerCache {
  public:
    WinnerCache(const Game& game, const std::vector<Move>& moves);

    // The rule that wins `move` in the present state, or nullptr; asks
    // find_action the first time a combination of truth values comes up.
    const Action* winner(Game& game, std::uint32_t move);

  private:
    const std::vector<Move>& moves_;
    // Per move: the predicates of its candidate rules, and the answers.
    std::vector<std::vector<const Predicate*>> predicates_;
    std::vector<std::unordered_map<std::string, const Action*>> answers_;
    std::string truth_;  // scratch key
};
