// What play can ever do, found exactly over every state play can reach: which
// rules ever win a command, which room descriptions are ever shown, which
// rooms are ever entered, with the reason for each that never is. Play here
// is the game's own: it goes on past any goal and ends only by a rule that
// ends the game. The lint reports these in place of what it can tell from
// the tables alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game.hpp"
#include "moves.hpp"
#include "symbolic/play_verdicts.hpp"
#include "symbolic/symbolic_model.hpp"

// Searches every state play can reach from the game's present state, within
// `memory` bytes of BDD nodes. The game is only read.
PlayVerdicts play_verdicts(Game& game, const std::vector<Move>& moves, std::size_t memory);
