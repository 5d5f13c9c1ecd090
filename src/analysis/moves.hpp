// The moves of the analyses: each distinct word sequence of the rules, typed
// with the first typable synonym of each word, or with the shortest ones
// when the first make a command longer than the command line holds. A move is played as
// game_handle_command plays a command: find_action, then carry_out_action.
// The checker's search and the session's warning share this one list.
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

enum class SynonymChoice { first, shortest };

// The first (or the shortest, the first of equally short ones) synonym of
// `word` that a player can type and that finds this very word (characters
// the command line takes, no space, at most 80 of them, not taken by an
// earlier word); empty when there is none.
std::string typable_synonym(const Game& game, const Word& word, SynonymChoice choice);

// A rule whose effects change the game state (so a move it wins can lead
// somewhere); rules that only say something or look around do not.
bool changes_state(const Action& action);
