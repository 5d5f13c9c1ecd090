// Items: their table and loaders, lookup, the three movements between a room,
// the inventory and nowhere, and the sentences that list them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "table_block.hpp"

struct Game;
struct Room;

constexpr std::int32_t kItemCapacity = 200;

// An item lies in a room (room set), is carried (in_inventory), or is
// nowhere (neither); every movement sets both fields.
struct Item {
    std::string name;
    std::string display_name;  // with its article: "a hammer"
    bool takeable = false;     // stored; the rules decide what can be taken
    std::string description;   // stored; never shown
    bool in_inventory = false;
    Room* room = nullptr;
    std::int32_t line = 0;  // its line in the item table
};

struct ItemTable {
    TableBlock<Item, kItemCapacity> entries;
    std::int32_t count = 0;
};

void game_load_items(Game& game, std::string_view text);
void load_item(Game& game, char* line);

// The first item named `name`, or nullptr; reports nothing.
Item* find_item(ItemTable& table, std::string_view name);
const Item* find_item(const ItemTable& table, std::string_view name);

void take_item(Game& game, std::string_view name);
void drop_item(Game& game, std::string_view name);
void destroy_item(Game& game, std::string_view name);

void log_item_in_room(Game& game, const Item& item);
void log_item_in_inventory(Game& game, const Item& item);
void log_items_in_room(Game& game, const Room* room);
void check_inventory(Game& game);
