// A hash map from fixed-width keys (a number of 64-bit words) to numbers,
// kept in one flat array, each slot a key and its value side by side so
// that a look-up touches one cache line: what the transition cache and
// random play look states up in, millions of times.
#pragma once

#include <cstdint>
#include <vector>

class KeyMap {
  public:
    explicit KeyMap(std::size_t words);

    std::size_t size() const { return count_; }
    std::size_t bytes() const;

    bool contains(const std::uint64_t* key) const { return used(slot_of(key)); }
    // Stores the value unless the key is there; true when it was added.
    bool insert(const std::uint64_t* key, std::uint32_t value);
    // The value stored for the key, or, when there is none, make()'s, which
    // is stored then.
    template <typename Make>
    std::uint32_t find_or_add(const std::uint64_t* key, Make&& make);

  private:
    // A slot: the key's words, then a word of kUsed and the value.
    static constexpr std::uint64_t kUsed = 1ULL << 32;
    std::size_t stride() const { return words_ + 1; }
    std::size_t slots() const { return slots_.size() / stride(); }
    std::uint64_t* slot(std::size_t at) { return slots_.data() + at * stride(); }
    const std::uint64_t* slot(std::size_t at) const { return slots_.data() + at * stride(); }
    bool used(std::size_t at) const { return slot(at)[words_] != 0; }
    std::size_t slot_of(const std::uint64_t* key) const;
    void put(std::size_t at, const std::uint64_t* key, std::uint32_t value);
    void grow();

    std::size_t words_;
    std::size_t count_ = 0;
    std::vector<std::uint64_t> slots_;  // stride() words per slot
};

template <typename Make>
std::uint32_t KeyMap::find_or_add(const std::uint64_t* key, Make&& make) {
    const std::size_t at = slot_of(key);
    if (used(at)) {
        return static_cast<std::uint32_t>(slot(at)[words_]);
    }
    const std::uint32_t value = make();  // adds nothing here, so the slot stays good
    put(at, key, value);
    return value;
}
