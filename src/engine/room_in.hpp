// Conditional room descriptions ("room ins"): their table and loaders, and
// the priority search that picks the description of the current room.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "predicate.hpp"
#include "table_block.hpp"

struct Game;
struct Room;

constexpr std::int32_t kRoomInCapacity = 200;
constexpr std::size_t kRoomInPredicateCapacity = 10;

struct RoomIn {
    Room* room = nullptr;  // null when the room name matched no room
    PredicateList predicates;
    std::int32_t priority = 0;
    TableString description;
    std::int32_t line = 0;  // its line in the room description table

    explicit RoomIn(TableArena* storage)
        : predicates(TableAllocator<Predicate>(storage)),
          description(TableAllocator<char>(storage)) {}
};
static_assert(UsesTableStorage<RoomIn>);

struct RoomInTable {
    TableBlock<RoomIn, kRoomInCapacity> entries;
    std::int32_t count = 0;
};

void game_load_room_ins(Game& game, std::string_view text);
void load_room_in(Game& game, char* line);

// The valid entry of the current room with the highest priority (the later
// of equal ones). With none, reports "Couldn't find a valid room_in" and
// falls back to the table's first entry; nullptr only for an empty table.
const RoomIn* find_room_in(Game& game);

// describe_current_room, which tells the chosen description of the current
// room and the items lying there (nothing when there is none), is declared
// with the front ends' calls in greenhold.hpp.
