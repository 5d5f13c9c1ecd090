// The game record: the six tables, the console, the current room and the
// request to quit; its creation and tear-down, room entry, command handling
// and the steps of one frame.
#pragma once

#include <memory>
#include <string_view>

#include "action.hpp"
#include "flag.hpp"
#include "input.hpp"
#include "item.hpp"
#include "log.hpp"
#include "room.hpp"
#include "room_in.hpp"
#include "word.hpp"

struct Game {
    bool quit = false;
    std::unique_ptr<Input> input;
    std::unique_ptr<Log> log;
    std::unique_ptr<RoomTable> rooms;
    std::unique_ptr<RoomInTable> room_ins;
    Room* current_room = nullptr;
    std::unique_ptr<WordTable> words;
    std::unique_ptr<FlagTable> flags;
    std::unique_ptr<ActionTable> actions;
    std::unique_ptr<ItemTable> items;
};

// The six texts a game is made of, in load order.
struct TableTexts {
    std::string_view words;
    std::string_view flags;
    std::string_view actions;
    std::string_view rooms;
    std::string_view room_ins;
    std::string_view items;
};

// The tables built into the program.
TableTexts builtin_tables();

// Loads the built-in story, links the console and enters the first room.
// Returns nullptr (after reporting why) only when the room table is empty.
std::unique_ptr<Game> game_create();
std::unique_ptr<Game> game_create(const TableTexts& tables);

void free_game(std::unique_ptr<Game> game);

// Makes `room` the current room; on its first visit logs its description and
// the items lying there.
void change_current_room(Game& game, Room& room);

// Answers one submitted command (the typed text without the prompt mark).
void game_handle_command(Game& game, std::string_view command);

// The frame loop and its two steps.
void game_run_until_close(Game& game);
void game_handle_input(Game& game);
void game_draw(Game& game);
