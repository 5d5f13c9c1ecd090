// Playing a move through the engine when its combination of read parts is
// new, and the caches of what each combination did.
#include "search/transitions.hpp"

#include <algorithm>
#include <numeric>

namespace {

// A projection of at most this many bits indexes an array of its own, the
// shortest first, while the arrays of all moves fit within kDirectBytes.
constexpr std::size_t kDirectBits = 16;
constexpr std::size_t kDirectBytes = std::size_t{4} << 20;

// Per move: whether its cache is an array.
std::vector<bool> direct_caches(const MoveModel& model) {
    std::vector<std::uint32_t> moves(model.moves().size());
    std::iota(moves.begin(), moves.end(), 0);
    std::stable_sort(moves.begin(), moves.end(), [&](std::uint32_t a, std::uint32_t b) {
        return model.projection(a).bits() < model.projection(b).bits();
    });
    std::vector<bool> direct(moves.size(), false);
    std::size_t bytes = 0;
    for (const std::uint32_t m : moves) {
        const std::size_t bits = model.projection(m).bits();
        if (bits > kDirectBits || bytes + (sizeof(std::uint32_t) << bits) > kDirectBytes) {
            break;
        }
        bytes += sizeof(std::uint32_t) << bits;
        direct[m] = true;
    }
    return direct;
}

}  // namespace

Transitions::Transitions(const MoveModel& model, std::unique_ptr<Game> game)
    : model_(model),
      game_(std::move(game)),
      scratch_(take_snapshot(*game_)),
      after_(model.words(), 0),
      result_(model.words(), 0) {
    std::size_t longest = 1;
    const std::vector<bool> direct = direct_caches(model);
    caches_.reserve(model.moves().size());
    for (std::uint32_t m = 0; m < model.moves().size(); ++m) {
        caches_.emplace_back(model.projection(m), direct[m]);
        longest = std::max(longest, model.projection(m).words());
    }
    probe_.assign(longest, 0);
    // Entering a room only narrates, and a visited room is not described.
    std::fill(scratch_.visited.begin(), scratch_.visited.end(), true);
    scratch_.quit = false;
}

std::size_t Transitions::cache_bytes() const {
    std::size_t total = cached_.capacity() * sizeof(Cached) + bits_.capacity() * 8;
    for (const MoveCache& cache : caches_) {
        total += cache.direct.capacity() * sizeof(std::uint32_t) + cache.map.bytes();
    }
    return total;
}

Transitions::MoveCache::MoveCache(const Projection& projection, bool direct)
    : map(projection.words()), is_direct(direct) {}

const Transitions::Cached* Transitions::outcome_afresh(const std::uint64_t* key, std::uint32_t move,
                                                       std::uint64_t choice) {
    const Projection& projection = model_.projection(move);
    MoveCache& cache = caches_[move];
    std::uint32_t known = 0;  // the cached number + 1
    if (cache.is_direct) {
        if (cache.direct.empty()) {
            cache.direct.assign(std::size_t{1} << projection.bits(), 0);
        }
        std::uint32_t& entry = cache.direct[projection.project_word(key, choice)];
        if (entry == 0) {
            entry = play_fresh(key, move, choice) + 1;
        }
        known = entry;
    } else {
        projection.project(key, choice, probe_.data());
        known =
            cache.map.find_or_add(probe_.data(), [&] { return play_fresh(key, move, choice) + 1; });
    }
    return cached_at(known);
}

// Plays the move through the engine and caches what it did; returns the
// number of the cached outcome, or kNoPlacement.
std::uint32_t Transitions::play_fresh(const std::uint64_t* key, std::uint32_t move,
                                      std::uint64_t choice) {
    if (!place_blind(key, move, choice)) {
        return kNoPlacement;
    }
    cached_.push_back(run_engine(move));
    return static_cast<std::uint32_t>(cached_.size() - 1);
}

// Decodes the key into the scratch state, placing the blind items that lie
// somewhere: the tested ones chosen by `choice` here, all others elsewhere.
// False when no placement fits the choice (a game of one room has no
// elsewhere).
bool Transitions::place_blind(const std::uint64_t* key, std::uint32_t move, std::uint64_t choice) {
    model_.codec().decode(key, scratch_);
    const std::int32_t here = scratch_.current_room;
    const std::int32_t elsewhere = model_.room_count() > 1 ? (here == 0 ? 1 : 0) : kNoRecord;
    const auto& tested = model_.tested_blind(move);
    for (std::size_t i = 0; i < scratch_.items.size(); ++i) {
        if (scratch_.items[i].room != kUnplacedRoom) {
            continue;
        }
        const auto at = std::find(tested.begin(), tested.end(), i);
        const bool is_here = at != tested.end() && ((choice >> (at - tested.begin())) & 1) != 0;
        if (!is_here && elsewhere == kNoRecord) {
            if (at != tested.end()) {
                return false;
            }
            scratch_.items[i].room = here;
            continue;
        }
        scratch_.items[i].room = is_here ? here : elsewhere;
    }
    return true;
}

// Plays the move on the scratch state through the engine.
Transitions::Cached Transitions::run_engine(std::uint32_t move) {
    ++engine_calls_;
    Game& game = *game_;
    restore_snapshot(game, scratch_);
    const Action* winner = find_action(game, model_.moves()[move].command);
    Cached cached{-1, false, 0};
    if (winner == nullptr) {
        return cached;
    }
    carry_out_action(game, *winner);
    cached.rule = static_cast<std::int32_t>(winner - game.actions->entries.data());
    cached.quits = game.quit;
    if (!model_.codec().encode(take_snapshot(game), after_.data())) {
        throw AnalysisGap{};
    }
    cached.bits = static_cast<std::uint32_t>(bits_.size());
    const std::uint64_t* mask = model_.write_mask(cached.rule);
    for (std::size_t w = 0; w < model_.words(); ++w) {
        bits_.push_back(after_[w] & mask[w]);
    }
    return cached;
}
