// The room-description table: "ROOM|PREDICATES|PRIORITY|DESCRIPTION" per
// line, and the choice of the description to show.
#include "room_in.hpp"

#include "game.hpp"
#include "util.hpp"

void game_load_room_ins(Game& game, std::string_view text) {
    load_table(game, game.room_ins, TableId::room_ins, text, load_room_in);
}

void load_room_in(Game& game, char* line) {
    RoomInTable& table = *game.room_ins;
    char* cursor = line;
    const Piece room_name = cut_piece(cursor, "|");
    const Piece predicates = cut_piece(cursor, "|");
    const Piece priority = cut_piece(cursor, "|");
    const Piece description = cut_piece(cursor, "|");
    if (!room_name) {
        game.reporting(DiagnosticCode::missing_name);
        return;
    }
    if (!description) {
        game.reporting(DiagnosticCode::missing_columns);
        return;
    }
    if (table.entries.full()) {
        game.reporting(DiagnosticCode::table_full);
        return;
    }
    // The predicates are cut and counted before the record is added, so a line with more than ten
    // is refused whole.
    const Pieces<kRoomInPredicateCapacity> pieces =
        cut_pieces<kRoomInPredicateCapacity>(predicates, " &");
    if (pieces.overflow) {
        game.reporting(DiagnosticCode::too_many_predicates);
        return;
    }
    RoomIn& room_in = table.entries.add();
    // An unknown room is reported and stored as null. The entry stays in the table, but the search
    // for a matching description passes it over.
    room_in.room = find_room(*game.rooms, room_name.view(), game.reporting);
    room_in.predicates.reserve(pieces.count);
    for (const std::string_view piece : pieces) {
        // A predicate that cannot be parsed is still added. It never holds, so its entry cannot
        // count as valid, rather than becoming valid with one condition fewer.
        room_in.predicates.push_back(create_predicate(piece, game.reporting));
    }
    room_in.priority = read_table_number(priority.text, game.reporting);
    room_in.description = description.view();
    room_in.line = game.reporting.position.line;
    ++table.count;
}

const RoomIn* find_room_in(Game& game) {
    const RoomInTable& table = *game.room_ins;
    // Starting at -1 lets priority 0 compete from the outset, while an entry below -1 is never
    // picked by the search.
    std::int32_t best_priority = -1;
    const RoomIn* best = nullptr;
    for (std::int32_t i = 0; i < table.count; ++i) {
        const RoomIn& room_in = table.entries[static_cast<std::size_t>(i)];
        // Only a strictly lower priority is passed over, so a later equal one wins: of valid
        // entries with priorities 0, 5, 5 and 1 the second 5 is chosen. The null test keeps
        // entries with an unknown room from matching when there is no current room.
        if (room_in.priority < best_priority || room_in.room != game.current_room ||
            room_in.room == nullptr) {
            continue;
        }
        bool valid = true;
        for (const Predicate& predicate : room_in.predicates) {
            // The call stands to the left of `&&` so that each predicate is evaluated even after
            // one has failed, and each can make its report.
            valid = predicate_fulfilled(game, predicate) && valid;
        }
        if (valid) {
            best = &room_in;
            best_priority = room_in.priority;
        }
    }
    if (best != nullptr) {
        return best;
    }
    game.reporting(DiagnosticCode::no_valid_room_in);
    return table.count > 0 ? &table.entries[0] : nullptr;
}

void describe_current_room(Game& game) {
    if (const RoomIn* room_in = find_room_in(game)) {
        say(game, room_in->description);
        log_items_in_room(game, game.current_room);
    }
}
