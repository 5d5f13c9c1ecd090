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

// The versioned text form (version 2): a header line, the story's identity
// and version, then the state by the names of rooms, flags and items. It ends
// with a newline. Given a `base` (a snapshot of the same game), the flags and
// items that hold their values in it are left out: a reader given the same
// base reads the same snapshot back.
std::string snapshot_to_text(const Game& game, const Snapshot& snapshot,
                             const Snapshot* base = nullptr);

// Reads a text form back for `game`: version 2 by names, or version 1 (by
// table positions) of the very tables it was made of. A record the text does
// not name (one added to the story since, say) takes its value in `base`, a
// snapshot of `game` (its start). A text that is malformed, of another
// version of the form, of another story, or that names a room, flag or item
// the story no longer has gives no snapshot and a one-line reason that names
// what was refused, control bytes escaped.
struct SnapshotText {
    std::optional<Snapshot> snapshot;
    std::string error;
    bool other_version = false;  // made with another version of the story
};
SnapshotText snapshot_from_text(const Game& game, std::string_view text, const Snapshot& base);

// The header line of each text form this program reads; it writes the first.
inline constexpr std::string_view kSnapshotHeader = "greenhold-save 2";
inline constexpr std::string_view kSnapshotHeaderVersion1 = "greenhold-save 1";

// `text` in double quotes, with its quotes, backslashes, control bytes and
// bytes past ASCII escaped (\r, \n, \t, \", \\, \xHH), safe to show on a
// terminal.
std::string quoted(std::string_view text);
