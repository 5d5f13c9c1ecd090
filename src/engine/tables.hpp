// The six tables a story is made of, listed once: each table's file name,
// progress line, text and loader, in the order they load.
#pragma once

#include <array>
#include <string_view>

#include "diagnostic.hpp"

struct Game;

// The six texts a game is made of.
struct TableTexts {
    std::string_view words;
    std::string_view flags;
    std::string_view actions;
    std::string_view rooms;
    std::string_view room_ins;
    std::string_view items;
};

struct TableKind {
    TableId id;
    std::string_view file_name;      // "words.txt"
    std::string_view progress_line;  // "loaded words"
    std::string_view TableTexts::*text;
    void (*load)(Game& game, std::string_view text);
};

// In load order: words before the rules that use them, rooms before the
// descriptions and items that name them.
extern const std::array<TableKind, 6> kTableKinds;

const TableKind& table_kind(TableId id);

// The tables built into the program.
TableTexts builtin_tables();
