// Hashing, probing and the sharded batch insertion of the state store.
#include "state_store.hpp"

#include <algorithm>

#include "jobs.hpp"
#include "key_hash.hpp"

namespace {

// Threads pay for themselves only on a batch of this many keys or more.
constexpr std::size_t kBatchForThreads = 16384;
// The ranges a batch is cut into for its passes over all candidates.
constexpr std::size_t kRanges = 64;

}  // namespace

// Keeps each distinct key once and gives it a number, its position in the key blocks. The top bits
// of a hash pick the shard and the low bits the first slot in it, from where probe walks on to the
// key or to an empty slot; find, insert and insert_batch all rest on that walk. insert_batch
// shares out its work so that no two jobs write the same element: some passes go by range of
// candidates, others by shard. Between those passes new keys sit in the slots as pending entries,
// which it replaces with state numbers before it returns.
StateStore::StateStore(std::size_t words) : words_(words), shards_(kShards) {}

// The vectors keep their capacity, so a batch filled again need not allocate until it outgrows its
// earlier size.
void StateStore::Batch::clear() {
    keys.clear();
    hashes.clear();
    optional.clear();
}

// The hash is stored as given and later picks the shard and slot, so it must be what hash()
// returns for this key.
void StateStore::Batch::add(const std::uint64_t* key, std::uint64_t hash, bool is_optional) {
    keys.insert(keys.end(), key, key + words);
    hashes.push_back(hash);
    optional.push_back(is_optional ? 1 : 0);
}

// Candidates gained this way start as zeros, and so as not optional, until the caller writes them.
void StateStore::Batch::resize(std::size_t count) {
    keys.resize(count * words);
    hashes.resize(count);
    optional.resize(count);
}

std::size_t StateStore::Batch::bytes() const {
    return keys.capacity() * sizeof(std::uint64_t) + hashes.capacity() * sizeof(std::uint64_t) +
           optional.capacity();
}

std::uint64_t StateStore::hash(const std::uint64_t* key) const {
    return hash_key(key, words_);
}

// The entry must not be 0. Pending entries occur only during insert_batch, so callers outside it
// may pass a null batch.
const std::uint64_t* StateStore::slot_entry_key(std::uint32_t entry, const Batch* batch) const {
    if (entry > kPending) {
        return batch->keys.data() + static_cast<std::size_t>(entry - kPending - 1) * words_;
    }
    return key(entry - 1);
}

// The slot holding the key, or the empty slot where it would go.
std::size_t StateStore::probe(const Shard& shard, const std::uint64_t* key, std::uint64_t hash,
                              const Batch* batch) const {
    // Works as a mask because the slot count is a power of two: it starts at 64 and only doubles.
    const std::size_t mask = shard.slots.size() - 1;
    const std::uint64_t tag = hash & 0xffffffffULL;
    for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
        const std::uint64_t slot = shard.slots[at];
        // The walk ends because full() keeps at least a quarter of the slots empty. Different keys
        // can share a tag, so a match still needs the whole key compared.
        if (slot == 0 ||
            ((slot >> 32) == tag && same_key(slot_entry_key(entry_of(slot), batch), key, words_))) {
            return at;
        }
    }
}

// Hints the slot and the key of the candidate a few places after `k` in a
// shard's share of the batch, so that the waits for them overlap.
void StateStore::prefetch_ahead(const Shard& shard, const Batch& batch,
                                const std::vector<std::uint32_t>& order, std::uint32_t k,
                                std::uint32_t end) const {
    // Only a hint: if the shard grows in the meantime the slot fetched is the wrong one, but no
    // result changes.
    constexpr std::uint32_t kAhead = 16;
    if (k + kAhead < end) {
        const std::uint32_t c = order[k + kAhead];
        __builtin_prefetch(&shard.slots[batch.hashes[c] & (shard.slots.size() - 1)]);
        __builtin_prefetch(batch.keys.data() + static_cast<std::size_t>(c) * words_);
    }
}

// Doubles the slots; the stored half hashes place every entry again.
void StateStore::grow(Shard& shard) {
    std::vector<std::uint64_t> old(shard.slots.size() * 2, 0);
    old.swap(shard.slots);
    const std::size_t mask = shard.slots.size() - 1;
    for (const std::uint64_t slot : old) {
        if (slot != 0) {
            // No keys are compared, as the old slots hold distinct ones; this moves pending
            // entries just as well as numbered ones.
            std::size_t at = static_cast<std::size_t>(slot >> 32) & mask;
            while (shard.slots[at] != 0) {
                at = (at + 1) & mask;
            }
            shard.slots[at] = slot;
        }
    }
}

