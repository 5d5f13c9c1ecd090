// Reading and writing the fields of the Game record that play changes.
#include "state.hpp"

// Flattens the room, flags and items of a game into 32-bit values and writes them back, with rooms
// as table indexes in place of pointers. capture_key and restore_key walk the tables in the same
// order and check no length, so a change to the layout must be made in both and in key_size. The
// snapshot functions wrap them and add the visited marks and the quit flag, which the key leaves
// out.
std::size_t key_size(const Game& game) {
    return 1 + static_cast<std::size_t>(game.flags->count) +
           static_cast<std::size_t>(game.items->count);
}

// The loops walk the tables' entries directly: the search captures and
// restores states millions of times.
void capture_key(const Game& game, std::int32_t* key) {
    const Room* rooms = game.rooms->entries.data();
    *key++ =
        game.current_room == nullptr ? -1 : static_cast<std::int32_t>(game.current_room - rooms);
    const Flag* flag = game.flags->entries.data();
    for (const Flag* end = flag + game.flags->count; flag != end; ++flag) {
        *key++ = flag->value;
    }
    const Item* item = game.items->entries.data();
    for (const Item* end = item + game.items->count; item != end; ++item) {
        // An item in room 2 gives 6, or 7 when carried; with no room it gives 0 or 1.
        const std::int32_t room =
            item->room == nullptr ? -1 : static_cast<std::int32_t>(item->room - rooms);
        *key++ = (room + 1) * 2 + (item->in_inventory ? 1 : 0);
    }
}

void restore_key(Game& game, const std::int32_t* key) {
    Room* rooms = game.rooms->entries.data();
    const std::int32_t room = *key++;
    game.current_room = room < 0 ? nullptr : &rooms[room];
    Flag* flag = game.flags->entries.data();
    for (Flag* end = flag + game.flags->count; flag != end; ++flag) {
        flag->value = *key++;
    }
    Item* item = game.items->entries.data();
    for (Item* end = item + game.items->count; item != end; ++item) {
        const std::int32_t place = *key++;
        item->in_inventory = (place & 1) != 0;
        // Undoes the packing: 7 / 2 - 1 is room 2, while 0 and 1 both halve to 0 and mean no room.
        item->room = place / 2 == 0 ? nullptr : &rooms[place / 2 - 1];
    }
}

Snapshot capture_snapshot(const Game& game) {
    Snapshot snapshot;
    // Sized first, since capture_key writes through a bare pointer.
    snapshot.key.resize(key_size(game));
    capture_key(game, snapshot.key.data());
    for (std::int32_t i = 0; i < game.rooms->count; ++i) {
        snapshot.visited.push_back(game.rooms->entries[static_cast<std::size_t>(i)].visited);
    }
    snapshot.quit = game.quit;
    return snapshot;
}

void restore_snapshot(Game& game, const Snapshot& snapshot) {
    restore_key(game, snapshot.key.data());
    for (std::size_t i = 0; i < snapshot.visited.size(); ++i) {
        game.rooms->entries[i].visited = snapshot.visited[i];
    }
    game.quit = snapshot.quit;
}
