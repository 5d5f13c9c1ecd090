// The states a search has found: their keys in one flat block, numbered in
// the order found, with an open-addressing index from key to number.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class StateStore {
  public:
    explicit StateStore(std::size_t key_size);

    std::size_t size() const { return count_; }
    std::size_t key_size() const { return key_size_; }
    const std::int32_t* key(std::uint32_t id) const {
        return keys_.data() + static_cast<std::size_t>(id) * key_size_;
    }

    std::optional<std::uint32_t> find(const std::int32_t* key) const;
    // The number of the key, adding it when it is new; `.second` is true then.
    std::pair<std::uint32_t, bool> insert(const std::int32_t* key);

  private:
    std::uint64_t hash(const std::int32_t* key) const;
    bool equal(std::uint32_t id, const std::int32_t* key) const;
    std::size_t slot_of(const std::int32_t* key) const;
    void grow();

    std::size_t key_size_;
    std::size_t count_ = 0;
    std::vector<std::int32_t> keys_;
    std::vector<std::uint32_t> slots_;  // 0: empty, otherwise state number + 1
};
