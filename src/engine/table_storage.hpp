// The storage a table keeps its records' texts and lists in: an arena of
// chunks handed out in order and released all at once, with the table. One
// allocation serves many records, and nothing in it is released early.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TableArena {
  public:
    TableArena() = default;
    TableArena(const TableArena&) = delete;
    TableArena& operator=(const TableArena&) = delete;

    // `bytes` aligned to `alignment` (a power of two no larger than
    // alignof(std::max_align_t)), valid until the arena is gone.
    void* allocate(std::size_t bytes, std::size_t alignment);

  private:
    static constexpr std::size_t kChunkSize = 16 * 1024;

    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::vector<std::unique_ptr<std::byte[]>> large_;
    std::size_t used_ = 0;  // bytes handed out of the newest chunk
};

// Allocates from a table's arena; deallocation waits for the arena.
template <typename T>
class TableAllocator {
  public:
    using value_type = T;

    explicit TableAllocator(TableArena* arena) noexcept : arena_(arena) {}
    template <typename U>
    TableAllocator(const TableAllocator<U>& other) noexcept : arena_(other.arena()) {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(arena_->allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T*, std::size_t) noexcept {}

    TableArena* arena() const noexcept { return arena_; }

    template <typename U>
    friend bool operator==(const TableAllocator& a, const TableAllocator<U>& b) noexcept {
        return a.arena() == b.arena();
    }

  private:
    TableArena* arena_;
};

using TableString = std::basic_string<char, std::char_traits<char>, TableAllocator<char>>;
template <typename T>
using TableVector = std::vector<T, TableAllocator<T>>;
