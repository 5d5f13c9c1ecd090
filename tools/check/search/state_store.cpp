// Hashing, probing and the sharded batch insertion of the state store.
#include "search/state_store.hpp"

#include <algorithm>

#include "search/jobs.hpp"
#include "search/key_hash.hpp"

namespace {

// Threads pay for themselves only on a batch of this many keys or more.
constexpr std::size_t kBatchForThreads = 16384;
// The candidates of a range, what one thread takes in a pass over all: so
// many that a range's share of each shard fills a few cache lines, which
// no other thread writes to.
constexpr std::size_t kRangeCandidates = 8192;

// Grows `v` to at least `n` elements; it never shrinks, so that a batch
// after a larger one sets nothing twice.
template <typename T>
void hold_at_least(std::vector<T>& v, std::size_t n) {
    if (v.size() < n) {
        v.resize(n);
    }
}

}  // namespace

StateStore::StateStore(std::size_t words) : words_(words), shards_(kShards) {}

void StateStore::Batch::add(const std::uint64_t* key, std::uint64_t hash, bool is_optional) {
    keys.insert(keys.end(), key, key + words);
    hashes.push_back(hash);
    optional.push_back(is_optional ? 1 : 0);
}

StateStore::Segment StateStore::Batch::segment(std::size_t first, std::size_t count) const {
    return {keys.data() + first * words, hashes.data() + first, optional.data() + first, count};
}

std::uint64_t StateStore::hash(const std::uint64_t* key) const {
    return hash_key(key, words_);
}

const std::uint64_t* StateStore::slot_entry_key(std::uint32_t entry) const {
    if (entry > kPending) {
        return work_.keys.data() + static_cast<std::size_t>(entry - kPending - 1) * words_;
    }
    return key(entry - 1);
}

// The slot holding the key, or the empty slot where it would go.
std::size_t StateStore::probe(const Shard& shard, const std::uint64_t* key,
                              std::uint64_t hash) const {
    const std::size_t mask = shard.slots.size() - 1;
    const std::uint64_t tag = hash & 0xffffffffULL;
    for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
        const std::uint64_t slot = shard.slots[at];
        if (slot == 0 ||
            ((slot >> 32) == tag && same_key(slot_entry_key(entry_of(slot)), key, words_))) {
            return at;
        }
    }
}

// Doubles the slots; the stored half hashes place every entry again.
void StateStore::grow(Shard& shard) {
    std::vector<std::uint64_t> old(shard.slots.size() * 2, 0);
    old.swap(shard.slots);
    const std::size_t mask = shard.slots.size() - 1;
    for (const std::uint64_t slot : old) {
        if (slot != 0) {
            std::size_t at = static_cast<std::size_t>(slot >> 32) & mask;
            while (shard.slots[at] != 0) {
                at = (at + 1) & mask;
            }
            shard.slots[at] = slot;
        }
    }
}

std::optional<std::uint32_t> StateStore::find(const std::uint64_t* key) const {
    const std::uint64_t h = hash(key);
    const Shard& shard = shards_[shard_of(h)];
    const std::uint32_t entry = entry_of(shard.slots[probe(shard, key, h)]);
    if (entry == 0) {
        return std::nullopt;
    }
    return entry - 1;
}

void StateStore::append_key(const std::uint64_t* key) {
    if ((count_ & kBlockMask) == 0) {
        blocks_.push_back(
            std::make_unique_for_overwrite<std::uint64_t[]>((kBlockMask + 1) * words_));
    }
    std::copy(key, key + words_, blocks_.back().get() + (count_ & kBlockMask) * words_);
    ++count_;
}

std::pair<std::uint32_t, bool> StateStore::insert(const std::uint64_t* key) {
    const std::uint64_t h = hash(key);
    Shard& shard = shards_[shard_of(h)];
    std::size_t slot = probe(shard, key, h);
    if (shard.slots[slot] != 0) {
        return {entry_of(shard.slots[slot]) - 1, false};
    }
    if (full(shard)) {
        grow(shard);
        slot = probe(shard, key, h);
    }
    const auto id = static_cast<std::uint32_t>(count_);
    append_key(key);
    shard.slots[slot] = slot_for(id + 1, h);
    ++shard.count;
    return {id, true};
}

