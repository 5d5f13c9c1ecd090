// The item table (name, display phrase, takeable, description, starting room
// or "*"), the movements of items and the sentences that list them.
#include "item.hpp"

#include "game.hpp"
#include "util.hpp"

namespace {

// The one place where an item's position changes, so taking, dropping and destroying cannot set
// one field and forget the other. A name that matches no item changes nothing and reports nothing.
void place_item(Game& game, std::string_view name, Room* room, bool in_inventory) {
    if (Item* item = find_item(*game.items, name)) {
        item->room = room;
        item->in_inventory = in_inventory;
    }
}

void log_sentence(Game& game, std::string_view before, const Item& item, std::string_view after) {
    std::string sentence(before);
    sentence += item.display_name;
    sentence += after;
    say(game, sentence);
}

}  // namespace

void game_load_items(Game& game, std::string_view text) {
    load_table(game, game.items, TableId::items, text, load_item);
}

// Each refusal returns before the record is added, so a bad line leaves no entry behind. The rooms
// must already be loaded, because the starting room is looked up here.
void load_item(Game& game, char* line) {
    ItemTable& table = *game.items;
    char* cursor = line;
    const Piece name = cut_piece(cursor, "|");
    const Piece display_name = cut_piece(cursor, "|");
    const Piece takeable = cut_piece(cursor, "|");
    const Piece description = cut_piece(cursor, "|");
    const Piece start = cut_piece(cursor, "|");
    if (!name) {
        game.reporting(DiagnosticCode::missing_name);
        return;
    }
    // The starting room is cut last, so this one test catches a line with too few columns.
    if (!start) {
        game.reporting(DiagnosticCode::missing_columns, name.view());
        return;
    }
    if (table.entries.full()) {
        game.reporting(DiagnosticCode::table_full);
        return;
    }
    Item& item = table.entries.add();
    item.name = name.view();
    item.display_name = display_name.view();
    item.takeable = takeable.view() == "true";
    item.description = description.view();
    item.in_inventory = false;
    // "*" starts the item nowhere. An unknown room name is reported by find_room and also gives
    // null, so the item is kept but lies nowhere.
    item.room =
        start.view() == "*" ? nullptr : find_room(*game.rooms, start.view(), game.reporting);
    item.line = game.reporting.position.line;
    ++table.count;
}

const Item* find_item(const ItemTable& table, std::string_view name) {
    return find_by_name(table, name);
}

Item* find_item(ItemTable& table, std::string_view name) {
    return find_by_name(table, name);
}

void take_item(Game& game, std::string_view name) {
    place_item(game, name, nullptr, true);
}

// Like the other two movements, this does not ask where the item was before or whether it is
// takeable.
void drop_item(Game& game, std::string_view name) {
    place_item(game, name, game.current_room, false);
}

void destroy_item(Game& game, std::string_view name) {
    place_item(game, name, nullptr, false);
}

// The display name brings its own article, so "a hammer" becomes "There is a hammer here."
void log_item_in_room(Game& game, const Item& item) {
    log_sentence(game, "There is ", item, " here.");
}

void log_item_in_inventory(Game& game, const Item& item) {
    log_sentence(game, "You have ", item, ".");
}

// The null test matters: carried items and items that are nowhere have a null room too, and would
// otherwise be listed as lying in a null `room`.
void log_items_in_room(Game& game, const Room* room) {
    for (std::int32_t i = 0; i < game.items->count; ++i) {
        const Item& item = game.items->entries[static_cast<std::size_t>(i)];
        if (room != nullptr && item.room == room) {
            log_item_in_room(game, item);
        }
    }
}

void check_inventory(Game& game) {
    bool any = false;
    for (std::int32_t i = 0; i < game.items->count; ++i) {
        const Item& item = game.items->entries[static_cast<std::size_t>(i)];
        if (item.in_inventory) {
            log_item_in_inventory(game, item);
            any = true;
        }
    }
    if (!any) {
        say(game, "Your inventory is empty.");
    }
}
