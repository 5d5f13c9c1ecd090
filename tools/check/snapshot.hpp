// TEMPORARY stand-in for the engine's snapshot API until it lands on main.
#pragma once

#include <cstdint>
#include <vector>

#include "game.hpp"

// Copies the changing state of a game into a plain value and writes it back, so that a caller can
// hold many states, edit one and play on from it. take_snapshot turns each room pointer into an
// index into the rooms table, with -1 for null, and restore_snapshot turns it back, so a snapshot
// fits only a game whose tables have the same order and sizes. carry_out_action then changes the
// live game, not the snapshot; what it did shows only in a new one.
struct ItemPlace {
    std::int32_t room = -1;
    bool carried = false;
    friend bool operator==(const ItemPlace&, const ItemPlace&) = default;
};

struct Snapshot {
    std::int32_t current_room = -1;
    bool quit = false;
    std::vector<bool> visited;
    std::vector<std::int32_t> flags;
    std::vector<ItemPlace> items;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

inline Snapshot take_snapshot(const Game& game) {
    Snapshot s;
    const Room* rooms = game.rooms->entries.data();
    s.current_room = game.current_room == nullptr ? -1 : static_cast<std::int32_t>(game.current_room - rooms);
    s.quit = game.quit;
    for (std::int32_t i = 0; i < game.rooms->count; ++i) s.visited.push_back(rooms[i].visited);
    for (std::int32_t i = 0; i < game.flags->count; ++i) s.flags.push_back(game.flags->entries[static_cast<std::size_t>(i)].value);
    for (std::int32_t i = 0; i < game.items->count; ++i) {
        const Item& item = game.items->entries[static_cast<std::size_t>(i)];
        s.items.push_back({item.room == nullptr ? -1 : static_cast<std::int32_t>(item.room - rooms), item.in_inventory});
    }
    return s;
}

// Writes as many rooms, flags and items as the snapshot holds, without checking them against the
// tables' counts.
inline void restore_snapshot(Game& game, const Snapshot& s) {
    Room* rooms = game.rooms->entries.data();
    game.current_room = s.current_room < 0 ? nullptr : &rooms[s.current_room];
    game.quit = s.quit;
    for (std::size_t i = 0; i < s.visited.size(); ++i) rooms[i].visited = s.visited[i];
    for (std::size_t i = 0; i < s.flags.size(); ++i) game.flags->entries[i].value = s.flags[i];
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        Item& item = game.items->entries[i];
        item.room = s.items[i].room < 0 ? nullptr : &rooms[s.items[i].room];
        item.in_inventory = s.items[i].carried;
    }
}

// Clears the log before anything else, so lines from an earlier action are gone; a message of "*"
// adds no line, and the effects run in their listed order.
inline void carry_out_action(Game& game, const Action& winner) {
    game.input->log->lines.clear();
    if (winner.message != "*") push_line_to_log(*game.input->log, winner.message);
    for (const Effect& effect : winner.effects) cause_effect(game, effect);
}