// The passes over a batch: its candidates sorted by shard; each shard's
// looked up and the new ones claimed, as pending entries; the new keys
// numbered in batch order and stored; each shard's pending entries turned
// into numbers.
void StateStore::insert_batch(const std::vector<Segment>& batch, JobPool& pool,
                              Inserted& inserted) {
    const std::size_t n = cut_into_ranges(batch);
    hold_at_least(inserted.ids, n);
    hold_at_least(inserted.added, n);
    hold_at_least(work_.same_as, n);
    const unsigned threads = n < kBatchForThreads ? 1 : pool.size();
    sort_by_shard(batch, pool, threads);
    pool.run(
        kShards,
        [&](unsigned, std::size_t s) { claim_slots(static_cast<std::uint32_t>(s), inserted); },
        threads);
    number_new_keys(batch, pool, threads, inserted);
    pool.run(
        kShards,
        [&](unsigned, std::size_t s) { settle_slots(static_cast<std::uint32_t>(s), inserted); },
        threads);
}

// Cuts the batch into ranges of kRangeCandidates (the last fewer); returns
// the number of candidates.
std::size_t StateStore::cut_into_ranges(const std::vector<Segment>& batch) {
    work_.ranges.clear();
    std::size_t position = 0;
    for (std::size_t s = 0; s < batch.size(); ++s) {
        for (std::size_t i = 0; i < batch[s].size; ++i, ++position) {
            if (position % kRangeCandidates == 0) {
                work_.ranges.push_back({static_cast<std::uint32_t>(s),
                                        static_cast<std::uint32_t>(i),
                                        static_cast<std::uint32_t>(position), 0});
            }
            ++work_.ranges.back().size;
        }
    }
    return position;
}

// Counts each range's candidates of each shard, then copies each from
// where the ranges before it end, so that each shard's stay in batch order.
void StateStore::sort_by_shard(const std::vector<Segment>& batch, JobPool& pool, unsigned threads) {
    const std::size_t ranges = work_.ranges.size();
    work_.counts.assign(ranges * kShards, 0);
    pool.run(
        ranges,
        [&](unsigned, std::size_t r) {
            for_each_candidate(batch, work_.ranges[r],
                               [&](std::uint32_t, const Segment& segment, std::size_t i) {
                                   ++work_.counts[r * kShards + shard_of(segment.hashes[i])];
                               });
        },
        threads);
    work_.starts.assign(kShards + 1, 0);
    work_.place.resize(ranges * kShards);
    for (std::uint32_t s = 0, at = 0; s < kShards; ++s) {
        work_.starts[s] = at;
        for (std::size_t r = 0; r < ranges; ++r) {
            work_.place[r * kShards + s] = at;
            at += work_.counts[r * kShards + s];
        }
        work_.starts[s + 1] = at;
    }
    const std::size_t n = work_.starts[kShards];
    hold_at_least(work_.order, n);
    hold_at_least(work_.hashes, n);
    hold_at_least(work_.keys, n * words_);
    hold_at_least(work_.optional, n);
    hold_at_least(work_.slot, n);
    pool.run(
        ranges,
        [&](unsigned, std::size_t r) {
            for_each_candidate(batch, work_.ranges[r],
                               [&](std::uint32_t c, const Segment& segment, std::size_t i) {
                                   const std::uint32_t k =
                                       work_.place[r * kShards + shard_of(segment.hashes[i])]++;
                                   work_.order[k] = c;
                                   work_.hashes[k] = segment.hashes[i];
                                   work_.optional[k] = segment.optional[i];
                                   std::copy_n(segment.keys + i * words_, words_,
                                               work_.keys.data() + std::size_t{k} * words_);
                               });
        },
        threads);
    work_.first_id.assign(ranges + 1, static_cast<std::uint32_t>(count_));
    work_.slots_good_from.assign(kShards, 0);
}

// Hints the slot of the candidate well after `k`, and the stored key named
// by the slot of the one half as far, so that the waits for them overlap.
void StateStore::prefetch_for_claim(const Shard& shard, std::uint32_t k, std::uint32_t end) const {
    constexpr std::uint32_t kAhead = 32;
    const std::size_t mask = shard.slots.size() - 1;
    if (k + kAhead < end) {
        __builtin_prefetch(&shard.slots[work_.hashes[k + kAhead] & mask]);
    }
    if (k + kAhead / 2 < end) {
        const std::uint64_t hash = work_.hashes[k + kAhead / 2];
        const std::uint64_t slot = shard.slots[hash & mask];
        const std::uint32_t entry = entry_of(slot);
        if (entry != 0 && entry <= kPending && (slot >> 32) == (hash & 0xffffffffULL)) {
            __builtin_prefetch(key(entry - 1));
        }
    }
}

