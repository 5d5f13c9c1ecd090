// The layered breadth-first search, its drop reduction, the settling of
// states that cannot reach the goal by following their pruned drops after
// all, and the sweeps that find which states can still reach the goal.
#include "search/search.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <optional>

#include "search/jobs.hpp"
#include "search/key_hash.hpp"
#include "search/process_memory.hpp"

namespace {

constexpr std::size_t kChunkStates = 512;
constexpr std::size_t kBatchChunks = 512;
constexpr std::size_t kChunksForThreads = 8;

// The successors one chunk of states produced, for the store to sort out.
struct alignas(64) ChunkOut {
    explicit ChunkOut(std::size_t words) : words(words) {}
    std::size_t words;
    std::vector<std::uint64_t> keys;
    std::vector<std::uint64_t> hashes;
    std::vector<std::uint8_t> prunable;
    std::vector<std::uint32_t> parent;
    std::vector<std::uint16_t> move;
    std::vector<std::int32_t> rule;
    std::size_t expanded = 0;

    std::size_t bytes() const {
        return keys.capacity() * 8 + hashes.capacity() * 8 + prunable.capacity() +
               parent.capacity() * 4 + move.capacity() * 2 + rule.capacity() * 4;
    }
    void clear() {
        keys.clear();
        hashes.clear();
        prunable.clear();
        parent.clear();
        move.clear();
        rule.clear();
        expanded = 0;
    }
    void add(const std::uint64_t* key, std::uint64_t hash, std::uint32_t from, std::uint32_t by,
             std::int32_t by_rule) {
        keys.insert(keys.end(), key, key + words);
        hashes.push_back(hash);
        prunable.push_back(0);
        parent.push_back(from);
        move.push_back(static_cast<std::uint16_t>(by));
        rule.push_back(by_rule);
    }
};

// Candidates [first, first + size) of a chunk's successors.
struct Piece {
    const ChunkOut* out;
    std::size_t first;
    std::size_t size;
};

struct PrunedDrop {
    std::uint32_t from;
    std::uint32_t move;
};

// Whether an outcome leads to a state the search keeps: a rule won and
// changed something, and the game goes on, unless it ended in the goal room.
bool leads_on(const Outcome& out, const std::uint64_t* from, const MoveModel& model,
              const GoalCondition& goal) {
    if (out.rule < 0 || same_key(out.key, from, model.words())) {
        return false;
    }
    return !out.quits || goal.reached(model.codec(), out.key);
}

class Searcher {
  public:
    Searcher(const MoveModel& model, std::vector<Transitions>& workers, JobPool& pool,
             const SearchOptions& options)
        : model_(model),
          workers_(workers),
          pool_(pool),
          options_(options),
          result_(model.words()),
          pace_(options.progress_seconds) {}

    SearchResult run(const std::uint64_t* start);

  private:
    bool goal(const std::uint64_t* key) const { return options_.goal.reached(model_.codec(), key); }
    bool done() const {
        return result_.stopped() || (options_.stop_at_goal && result_.first_goal >= 0);
    }
    void add_start(const std::uint64_t* start);
    void expand_layers(std::uint32_t begin, bool breadth_first);
    void expand_range(std::uint32_t begin, std::uint32_t end);
    void expand_chunk(Transitions& worker, std::uint32_t begin, std::uint32_t end, ChunkOut& out);
    void mark_prunable(Transitions& worker, ChunkOut& out);
    bool reversible(Transitions& worker, const std::uint64_t* from, const std::uint64_t* dropped,
                    std::int32_t rule);
    void insert(std::vector<ChunkOut>& outs, std::size_t count);
    // Whether a successor from outs[chunk][index] on is not stored yet.
    bool any_new(const std::vector<ChunkOut>& outs, std::size_t count, std::size_t chunk,
                 std::size_t index) const;
    void insert_pieces(const std::vector<Piece>& pieces);
    std::size_t note_bytes();
    void tell_progress(std::uint32_t layer_end);
    std::size_t batch_chunks() const;
    std::size_t room_for_states();
    bool settle_dead_states();
    std::size_t cache_bytes() const {
        std::size_t total = 0;
        for (const Transitions& worker : workers_) {
            total += worker.cache_bytes();
        }
        return total;
    }

