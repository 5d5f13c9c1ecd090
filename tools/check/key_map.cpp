// Linear probing over a power-of-two table, grown at half full.
#include "key_map.hpp"

#include "key_hash.hpp"

#include <algorithm>

namespace {

// Keeps keys in one flat array, words_ apart, with values and used marks in two parallel arrays.
// find() and insert() both rely on slot_of(), which gives the slot holding the key or the empty
// one where it belongs. That search ends only at a match or an empty slot, so insert() never lets
// the table get more than half full. The slot count must stay a power of two for the mask to work:
// 16 at first, doubled by grow().
constexpr std::size_t kFirstSlots = 16;

}  // namespace

KeyMap::KeyMap(std::size_t words)
    : words_(words),
      keys_(kFirstSlots * words, 0),
      values_(kFirstSlots, 0),
      used_(kFirstSlots, 0) {}

std::size_t KeyMap::bytes() const {
    return keys_.capacity() * sizeof(std::uint64_t) + values_.capacity() * sizeof(std::uint32_t) +
           used_.capacity();
}

std::size_t KeyMap::slot_of(const std::uint64_t* key) const {
    const std::size_t mask = used_.size() - 1;
    // The mask wraps the probe: with 16 slots, a key that finds slot 15 taken tries slot 0 next.
    for (std::size_t slot = hash_key(key, words_) & mask;; slot = (slot + 1) & mask) {
        if (used_[slot] == 0 || same_key(key, keys_.data() + slot * words_, words_)) {
            return slot;
        }
    }
}

const std::uint32_t* KeyMap::find(const std::uint64_t* key) const {
    const std::size_t slot = slot_of(key);
    return used_[slot] != 0 ? &values_[slot] : nullptr;
}

std::pair<std::uint32_t*, bool> KeyMap::insert(const std::uint64_t* key, std::uint32_t value) {
    std::size_t slot = slot_of(key);
    if (used_[slot] != 0) {
        return {&values_[slot], false};
    }
    // With 16 slots the ninth new key grows the table, since 18 > 16. The slot found before is
    // then out of date and is looked up again.
    if ((count_ + 1) * 2 > used_.size()) {
        grow();
        slot = slot_of(key);
    }
    std::copy(key, key + words_, keys_.begin() + static_cast<std::ptrdiff_t>(slot * words_));
    values_[slot] = value;
    used_[slot] = 1;
    ++count_;
    return {&values_[slot], true};
}

void KeyMap::grow() {
    std::vector<std::uint64_t> keys(keys_.size() * 2, 0);
    std::vector<std::uint32_t> values(values_.size() * 2, 0);
    std::vector<std::uint8_t> used(used_.size() * 2, 0);
    // After the swaps the members are the empty, larger arrays that slot_of() probes, and the
    // locals hold the old entries.
    keys.swap(keys_);
    values.swap(values_);
    used.swap(used_);
    for (std::size_t slot = 0; slot < used.size(); ++slot) {
        if (used[slot] != 0) {
            const std::size_t to = slot_of(keys.data() + slot * words_);
            std::copy(keys.begin() + static_cast<std::ptrdiff_t>(slot * words_),
                      keys.begin() + static_cast<std::ptrdiff_t>((slot + 1) * words_),
                      keys_.begin() + static_cast<std::ptrdiff_t>(to * words_));
            values_[to] = values[slot];
            used_[to] = 1;
        }
    }
}

void KeyMap::clear() {
    count_ = 0;
    keys_.assign(kFirstSlots * words_, 0);
    values_.assign(kFirstSlots, 0);
    used_.assign(kFirstSlots, 0);
}
