// Linear probing over a power-of-two table, grown at half full.
#include "search/key_map.hpp"

#include <algorithm>

#include "search/key_hash.hpp"

namespace {

constexpr std::size_t kFirstSlots = 16;

}  // namespace

KeyMap::KeyMap(std::size_t words) : words_(words), slots_(kFirstSlots * (words + 1), 0) {}

std::size_t KeyMap::bytes() const {
    return slots_.capacity() * sizeof(std::uint64_t);
}

std::size_t KeyMap::slot_of(const std::uint64_t* key) const {
    const std::size_t mask = slots() - 1;
    for (std::size_t at = hash_key(key, words_) & mask;; at = (at + 1) & mask) {
        if (!used(at) || same_key(key, slot(at), words_)) {
            return at;
        }
    }
}

bool KeyMap::insert(const std::uint64_t* key, std::uint32_t value) {
    const std::size_t at = slot_of(key);
    if (used(at)) {
        return false;
    }
    put(at, key, value);
    return true;
}

// Fills the free slot `at` (where the key's probe ended), growing first
// when the table is half full.
void KeyMap::put(std::size_t at, const std::uint64_t* key, std::uint32_t value) {
    if ((count_ + 1) * 2 > slots()) {
        grow();
        at = slot_of(key);
    }
    std::uint64_t* to = slot(at);
    std::copy(key, key + words_, to);
    to[words_] = kUsed | value;
    ++count_;
}

void KeyMap::grow() {
    std::vector<std::uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    for (std::size_t from = 0; from < old.size(); from += stride()) {
        if (old[from + words_] != 0) {
            const std::uint64_t* entry = old.data() + from;
            std::copy(entry, entry + stride(), slot(slot_of(entry)));
        }
    }
}