    const MoveModel& model_;
    std::vector<Transitions>& workers_;
    JobPool& pool_;
    SearchOptions options_;
    SearchResult result_;
    std::vector<PrunedDrop> pruned_;
    StateStore::Inserted inserted_;
    std::size_t buffer_bytes_ = 0;       // what the last batch's buffers hold
    double candidates_per_state_ = 8.0;  // new states a state made, lately
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    ProgressPace pace_;
    bool may_prune_ = false;
};

void Searcher::add_start(const std::uint64_t* start) {
    result_.states.insert(start);
    result_.parent.push_back(0);
    result_.parent_move.push_back(0);
    result_.layer_starts.push_back(0);
    if (goal(start)) {
        result_.first_goal = 0;
    }
}

// Expands the states from `begin` on, layer after layer, until the queue is
// empty or the search is done. In the breadth-first phase the layers are
// recorded, and each one completed without a pruned drop extends the depth
// within which every state is known.
void Searcher::expand_layers(std::uint32_t begin, bool breadth_first) {
    for (std::uint32_t layer = begin; !done();) {
        const auto end = static_cast<std::uint32_t>(result_.states.size());
        if (layer == end) {
            return;
        }
        if (breadth_first) {
            result_.layer_starts.push_back(end);
        }
        expand_range(layer, end);
        tell_progress(end);
        if (breadth_first && !result_.stopped() && pruned_.empty()) {
            const bool goal_stop = options_.stop_at_goal && result_.first_goal >= 0;
            result_.complete_depth =
                static_cast<std::int32_t>(result_.layer_starts.size()) - (goal_stop ? 2 : 1);
        }
        layer = end;
    }
}

void Searcher::expand_range(std::uint32_t begin, std::uint32_t end) {
    std::vector<ChunkOut> outs(kBatchChunks, ChunkOut(model_.words()));
    for (std::uint32_t at = begin; at < end && !done();) {
        if (note_bytes() >= options_.max_bytes - options_.max_bytes / 8) {
            result_.memory_hit = true;
            return;
        }
        const std::size_t chunks =
            std::min(batch_chunks(), (end - at + kChunkStates - 1) / kChunkStates);
        // A few chunks are quicker on one thread than threads are to start.
        pool_.run(
            chunks,
            [&](unsigned worker, std::size_t c) {
                const auto lo = static_cast<std::uint32_t>(at + c * kChunkStates);
                const auto hi =
                    static_cast<std::uint32_t>(std::min<std::size_t>(end, lo + kChunkStates));
                outs[c].clear();
                expand_chunk(workers_[worker], lo, hi, outs[c]);
            },
            chunks < kChunksForThreads ? 1 : pool_.size());
        buffer_bytes_ = 0;
        for (const ChunkOut& out : outs) {
            buffer_bytes_ += out.bytes();
        }
        std::size_t expanded = 0;
        std::size_t candidates = 0;
        for (std::size_t c = 0; c < chunks; ++c) {
            expanded += outs[c].expanded;
            candidates += outs[c].hashes.size();
        }
        if (expanded > 0) {
            candidates_per_state_ = static_cast<double>(candidates) / static_cast<double>(expanded);
        }
        insert(outs, chunks);
        at = static_cast<std::uint32_t>(std::min<std::size_t>(end, at + chunks * kChunkStates));
    }
}

void Searcher::expand_chunk(Transitions& worker, std::uint32_t begin, std::uint32_t end,
                            ChunkOut& out) {
    const std::size_t words = model_.words();
    for (std::uint32_t id = begin; id < end; ++id) {
        const std::uint64_t* key = result_.states.key(id);
        if (goal(key)) {
            continue;
        }
        ++out.expanded;
        // Half the successors already known are the state this one was
        // reached from, a move taken back: known without a look in the store.
        const std::uint64_t* parent = result_.states.key(result_.parent[id]);
        for (const std::uint32_t move : model_.active_moves(model_.codec().room(key))) {
            worker.play(key, move, [&](const Outcome& o) {
                if (leads_on(o, key, model_, options_.goal) && !same_key(o.key, parent, words)) {
                    out.add(o.key, result_.states.hash(o.key), id, move, o.rule);
                }
            });
        }
    }
    if (may_prune_) {
        mark_prunable(worker, out);
    }
}

// Marks the successors that a drop made and one command takes back. A drop
// that meets the goal (an item left here, or not here) is never pruned.
void Searcher::mark_prunable(Transitions& worker, ChunkOut& out) {
    const std::size_t words = model_.words();
    for (std::size_t k = 0; k < out.rule.size(); ++k) {
        if (model_.drop_only(out.rule[k]) && !goal(out.keys.data() + k * words)) {
            out.prunable[k] = reversible(worker, result_.states.key(out.parent[k]),
                                         out.keys.data() + k * words, out.rule[k])
                                  ? 1
                                  : 0;
        }
    }
}

// Whether one move from the state after the drop leads back to the state
// before it; only moves that can take a dropped item are tried.
bool Searcher::reversible(Transitions& worker, const std::uint64_t* from,
                          const std::uint64_t* dropped, std::int32_t rule) {
    for (const ResolvedEffect& effect : model_.rule(rule).effects) {
        if (effect.index == kNoRecord) {
            continue;
        }
        for (const std::uint32_t move : model_.take_moves(static_cast<std::size_t>(effect.index))) {
            bool back = false;
            worker.play(dropped, move, [&](const Outcome& o) {
                back = back || (o.rule >= 0 && !o.quits && same_key(o.key, from, model_.words()));
            });
            if (back) {
                return true;
            }
        }
    }
    return false;
}

// "search: layer 12: 1234567 new states, 9876543 in all, 512.0 MB, 3.21 s"
void Searcher::tell_progress(std::uint32_t layer_end) {
    if (options_.progress == nullptr || result_.states.size() < options_.progress_from ||
        !pace_.due()) {
        return;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    *options_.progress << "search: layer " << result_.layer_starts.size() - 1 << ": "
                       << result_.states.size() - layer_end << " new states, "
                       << result_.states.size() << " in all, " << note_bytes() / (1 << 20)
                       << " MB, " << static_cast<long>(seconds) << " s" << std::endl;
}

// The chunks of the next batch: as many as kBatchChunks, and no more than
// keep its buffers within a sixteenth of the memory budget (or 256 MB), at
// the new states per state the last batch made.
std::size_t Searcher::batch_chunks() const {
    const std::size_t budget =
        std::min<std::size_t>(options_.max_bytes / 16, std::size_t{256} << 20);
    // A candidate's key, hash and mark in its chunk, in the batch and in its
    // shard's share, its parent and move, its number, and where it went.
    const double candidate = static_cast<double>(model_.words() * 24 + 24 + 2 + 6 + 5 + 12);
    const double chunk = std::max(1.0, candidates_per_state_) * candidate * kChunkStates;
    return std::clamp<std::size_t>(static_cast<std::size_t>(static_cast<double>(budget) / chunk), 1,
                                   kBatchChunks);
}

// The bytes the search holds now, noted in the peak.
std::size_t Searcher::note_bytes() {
    // What the search holds by its own count, or all the process holds
    // (threads, engines and allocator slack too), whichever is more.
    const std::size_t held = result_.bytes() + cache_bytes() + buffer_bytes_ +
                             result_.states.batch_work_bytes() + inserted_.ids.capacity() * 5 +
                             pruned_.capacity() * sizeof(PrunedDrop);
    const std::size_t bytes = std::max(held, resident_bytes());
    result_.peak_bytes = std::max(result_.peak_bytes, bytes);
    return bytes;
}

// How many more states the budgets allow, counting what a batch holds.
std::size_t Searcher::room_for_states() {
    const std::size_t bytes = note_bytes();
    // A state's key, slot, parent and move, and a margin for the blocks and
    // slot tables that grow in steps.
    const std::size_t per_state =
        2 * (result_.states.bytes_per_new_state() + sizeof(std::uint32_t) + sizeof(std::uint16_t));
    // An eighth of the budget stays free for the caches and buffers that
    // grow during a batch.
    const std::size_t limit = options_.max_bytes - options_.max_bytes / 8;
    const std::size_t by_memory = limit > bytes ? (limit - bytes) / per_state : 0;
    const std::size_t by_count = options_.max_states > result_.states.size()
                                     ? options_.max_states - result_.states.size()
                                     : 0;
    if (by_memory == 0) {
        result_.memory_hit = true;
    } else if (by_count == 0) {
        result_.budget_hit = true;
    }
    return std::min(by_memory, by_count);
}

// Inserts the chunks' successors in chunk order, as one thread expanding
// the states in order would have met them: all at once when the budgets
// allow, else as many as they allow at a time, until they allow no more.
void Searcher::insert(std::vector<ChunkOut>& outs, std::size_t count) {
    std::size_t total = 0;
    for (std::size_t c = 0; c < count; ++c) {
        result_.expanded += outs[c].expanded;
        total += outs[c].hashes.size();
    }
    std::size_t chunk = 0;
    std::size_t index = 0;  // within outs[chunk]
    while (total > 0 && !done()) {
        // A store filled to exactly the budget is no budget hit while every
        // candidate left is a state already stored.
        if (result_.states.size() >= options_.max_states && !any_new(outs, count, chunk, index)) {
            return;
        }
        const std::size_t room = std::min(room_for_states(), total);
        if (room == 0) {
            return;
        }
        std::vector<Piece> pieces;
        for (std::size_t taken = 0; taken < room && chunk < count;) {
            const std::size_t size = outs[chunk].hashes.size();
            const std::size_t n = std::min(room - taken, size - index);
            if (n > 0) {
                pieces.push_back({&outs[chunk], index, n});
            }
            taken += n;
            index += n;
            if (index == size) {
                ++chunk;
                index = 0;
            }
        }
        total -= room;
        insert_pieces(pieces);
    }
}

bool Searcher::any_new(const std::vector<ChunkOut>& outs, std::size_t count, std::size_t chunk,
                       std::size_t index) const {
    const std::size_t words = model_.words();
    for (; chunk < count; ++chunk, index = 0) {
        for (std::size_t k = index; k < outs[chunk].hashes.size(); ++k) {
            if (!result_.states.find(outs[chunk].keys.data() + k * words)) {
                return true;
            }
        }
    }
    return false;
}

// Inserts the pieces as one batch and notes their new states, each piece on
// a thread of its own.
void Searcher::insert_pieces(const std::vector<Piece>& pieces) {
    const std::size_t words = model_.words();
    std::vector<StateStore::Segment> segments;
    std::vector<std::size_t> offset(pieces.size() + 1, 0);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const Piece& piece = pieces[p];
        segments.push_back({piece.out->keys.data() + piece.first * words,
                            piece.out->hashes.data() + piece.first,
                            piece.out->prunable.data() + piece.first, piece.size});
        offset[p + 1] = offset[p] + piece.size;
    }
    result_.states.insert_batch(segments, pool_, inserted_);
    result_.parent.resize(result_.states.size());
    result_.parent_move.resize(result_.states.size());
    std::vector<std::int64_t> first_goal(pieces.size(), -1);
    std::vector<std::vector<PrunedDrop>> pruned(pieces.size());
    pool_.run(
        pieces.size(),
        [&](unsigned, std::size_t p) {
            const Piece& piece = pieces[p];
            for (std::size_t i = 0; i < piece.size; ++i) {
                const std::size_t k = offset[p] + i;
                const std::size_t at = piece.first + i;
                const std::uint32_t id = inserted_.ids[k];
                if (inserted_.added[k] != 0) {
                    result_.parent[id] = piece.out->parent[at];
                    result_.parent_move[id] = piece.out->move[at];
                    if (first_goal[p] < 0 && goal(piece.out->keys.data() + at * words)) {
                        first_goal[p] = id;
                    }
                } else if (id == StateStore::kLeftOut) {
                    pruned[p].push_back({piece.out->parent[at], piece.out->move[at]});
                }
            }
        },
        pieces.size() < kChunksForThreads ? 1 : pool_.size());
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        if (result_.first_goal < 0 && first_goal[p] >= 0) {
            result_.first_goal = first_goal[p];
        }
        pruned_.insert(pruned_.end(), pruned[p].begin(), pruned[p].end());
    }
}

