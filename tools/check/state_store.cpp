// Hashing and probing for the state store.
#include "state_store.hpp"

#include <algorithm>

StateStore::StateStore(std::size_t key_size) : key_size_(key_size), slots_(1024, 0) {}

std::uint64_t StateStore::hash(const std::int32_t* key) const {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (std::size_t i = 0; i < key_size_; ++i) {
        h ^= static_cast<std::uint32_t>(key[i]);
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    }
    return h;
}

bool StateStore::equal(std::uint32_t id, const std::int32_t* key) const {
    return std::equal(key, key + key_size_, this->key(id));
}

// The slot holding the key, or the empty slot where it would go.
std::size_t StateStore::slot_of(const std::int32_t* key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hash(key)) & mask;
    while (slots_[slot] != 0 && !equal(slots_[slot] - 1, key)) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

std::optional<std::uint32_t> StateStore::find(const std::int32_t* key) const {
    const std::uint32_t entry = slots_[slot_of(key)];
    if (entry == 0) {
        return std::nullopt;
    }
    return entry - 1;
}

std::pair<std::uint32_t, bool> StateStore::insert(const std::int32_t* key) {
    const std::size_t slot = slot_of(key);
    if (slots_[slot] != 0) {
        return {slots_[slot] - 1, false};
    }
    const auto id = static_cast<std::uint32_t>(count_);
    keys_.insert(keys_.end(), key, key + key_size_);
    slots_[slot] = id + 1;
    ++count_;
    if (count_ * 2 > slots_.size()) {
        grow();
    }
    return {id, true};
}

void StateStore::grow() {
    slots_.assign(slots_.size() * 2, 0);
    for (std::uint32_t id = 0; id < count_; ++id) {
        slots_[slot_of(key(id))] = id + 1;
    }
}
