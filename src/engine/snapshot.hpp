// A snapshot of everything play changes: the current room, the visited
// marks, the flag values, where each item is, and the request to quit. The
// tables themselves never change, so a snapshot and the game's tables
// together are the whole state. Restoring a snapshot puts the game back
// exactly; its text form, which names the story it belongs to, is what
// saves are made of.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Game;

// Where an item is: in the room of that index, carried, or nowhere (room -1
// and not carried). Never in a room and carried at once.
struct ItemPlace {
    std::int32_t room = -1;
    bool carried = false;

    friend bool operator==(const ItemPlace&, const ItemPlace&) = default;
};

struct Snapshot {
    std::int32_t current_room = -1;  // index in the room table
    bool quit = false;
    std::vector<bool> visited;        // in room-table order
    std::vector<std::int32_t> flags;  // values, in flag-table order
    std::vector<ItemPlace> items;     // in item-table order

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot take_snapshot(const Game& game);

// Puts the game into the state of `snapshot`, which must have been taken of
// a game of the same tables (every snapshot_from_text result is).
void restore_snapshot(Game& game, const Snapshot& snapshot);

std::uint64_t snapshot_hash(const Snapshot& snapshot);

// The versioned text form: a header line, the story's fingerprint, then one
// line for each part of the state. It ends with a newline.
std::string snapshot_to_text(const Game& game, const Snapshot& snapshot);

// Reads a text form back for `game`. A text that is malformed, of another
// version, or of other tables gives no snapshot and a one-line reason.
struct SnapshotText {
    std::optional<Snapshot> snapshot;
    std::string error;
};
SnapshotText snapshot_from_text(const Game& game, std::string_view text);

// The header line every text form starts with.
inline constexpr std::string_view kSnapshotHeader = "greenhold-save 1";
