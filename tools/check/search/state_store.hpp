// The states a search has found: their keys numbered in the order found, in
// blocks that never move, with a hash index split into shards. A batch of
// new keys is inserted by several threads at once, shard by shard, and still
// numbered exactly as one thread inserting them in order would number them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class JobPool;

class StateStore {
  public:
    explicit StateStore(std::size_t words);

    std::size_t size() const { return count_; }
    std::size_t words() const { return words_; }
    const std::uint64_t* key(std::uint32_t id) const {
        return blocks_[id >> kBlockBits].get() + (id & kBlockMask) * words_;
    }

    std::uint64_t hash(const std::uint64_t* key) const;
    // Safe from many threads while nothing is inserted.
    std::optional<std::uint32_t> find(const std::uint64_t* key) const;
    // The number of the key, adding it when it is new; `.second` is true then.
    std::pair<std::uint32_t, bool> insert(const std::uint64_t* key);

    // A stretch of candidates to insert. A batch is a list of them, its
    // candidates in the order a single thread would insert them. A key
    // marked `optional` is added only when it is known already or added
    // earlier in the batch; otherwise it is left out.
    struct Segment {
        const std::uint64_t* keys;  // `words` per candidate
        const std::uint64_t* hashes;
        const std::uint8_t* optional;  // 1: optional
        std::size_t size;
    };
    // Candidates kept together, for a batch of one segment.
    struct Batch {
        explicit Batch(std::size_t key_words) : words(key_words) {}
        std::size_t words;
        std::vector<std::uint64_t> keys;
        std::vector<std::uint64_t> hashes;
        std::vector<std::uint8_t> optional;
        void add(const std::uint64_t* key, std::uint64_t hash, bool is_optional);
        // Candidates [first, first + count).
        Segment segment(std::size_t first, std::size_t count) const;
    };
    // For each candidate of the batch, by its place in the batch: its state
    // number, or kLeftOut. The vectors may hold more than the batch.
    static constexpr std::uint32_t kLeftOut = UINT32_MAX;
    struct Inserted {
        std::vector<std::uint32_t> ids;
        std::vector<std::uint8_t> added;  // 1: the candidate made a new state
    };
    void insert_batch(const std::vector<Segment>& batch, JobPool& pool, Inserted& inserted);

    // Bytes held by the keys and the index.
    std::size_t bytes() const;
    // Bytes kept between batches for the work of inserting one.
    std::size_t batch_work_bytes() const;
    // What one more state costs, on average, at the present load.
    std::size_t bytes_per_new_state() const;

  private:
    static constexpr std::uint32_t kBlockBits = 16;
    static constexpr std::uint32_t kBlockMask = (1u << kBlockBits) - 1;
    static constexpr std::uint32_t kShardBits = 8;
    static constexpr std::uint32_t kShards = 1u << kShardBits;
    // A slot holds 0 (empty) or an entry: in its low half a state number + 1,
    // or, during a batch, a candidate's sorted position + kPending + 1; in its high
    // half the low half of the key's hash, which places the entry and spares
    // reading keys that differ.
    static constexpr std::uint32_t kPending = 1u << 31;

    struct Shard {
        std::vector<std::uint64_t> slots = std::vector<std::uint64_t>(64, 0);
        std::size_t count = 0;
    };
    static std::uint32_t entry_of(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }
    static std::uint64_t slot_for(std::uint32_t entry, std::uint64_t hash) {
        return hash << 32 | entry;
    }
    static bool full(const Shard& shard) { return (shard.count + 1) * 4 > shard.slots.size() * 3; }

    // Candidates one thread takes in a pass over a batch: `size` of them
    // from the `first`th of segment `segment`, running on into the next.
    struct Range {
        std::uint32_t segment;
        std::uint32_t first;
        std::uint32_t position;  // in the batch
        std::uint32_t size;
    };
    // Calls visit(position, segment, index) for each candidate of the range.
    template <typename Visit>
    static void for_each_candidate(const std::vector<Segment>& batch, const Range& range,
                                   Visit&& visit) {
        std::size_t segment = range.segment;
        std::size_t index = range.first;
        for (std::uint32_t c = range.position; c < range.position + range.size; ++c, ++index) {
            while (index == batch[segment].size) {
                ++segment;
                index = 0;
            }
            visit(c, batch[segment], index);
        }
    }
    // A batch's candidates sorted by shard, each shard's in batch order,
    // and what inserting them found; kept to spare allocating it anew.
    struct BatchWork {
        std::vector<Range> ranges;
        std::vector<std::uint32_t> counts;   // per range and shard
        std::vector<std::uint32_t> place;    // per range and shard
        std::vector<std::uint32_t> starts;   // per shard, and the end
        std::vector<std::uint32_t> order;    // sorted position to batch position
        std::vector<std::uint64_t> hashes;   // by sorted position
        std::vector<std::uint64_t> keys;     // by sorted position
        std::vector<std::uint8_t> optional;  // by sorted position
        std::vector<std::uint32_t> slot;     // by sorted position: where it went
        // Per shard: the sorted position from which `slot` is good (the
        // shard's slots last grew for that candidate).
        std::vector<std::uint32_t> slots_good_from;
        std::vector<std::uint32_t> same_as;   // by batch position: its key's first
        std::vector<std::uint32_t> first_id;  // per range, and the end
        std::size_t bytes() const;
    };

    const std::uint64_t* slot_entry_key(std::uint32_t entry) const;
    std::size_t probe(const Shard& shard, const std::uint64_t* key, std::uint64_t hash) const;
    std::size_t cut_into_ranges(const std::vector<Segment>& batch);
    void sort_by_shard(const std::vector<Segment>& batch, JobPool& pool, unsigned threads);
    void prefetch_for_claim(const Shard& shard, std::uint32_t k, std::uint32_t end) const;
    void claim_slots(std::uint32_t shard, Inserted& inserted);
    void number_new_keys(const std::vector<Segment>& batch, JobPool& pool, unsigned threads,
                         Inserted& inserted);
    void settle_slots(std::uint32_t shard, Inserted& inserted);
    static void grow(Shard& shard);
    void append_key(const std::uint64_t* key);
    // Blocks for `count` keys, the new ones to be written with key_at.
    void grow_keys(std::size_t count);
    std::uint64_t* key_at(std::uint32_t id) {
        return blocks_[id >> kBlockBits].get() + (id & kBlockMask) * words_;
    }
    static std::uint32_t shard_of(std::uint64_t hash) {
        return static_cast<std::uint32_t>(hash >> (64 - kShardBits));
    }

    std::size_t words_;
    std::size_t count_ = 0;
    std::vector<std::unique_ptr<std::uint64_t[]>> blocks_;
    std::vector<Shard> shards_;
    BatchWork work_;
};
