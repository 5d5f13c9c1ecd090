// The command parser: a typed command cut at spaces into at most four words.
#pragma once

#include <array>
#include <string_view>

struct Game;
struct Word;

// Four word slots, in the order typed; a slot is null when there was no
// piece there or the piece matched no word.
using ParsedCommand = std::array<const Word*, 4>;

ParsedCommand parse(Game& game, std::string_view command);