// Follows the pruned drops of every state that cannot reach the goal along
// the moves between stored states; returns whether there were any.
bool Searcher::settle_dead_states() {
    const std::size_t used = note_bytes();
    const std::vector<std::uint8_t> alive =
        can_reach_goal(result_, model_, workers_, pool_, options_.goal,
                       options_.max_bytes > used ? options_.max_bytes - used : 0);
    std::vector<PrunedDrop> kept;
    std::vector<PrunedDrop> now;
    for (const PrunedDrop& drop : pruned_) {
        (alive[drop.from] != 0 ? kept : now).push_back(drop);
    }
    pruned_ = std::move(kept);
    if (now.empty()) {
        return false;
    }
    std::vector<ChunkOut> outs(1, ChunkOut(model_.words()));
    for (const PrunedDrop& drop : now) {
        const std::uint64_t* key = result_.states.key(drop.from);
        workers_[0].play(key, drop.move, [&](const Outcome& o) {
            if (leads_on(o, key, model_, options_.goal)) {
                outs[0].add(o.key, result_.states.hash(o.key), drop.from, drop.move, o.rule);
            }
        });
    }
    result_.followed_later += now.size();
    const auto first_new = static_cast<std::uint32_t>(result_.states.size());
    insert(outs, 1);
    expand_layers(first_new, false);
    return true;
}

