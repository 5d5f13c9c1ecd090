// The checker's numbering of the six tables: their position in the engine's
// list of tables, which is their load order.
#pragma once

#include <cstddef>

#include "tables.hpp"

enum TableIndex : std::size_t {
    kWords = 0,
    kFlags = 1,
    kActions = 2,
    kRooms = 3,
    kRoomIns = 4,
    kItems = 5,
    kTableCount = 6,
};
static_assert(kTableCount == kTableKinds.size());

// The file name of a table ("actions.txt"); empty for kTableCount.
inline std::string_view table_file_name(std::size_t table) {
    return table < kTableCount ? kTableKinds[table].file_name : std::string_view();
}

inline std::size_t table_index(TableId id) {
    for (std::size_t t = 0; t < kTableCount; ++t) {
        if (kTableKinds[t].id == id) {
            return t;
        }
    }
    return kTableCount;
}