std::optional<std::uint32_t> StateStore::find(const std::uint64_t* key) const {
    return find(key, hash(key));
}

std::optional<std::uint32_t> StateStore::find(const std::uint64_t* key, std::uint64_t hash) const {
    const Shard& shard = shards_[shard_of(hash)];
    const std::uint32_t entry = entry_of(shard.slots[probe(shard, key, hash, nullptr)]);
    if (entry == 0) {
        return std::nullopt;
    }
    return entry - 1;
}

void StateStore::append_key(const std::uint64_t* key) {
    // A block holds 65536 keys, so key 65536 opens the second. Writing to the last block relies on
    // there being no spare blocks beyond the count.
    if ((count_ & kBlockMask) == 0) {
        blocks_.push_back(std::make_unique<std::uint64_t[]>((kBlockMask + 1) * words_));
    }
    std::copy(key, key + words_, blocks_.back().get() + (count_ & kBlockMask) * words_);
    ++count_;
}

std::pair<std::uint32_t, bool> StateStore::insert(const std::uint64_t* key) {
    const std::uint64_t h = hash(key);
    Shard& shard = shards_[shard_of(h)];
    std::size_t slot = probe(shard, key, h, nullptr);
    if (shard.slots[slot] != 0) {
        return {entry_of(shard.slots[slot]) - 1, false};
    }
    // Checked only for a new key, so looking up known ones never grows the shard. With 64 slots,
    // 48 keys fit and the 49th doubles them; the slot found before is then void and must be probed
    // again.
    if (full(shard)) {
        grow(shard);
        slot = probe(shard, key, h, nullptr);
    }
    const auto id = static_cast<std::uint32_t>(count_);
    append_key(key);
    shard.slots[slot] = slot_for(id + 1, h);
    ++shard.count;
    return {id, true};
}