SearchResult Searcher::run(const std::uint64_t* start) {
    const auto started = std::chrono::steady_clock::now();
    may_prune_ = !options_.follow_all_drops;
    try {
        add_start(start);
        expand_layers(0, true);
        result_.first_goal_shortest = result_.first_goal >= 0;
        while (!done() && settle_dead_states()) {
        }
    } catch (const AnalysisGap&) {
        result_.analysis_gap = true;
    }
    result_.pruned_drops = pruned_.size();
    note_bytes();
    result_.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return std::move(result_);
}

}  // namespace

std::size_t SearchResult::bytes() const {
    return states.bytes() + parent.bytes() + parent_move.bytes();
}

std::uint32_t SearchResult::depth(std::uint32_t state) const {
    const auto after = std::upper_bound(layer_starts.begin(), layer_starts.end(), state);
    return static_cast<std::uint32_t>(after - layer_starts.begin()) - 1;
}

SearchResult search(const MoveModel& model, std::vector<Transitions>& workers, JobPool& pool,
                    const std::uint64_t* start, const SearchOptions& options) {
    return Searcher(model, workers, pool, options).run(start);
}

std::vector<std::string> path_to(const SearchResult& result, const std::vector<Move>& moves,
                                 std::uint32_t state) {
    std::vector<std::string> commands;
    for (std::uint32_t id = state; id != 0; id = result.parent[id]) {
        commands.push_back(moves[result.parent_move[id]].command);
    }
    std::reverse(commands.begin(), commands.end());
    return commands;
}

