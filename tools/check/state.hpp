// Game states as the checker saves and restores them: the key the rules see
// (room, flag values, item places) and a full snapshot that adds the visited
// marks and the request to quit.
#pragma once

#include <cstdint>
#include <vector>

#include "game.hpp"

// Key layout: [room index, each flag value, each item place], one 32-bit
// value each; an item place is (room index + 1) * 2 + carried, so 0 means
// nowhere and 1 carried.
std::size_t key_size(const Game& game);
void capture_key(const Game& game, std::int32_t* key);
void restore_key(Game& game, const std::int32_t* key);

// The room index stored in a key.
inline std::int32_t key_room(const std::int32_t* key) {
    return key[0];
}

struct Snapshot {
    std::vector<std::int32_t> key;
    std::vector<bool> visited;
    bool quit = false;
};

Snapshot capture_snapshot(const Game& game);
void restore_snapshot(Game& game, const Snapshot& snapshot);
