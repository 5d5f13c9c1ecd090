// The block a table keeps its records in: room for its full capacity,
// reserved in one piece when the table is made and never reallocated, so a
// record, once added, never moves. Only the records added so far exist.
// Beside it, the storage that the records' texts and lists are kept in.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>
#include "table_storage.hpp"

// A record kind that keeps texts or lists in its table's storage is made with
// that storage: it has a constructor taking it. Plain records are aggregates.
template <typename Record>
concept UsesTableStorage =
    !std::is_aggregate_v<Record> && std::is_constructible_v<Record, TableArena*>;

template <typename Record, std::int32_t Capacity>
class TableBlock {
  public:
    TableBlock() { records_.reserve(static_cast<std::size_t>(Capacity)); }

    bool full() const { return records_.size() >= static_cast<std::size_t>(Capacity); }

    // Adds an empty record at the end. The block must not be full: growing
    // past its reservation would move every record.
    Record& add() {
        assert(!full());
        if constexpr (UsesTableStorage<Record>) {
            return records_.emplace_back(&storage_);
        } else {
            return records_.emplace_back();
        }
    }

    Record& operator[](std::size_t index) { return records_[index]; }
    const Record& operator[](std::size_t index) const { return records_[index]; }
    Record* data() { return records_.data(); }

  private:
    // The records' texts and lists; declared first, so the records go
    // before it.
    TableArena storage_;
    std::vector<Record> records_;
};
