// The item table (name, display phrase, takeable, description, starting room
// or "*"), the movements of items and the sentences that list them.
#include "item.hpp"

#include "data.hpp"
#include "game.hpp"
#include "log.hpp"
#include "util.hpp"

namespace {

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
    push_line_to_log(*game.input->log, sentence);
}

}  // namespace

void game_load_items(Game& game) {
    game_load_items(game, {data_items_txt, data_items_txt_len});
}

void game_load_items(Game& game, std::string_view text) {
    load_table(game, game.items, "items.txt", text, load_item, "loaded items");
}

void load_item(Game& game, char* line) {
    ItemTable& table = *game.items;
    char* cursor = line;
    const Piece name = cut_piece(cursor, "|");
    const Piece display_name = cut_piece(cursor, "|");
    const Piece takeable = cut_piece(cursor, "|");
    const Piece description = cut_piece(cursor, "|");
    const Piece start = cut_piece(cursor, "|");
    if (!name) {
        report_load_problem("an item needs a name; line refused");
        return;
    }
    if (!start) {
        report_load_problem("item " + std::string(name.view()) +
                            " needs five columns (name, phrase, takeable, description, room); "
                            "line refused");
        return;
    }
    if (table.entries.full()) {
        report_load_problem("the item table holds at most 200 items; line refused");
        return;
    }
    Item& item = table.entries.add();
    item.name = name.view();
    item.display_name = display_name.view();
    item.takeable = takeable.view() == "true";
    item.description = description.view();
    item.in_inventory = false;
    item.room = start.view() == "*" ? nullptr : find_room(*game.rooms, start.view());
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

void drop_item(Game& game, std::string_view name) {
    place_item(game, name, game.current_room, false);
}

void destroy_item(Game& game, std::string_view name) {
    place_item(game, name, nullptr, false);
}

void log_item_in_room(Game& game, const Item& item) {
    log_sentence(game, "There is ", item, " here.");
}

void log_item_in_inventory(Game& game, const Item& item) {
    log_sentence(game, "You have ", item, ".");
}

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
        push_line_to_log(*game.input->log, "Your inventory is empty.");
    }
}