// Sorts the candidates by shard, claims a slot for each new key, numbers the new keys in batch
// order, then puts the numbers into the slots and onto the repeats. Each pass needs the one before
// it finished.
void StateStore::insert_batch(const Batch& batch, JobPool& pool, Inserted& inserted) {
    const std::size_t n = batch.size();
    inserted.ids.assign(n, kLeftOut);
    inserted.added.assign(n, 0);
    std::vector<std::uint32_t> same_as(n, kLeftOut);  // an earlier candidate of the key
    const unsigned most = n < kBatchForThreads ? 1 : pool.size();
    // The batch in fixed ranges, each worked on by one thread at a time.
    const std::size_t ranges = std::min<std::size_t>(kRanges, n);
    const auto range_begin = [&](std::size_t r) {
        return static_cast<std::uint32_t>(n * r / ranges);
    };
    // The candidates of each shard, in batch order: counted per range, then
    // placed by each range from where the ranges before it end.
    std::vector<std::uint32_t> counts(ranges * kShards, 0);
    pool.run(
        ranges,
        [&](unsigned, std::size_t r) {
            for (std::uint32_t c = range_begin(r); c < range_begin(r + 1); ++c) {
                // Each range counts in a row of its own, so threads need no lock.
                ++counts[r * kShards + shard_of(batch.hashes[c])];
            }
        },
        most);
    std::vector<std::uint32_t> starts(kShards + 1, 0);
    std::vector<std::uint32_t> place(ranges * kShards, 0);
    for (std::uint32_t s = 0, at = 0; s < kShards; ++s) {
        starts[s] = at;
        for (std::size_t r = 0; r < ranges; ++r) {
            // If a shard starts at 10 and the first two ranges hold 2 and 3 of its candidates,
            // they write from 10 and 12, and the next range from 15.
            place[r * kShards + s] = at;
            at += counts[r * kShards + s];
        }
        starts[s + 1] = at;
    }
    std::vector<std::uint32_t> order(n);
    pool.run(
        ranges,
        [&](unsigned, std::size_t r) {
            for (std::uint32_t c = range_begin(r); c < range_begin(r + 1); ++c) {
                order[place[r * kShards + shard_of(batch.hashes[c])]++] = c;
            }
        },
        most);
    const auto candidate_key = [&](std::uint32_t c) { return batch.keys.data() + c * words_; };
    pool.run(
        kShards,
        [&](unsigned, std::size_t s) {
            Shard& shard = shards_[s];
            // One job handles all of a shard's candidates, in batch order, so the earliest one
            // that may add a key claims it, whatever the threads do.
            for (std::uint32_t k = starts[s]; k < starts[s + 1]; ++k) {
                prefetch_ahead(shard, batch, order, k, starts[s + 1]);
                const std::uint32_t c = order[k];
                std::size_t slot = probe(shard, candidate_key(c), batch.hashes[c], &batch);
                const std::uint32_t entry = entry_of(shard.slots[slot]);
                // The key was claimed earlier in this batch and has no number yet, so the claiming
                // candidate is noted for the last pass.
                if (entry > kPending) {
                    same_as[c] = entry - kPending - 1;
                } else if (entry != 0) {
                    inserted.ids[c] = entry - 1;
                } else if (batch.optional[c] == 0) {
                    if (full(shard)) {
                        grow(shard);
                        slot = probe(shard, candidate_key(c), batch.hashes[c], &batch);
                    }
                    shard.slots[slot] = slot_for(kPending + 1 + c, batch.hashes[c]);
                    ++shard.count;
                    inserted.added[c] = 1;
                }
            }
        },
        most);
    // The new keys are numbered in batch order: each range from where the
    // ranges before it end.
    std::vector<std::uint32_t> first_id(ranges + 1, static_cast<std::uint32_t>(count_));
    for (std::size_t r = 0; r < ranges; ++r) {
        const auto added = std::count(inserted.added.begin() + range_begin(r),
                                      inserted.added.begin() + range_begin(r + 1), 1);
        // With 500 states stored and 3 new keys in the first range, the second numbers from 503.
        first_id[r + 1] = first_id[r] + static_cast<std::uint32_t>(added);
    }
    // All blocks are made here, before the threads start, so that they only write keys into memory
    // already in place.
    grow_keys(first_id[ranges]);
    pool.run(
        ranges,
        [&](unsigned, std::size_t r) {
            std::uint32_t id = first_id[r];
            for (std::uint32_t c = range_begin(r); c < range_begin(r + 1); ++c) {
                if (inserted.added[c] != 0) {
                    inserted.ids[c] = id;
                    std::copy(candidate_key(c), candidate_key(c) + words_, key_at(id++));
                }
            }
        },
        most);
    pool.run(
        kShards,
        [&](unsigned, std::size_t s) {
            Shard& shard = shards_[s];
            for (std::uint32_t k = starts[s]; k < starts[s + 1]; ++k) {
                prefetch_ahead(shard, batch, order, k, starts[s + 1]);
                const std::uint32_t c = order[k];
                if (inserted.added[c] != 0) {
                    // Probes afresh because the shard may have grown since the claim. The batch is
                    // still needed, as other slots on the way may be pending.
                    shard.slots[probe(shard, candidate_key(c), batch.hashes[c], &batch)] =
                        slot_for(inserted.ids[c] + 1, batch.hashes[c]);
                }
            }
        },
        most);
    pool.run(
        ranges,
        [&](unsigned, std::size_t r) {
            for (std::uint32_t c = range_begin(r); c < range_begin(r + 1); ++c) {
                if (same_as[c] != kLeftOut) {
                    // The candidate pointed to made the state itself, so its number was set in the
                    // numbering pass and is not written here.
                    inserted.ids[c] = inserted.ids[same_as[c]];
                }
            }
        },
        most);
}

// Also raises the count at once, so the new numbers have no valid key until the caller writes
// them.
void StateStore::grow_keys(std::size_t count) {
    while (blocks_.size() * (kBlockMask + 1) < count) {
        blocks_.push_back(std::make_unique<std::uint64_t[]>((kBlockMask + 1) * words_));
    }
    count_ = count;
}

std::size_t StateStore::bytes() const {
    std::size_t total = blocks_.size() * (kBlockMask + 1) * words_ * sizeof(std::uint64_t);
    for (const Shard& shard : shards_) {
        total += shard.slots.capacity() * sizeof(std::uint64_t);
    }
    return total;
}

// For keys of 2 words this gives 16 + 24 = 40 bytes; three slots a key is just above the 8/3 held
// at the lower load.
std::size_t StateStore::bytes_per_new_state() const {
    // A key, and a slot at a load of between three eighths and three
    // quarters.
    return words_ * sizeof(std::uint64_t) + 3 * sizeof(std::uint64_t);
}
