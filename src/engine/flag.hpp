// Flags: the story's named integers, their table and loaders, and lookups.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "diagnostic.hpp"
#include "table_block.hpp"

struct Game;

constexpr std::int32_t kFlagCapacity = 200;

struct Flag {
    std::string name;
    std::int32_t value = 0;
    std::int32_t line = 0;  // its line in the flag table
};

struct FlagTable {
    TableBlock<Flag, kFlagCapacity> entries;
    std::int32_t count = 0;
};

void game_load_flags(Game& game, std::string_view text);
void load_flag(Game& game, char* line);

// The first flag named `name`; reports "Couldn't find flag <name>" and
// returns nullptr when there is none.
Flag* find_flag(FlagTable& table, std::string_view name, const Reporting& reporting);
const Flag* find_flag(const FlagTable& table, std::string_view name, const Reporting& reporting);

// The flag's value, or -1 (after the same report) when there is no such flag.
std::int32_t flag_value(const FlagTable& table, std::string_view name, const Reporting& reporting);
