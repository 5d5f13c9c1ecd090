// A hash map from fixed-width keys (a number of 64-bit words) to numbers,
// kept in two flat arrays: what the transition cache and random play look
// states up in, millions of times.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class KeyMap {
  public:
    explicit KeyMap(std::size_t words);

    std::size_t size() const { return count_; }
    std::size_t bytes() const;

    // The value stored for the key, or nullptr.
    const std::uint32_t* find(const std::uint64_t* key) const;
    // Stores the value unless the key is there; `.second` is true when it
    // was added. The pointer is valid until the next insert.
    std::pair<std::uint32_t*, bool> insert(const std::uint64_t* key, std::uint32_t value);
    void clear();

  private:
    std::size_t slot_of(const std::uint64_t* key) const;
    void grow();

    std::size_t words_;
    std::size_t count_ = 0;
    std::vector<std::uint64_t> keys_;    // words_ per slot
    std::vector<std::uint32_t> values_;  // per slot
    std::vector<std::uint8_t> used_;     // per slot
};
