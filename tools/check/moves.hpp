// The moves of random play and search: each distinct word sequence of the
// rules, typed with the first typable synonym of each word, and how one is
// played (exactly as game_handle_command carries out a command).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game.hpp"

struct Move {
    std::vector<const Word*> words;
    std::string command;  // what a player types
    // The rules whose words are the first words of this move: the only ones
    // that can answer it.
    std::vector<std::int32_t> rules;
};

// One move per distinct word sequence, in the order of the rules that first
// use them. Sequences with a word that cannot be typed are left out. Every
// command a player can type is answered like one of these moves or by no
// rule at all, since the rules matching a command are those whose words are
// its first words.
std::vector<Move> collect_moves(const Game& game);

// Answers the move's command as game_handle_command does: the winning rule
// of find_action, carried out. Returns the winner.
const Action* play_move(Game& game, const Move& move);
