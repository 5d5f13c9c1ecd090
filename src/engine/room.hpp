// Rooms: the places of the game, their table and loaders, lookup by name,
// and the release of the table at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "diagnostic.hpp"
#include "table_block.hpp"

struct Game;

constexpr std::int32_t kRoomCapacity = 100;

struct Room {
    std::string name;
    bool visited = false;   // set on the first entry, never cleared
    std::int32_t line = 0;  // its line in the room table
};

struct RoomTable {
    TableBlock<Room, kRoomCapacity> entries;
    std::int32_t count = 0;
};

void game_load_rooms(Game& game, std::string_view text);
void load_room(Game& game, char* line);

// The first room named `name`; reports "Couldn't find room <name>" and
// returns nullptr when there is none.
Room* find_room(RoomTable& table, std::string_view name, const Reporting& reporting);

// Releases the table, the names of its rooms with it.
void free_rooms(std::unique_ptr<RoomTable> table);
