// The game record: the six tables, the current room and the request to
// quit, and the front end's narrator and reporter; its creation from six
// table texts and tear-down, room entry and command handling.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "action.hpp"
#include "diagnostic.hpp"
#include "flag.hpp"
#include "greenhold.hpp"
#include "item.hpp"
#include "narrator.hpp"
#include "room.hpp"
#include "room_in.hpp"
#include "tables.hpp"
#include "word.hpp"

struct Game {
    bool quit = false;
    Input* input = nullptr;  // the window's command line, when it has one
    Log* log = nullptr;      // the window's log, when it has one
    std::unique_ptr<RoomTable> rooms;
    std::unique_ptr<RoomInTable> room_ins;
    Room* current_room = nullptr;
    std::unique_ptr<WordTable> words;
    std::unique_ptr<FlagTable> flags;
    std::unique_ptr<ActionTable> actions;
    std::unique_ptr<ItemTable> items;
    std::unique_ptr<Narrator> narrator;  // hears every text for the player
    std::unique_ptr<Reporter> reporter;  // hears every progress and diagnostic line
    Reporting reporting;                 // the reporter, and the line being loaded
    std::string story;                   // the story's identity (game_story)
    std::string version;                 // a hash of the six texts (game_version)
    std::string version_1_story;         // the fingerprint version 1 saves name
};

// game_create and free_game, with the other calls of front ends, are in
// greenhold.hpp.

// Hands a text for the player to the narrator.
void say(Game& game, std::string_view text);

// Makes `room` the current room; on its first visit tells its description
// and the items lying there.
void change_current_room(Game& game, Room& room);