namespace {

// The moves between stored states, as (from, to) pairs, gathered in chunks;
// nothing when they would take more than `max_bytes`.
std::optional<std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>>> stored_moves(
    const SearchResult& result, const MoveModel& model, std::vector<Transitions>& workers,
    JobPool& pool, const GoalCondition& goal, std::size_t max_bytes) {
    const std::size_t count = result.states.size();
    const std::size_t chunks = (count + kChunkStates - 1) / kChunkStates;
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> edges(chunks);
    std::atomic<std::size_t> total{0};
    const std::size_t most = max_bytes / (sizeof(std::pair<std::uint32_t, std::uint32_t>) + 4);
    pool.run(chunks, [&](unsigned w, std::size_t c) {
        const std::size_t lo = c * kChunkStates;
        for (std::size_t id = lo; id < std::min(count, lo + kChunkStates) && total < most; ++id) {
            const std::uint64_t* key = result.states.key(static_cast<std::uint32_t>(id));
            if (goal.reached(model.codec(), key)) {
                continue;
            }
            for (const std::uint32_t move : model.active_moves(model.codec().room(key))) {
                workers[w].play(key, move, [&](const Outcome& o) {
                    if (leads_on(o, key, model, goal)) {
                        if (const auto to = result.states.find(o.key)) {
                            edges[c].emplace_back(static_cast<std::uint32_t>(id), *to);
                        }
                    }
                });
            }
            total += edges[c].size();
        }
    });
    if (total >= most) {
        return std::nullopt;
    }
    return edges;
}

// Backwards from the goal states along the reversed moves.
std::vector<std::uint8_t> alive_by_reversed_moves(
    const SearchResult& result, const MoveModel& model, const GoalCondition& goal,
    const std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>>& edges) {
    const std::size_t count = result.states.size();
    std::vector<std::uint32_t> first(count + 1, 0);
    for (const auto& chunk : edges) {
        for (const auto& [from, to] : chunk) {
            ++first[to + 1];
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        first[i + 1] += first[i];
    }
    std::vector<std::uint32_t> into(first[count]);
    {
        std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
        for (const auto& chunk : edges) {
            for (const auto& [from, to] : chunk) {
                into[fill[to]++] = from;
            }
        }
    }
    std::vector<std::uint8_t> alive(count, 0);
    std::vector<std::uint32_t> queue;
    for (std::uint32_t id = 0; id < count; ++id) {
        if (goal.reached(model.codec(), result.states.key(id))) {
            alive[id] = 1;
            queue.push_back(id);
        }
    }
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const std::uint32_t id = queue[next];
        for (std::uint32_t k = first[id]; k < first[id + 1]; ++k) {
            if (alive[into[k]] == 0) {
                alive[into[k]] = 1;
                queue.push_back(into[k]);
            }
        }
    }
    return alive;
}

// Sweeps over the states, each marking those with a move into a marked one,
// until one marks nothing: slower, but needs no memory for the moves.
std::vector<std::uint8_t> alive_by_sweeps(const SearchResult& result, const MoveModel& model,
                                          std::vector<Transitions>& workers, JobPool& pool,
                                          const GoalCondition& goal) {
    const std::size_t count = result.states.size();
    std::vector<std::uint8_t> alive(count, 0);
    for (std::uint32_t id = 0; id < count; ++id) {
        alive[id] = goal.reached(model.codec(), result.states.key(id)) ? 1 : 0;
    }
    const std::size_t chunks = (count + kChunkStates - 1) / kChunkStates;
    for (std::atomic<bool> changed{true}; changed.exchange(false);) {
        pool.run(chunks, [&](unsigned w, std::size_t c) {
            const std::size_t lo = (chunks - 1 - c) * kChunkStates;
            for (std::size_t id = std::min(count, lo + kChunkStates); id-- > lo;) {
                if (std::atomic_ref<std::uint8_t>(alive[id]).load(std::memory_order_relaxed)) {
                    continue;
                }
                const std::uint64_t* key = result.states.key(static_cast<std::uint32_t>(id));
                bool reaches = false;
                for (const std::uint32_t move : model.active_moves(model.codec().room(key))) {
                    workers[w].play(key, move, [&](const Outcome& o) {
                        if (reaches || !leads_on(o, key, model, goal)) {
                            return;
                        }
                        const auto to = result.states.find(o.key);
                        reaches = to && std::atomic_ref<std::uint8_t>(alive[*to])
                                                .load(std::memory_order_relaxed) != 0;
                    });
                    if (reaches) {
                        std::atomic_ref<std::uint8_t>(alive[id]).store(1,
                                                                       std::memory_order_relaxed);
                        changed.store(true);
                        break;
                    }
                }
            }
        });
    }
    return alive;
}

}  // namespace

