// The room table: one room name per line (anything after a "|" ignored), the
// first line being the starting room.
#include "room.hpp"

#include "game.hpp"
#include "util.hpp"

void game_load_rooms(Game& game, std::string_view text) {
    load_table(game, game.rooms, TableId::rooms, text, load_room);
}

// The first line added becomes entry 0. Both refusals come before the add, so `count` and the
// entries stay in step.
void load_room(Game& game, char* line) {
    RoomTable& table = *game.rooms;
    char* cursor = line;
    const Piece name = cut_piece(cursor, "|");
    if (!name) {
        game.reporting(DiagnosticCode::missing_name);
        return;
    }
    if (table.entries.full()) {
        game.reporting(DiagnosticCode::table_full);
        return;
    }
    Room& room = table.entries.add();
    room.name = name.view();
    room.visited = false;
    room.line = game.reporting.position.line;
    ++table.count;
}

// Loaders go on with the null they get for an unknown name, so anything that reads a stored room
// must allow for null.
Room* find_room(RoomTable& table, std::string_view name, const Reporting& reporting) {
    Room* room = find_by_name(table, name);
    if (room == nullptr) {
        reporting(DiagnosticCode::room_not_found, name);
    }
    return room;
}

// Items, room descriptions and the current room point into this table, so none of those pointers
// may be followed afterwards.
void free_rooms(std::unique_ptr<RoomTable> table) {
    table.reset();
}
