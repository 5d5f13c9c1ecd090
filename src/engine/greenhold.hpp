// The engine as a front end sees it: creating and freeing a game, handling a
// command, describing the room, snapshots and their save text, the typing
// rule, the story's identity and the built-in tables. The game record stays
// opaque here; game.hpp, with every record, is for the engine itself and the
// author's checker.
#pragma once

#include <memory>
#include <string_view>

#include "diagnostic.hpp"
#include "narrator.hpp"
#include "snapshot.hpp"
#include "tables.hpp"
#include "typing.hpp"

struct Game;

// A game is deleted inside the engine, where its record is complete, so a
// front end holds one (std::unique_ptr<Game>) without seeing the record.
namespace std {
template <>
struct default_delete<Game> {
    void operator()(Game* game) const;
};
}  // namespace std

// Loads the six tables, then enters the first room, which narrates its
// description. A null narrator or reporter hears nothing. Returns nullptr
// (after reporting why) only when the room table is empty.
std::unique_ptr<Game> game_create(const TableTexts& tables, std::unique_ptr<Narrator> narrator,
                                  std::unique_ptr<Reporter> reporter);

// Releases the rooms, then the narrator (and with it a console), then the
// rest of the game.
void free_game(std::unique_ptr<Game> game);

// Answers one submitted command (the typed text without the prompt mark).
void game_handle_command(Game& game, std::string_view command);

// Tells the current room's description again, and the items lying there.
void describe_current_room(Game& game);

// Whether a command asked the game to end.
bool game_quit(const Game& game);

// Whether the player stands in the story's goal room, the last room of its
// room table.
bool game_in_goal_room(const Game& game);

// Whether the story's vocabulary has `text` among its words.
bool game_defines_word(const Game& game, std::string_view text);

// The story's identity: what its saves belong to. Made of names that an edit
// of the story's texts, rules, rooms, flags or items keeps, so such an edit
// keeps the saves; sixteen hexadecimal digits.
std::string_view game_story(const Game& game);

// The version of the story: a hash of its six texts, sixteen hexadecimal
// digits, telling one edit of a story from another.
std::string_view game_version(const Game& game);

// What version 1 saves named the story by (a fingerprint of its texts).
std::string_view game_version_1_story(const Game& game);

// The window's console records, kept in the game record for the window's
// frame loop and tear-down; the engine itself never touches them.
struct Input;
struct Log;
void game_link_console(Game& game, Input* input, Log* log);