std::vector<std::uint8_t> can_reach_goal(const SearchResult& result, const MoveModel& model,
                                         std::vector<Transitions>& workers, JobPool& pool,
                                         const GoalCondition& goal, std::size_t max_bytes) {
    if (const auto edges = stored_moves(result, model, workers, pool, goal, max_bytes)) {
        return alive_by_reversed_moves(result, model, goal, *edges);
    }
    return alive_by_sweeps(result, model, workers, pool, goal);
}

std::vector<DeadEndEntry> dead_end_entries(const SearchResult& result, const MoveModel& model,
                                           std::vector<Transitions>& workers, JobPool& pool,
                                           const std::vector<std::uint8_t>& alive,
                                           const GoalCondition& goal) {
    const std::size_t count = result.states.size();
    const std::size_t chunks = (count + kChunkStates - 1) / kChunkStates;
    std::vector<std::map<std::int32_t, DeadEndEntry>> found(chunks);
    pool.run(chunks, [&](unsigned w, std::size_t c) {
        const std::size_t lo = c * kChunkStates;
        for (std::size_t id = lo; id < std::min(count, lo + kChunkStates); ++id) {
            if (alive[id] == 0) {
                continue;
            }
            const std::uint64_t* key = result.states.key(static_cast<std::uint32_t>(id));
            if (goal.reached(model.codec(), key)) {
                continue;
            }
            for (const std::uint32_t move : model.active_moves(model.codec().room(key))) {
                workers[w].play(key, move, [&](const Outcome& o) {
                    if (!leads_on(o, key, model, goal) || found[c].count(o.rule) != 0) {
                        return;
                    }
                    const auto to = result.states.find(o.key);
                    if (to && alive[*to] == 0) {
                        found[c][o.rule] = {o.rule, static_cast<std::uint32_t>(id), move};
                    }
                });
            }
        }
    });
    std::vector<DeadEndEntry> entries;
    std::map<std::int32_t, bool> seen;
    for (const auto& chunk : found) {
        std::vector<DeadEndEntry> in_chunk;
        for (const auto& [rule, entry] : chunk) {
            in_chunk.push_back(entry);
        }
        std::sort(in_chunk.begin(), in_chunk.end(),
                  [](const DeadEndEntry& a, const DeadEndEntry& b) {
                      return a.from != b.from ? a.from < b.from : a.move < b.move;
                  });
        for (const DeadEndEntry& entry : in_chunk) {
            if (!seen[entry.rule]) {
                seen[entry.rule] = true;
                entries.push_back(entry);
            }
        }
    }
    return entries;
}
