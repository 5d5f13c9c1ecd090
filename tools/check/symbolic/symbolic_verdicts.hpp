// What play can ever do, found exactly over every state play can reach: which
// rules ever win a command, which room descriptions are ever shown, which
// rooms are ever entered, with the reason for each that never is. Play here
// is the game's own: it goes on past any goal and ends only by a rule that
// ends the game. The lint reports these in place of what it can tell from
// the tables alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game.hpp"
#include "moves.hpp"
#include "symbolic/play_verdicts.hpp"
#include "symbolic/symbolic_model.hpp"

// Searches every state play can reach from the game's present state, within
// `memory` bytes of BDD nodes. The game is only read.
PlayVerdicts play_verdicts(Game& game, const std::vector<Move>& moves, std::size_t memory);
// The same from a model towards some goal and its reached set, on the same
// model: play is continued past the goal, and the model is turned back
// towards it. None when a model of play would encode states otherwise (a
// flag kept for the goal alone), when play leaves a flag's window, or when
// the node table ran out (its results are then void, the goal's too):
// play_verdicts builds play's own model then.
std::optional<PlayVerdicts> play_verdicts_past(Game& game, const std::vector<Move>& moves,
                                               SymbolicModel& model, const bdd& reached);