// Looks each candidate of the shard up: known, a repeat of one earlier in
// the batch, or new, when it takes a slot as a pending entry unless it is
// optional.
void StateStore::claim_slots(std::uint32_t s, Inserted& inserted) {
    Shard& shard = shards_[s];
    const std::uint32_t end = work_.starts[s + 1];
    for (std::uint32_t k = work_.starts[s]; k < end; ++k) {
        prefetch_for_claim(shard, k, end);
        const std::uint32_t c = work_.order[k];
        const std::uint64_t hash = work_.hashes[k];
        const std::uint64_t* candidate = work_.keys.data() + std::size_t{k} * words_;
        std::size_t slot = probe(shard, candidate, hash);
        const std::uint32_t entry = entry_of(shard.slots[slot]);
        inserted.ids[c] = kLeftOut;
        inserted.added[c] = 0;
        work_.same_as[c] = kLeftOut;
        if (entry > kPending) {
            work_.same_as[c] = work_.order[entry - kPending - 1];
        } else if (entry != 0) {
            inserted.ids[c] = entry - 1;
        } else if (work_.optional[k] == 0) {
            if (full(shard)) {
                grow(shard);
                slot = probe(shard, candidate, hash);
                work_.slots_good_from[s] = k;
            }
            shard.slots[slot] = slot_for(kPending + 1 + k, hash);
            work_.slot[k] = static_cast<std::uint32_t>(slot);
            ++shard.count;
            inserted.added[c] = 1;
        }
    }
}

// Numbers the new keys in batch order, each range from where the ranges
// before it end, and stores them.
void StateStore::number_new_keys(const std::vector<Segment>& batch, JobPool& pool, unsigned threads,
                                 Inserted& inserted) {
    const std::size_t ranges = work_.ranges.size();
    for (std::size_t r = 0; r < ranges; ++r) {
        const Range& range = work_.ranges[r];
        const auto added = std::count(inserted.added.begin() + range.position,
                                      inserted.added.begin() + range.position + range.size, 1);
        work_.first_id[r + 1] = work_.first_id[r] + static_cast<std::uint32_t>(added);
    }
    grow_keys(work_.first_id[ranges]);
    pool.run(
        ranges,
        [&](unsigned, std::size_t r) {
            std::uint32_t id = work_.first_id[r];
            for_each_candidate(batch, work_.ranges[r],
                               [&](std::uint32_t c, const Segment& segment, std::size_t i) {
                                   if (inserted.added[c] != 0) {
                                       inserted.ids[c] = id;
                                       std::copy_n(segment.keys + i * words_, words_, key_at(id));
                                       ++id;
                                   }
                               });
        },
        threads);
}

// Turns the shard's pending entries into state numbers, at the slots they
// took unless the shard grew after, and gives each repeat its first's number.
void StateStore::settle_slots(std::uint32_t s, Inserted& inserted) {
    constexpr std::uint32_t kAhead = 24;
    Shard& shard = shards_[s];
    const std::uint32_t good_from = work_.slots_good_from[s];
    const std::uint32_t end = work_.starts[s + 1];
    for (std::uint32_t k = work_.starts[s]; k < end; ++k) {
        if (k + kAhead < end && k + kAhead >= good_from &&
            inserted.added[work_.order[k + kAhead]] != 0) {
            __builtin_prefetch(&shard.slots[work_.slot[k + kAhead]], 1);
        }
        const std::uint32_t c = work_.order[k];
        if (inserted.added[c] != 0) {
            const std::size_t slot =
                k >= good_from
                    ? work_.slot[k]
                    : probe(shard, work_.keys.data() + std::size_t{k} * words_, work_.hashes[k]);
            shard.slots[slot] = slot_for(inserted.ids[c] + 1, work_.hashes[k]);
        } else if (work_.same_as[c] != kLeftOut) {
            inserted.ids[c] = inserted.ids[work_.same_as[c]];
        }
    }
}

void StateStore::grow_keys(std::size_t count) {
    while (blocks_.size() * (kBlockMask + 1) < count) {
        blocks_.push_back(
            std::make_unique_for_overwrite<std::uint64_t[]>((kBlockMask + 1) * words_));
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

std::size_t StateStore::BatchWork::bytes() const {
    return ranges.capacity() * sizeof(Range) +
           (counts.capacity() + place.capacity() + starts.capacity() + order.capacity() +
            slot.capacity() + slots_good_from.capacity() + same_as.capacity() +
            first_id.capacity()) *
               sizeof(std::uint32_t) +
           (hashes.capacity() + keys.capacity()) * sizeof(std::uint64_t) + optional.capacity();
}

std::size_t StateStore::batch_work_bytes() const {
    return work_.bytes();
}

std::size_t StateStore::bytes_per_new_state() const {
    // A key, and a slot at a load of between three eighths and three
    // quarters.
    return words_ * sizeof(std::uint64_t) + 3 * sizeof(std::uint64_t);
}
