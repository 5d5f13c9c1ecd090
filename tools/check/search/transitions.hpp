// One move played from a state key, as the engine plays it: find_action's
// winner, then carry_out_action. What a move does depends only on the parts
// of the state its rules read (the room, the flags and items their
// predicates name, the flags they count and the room they drop into), so
// the winner and the parts it writes are remembered for each combination of
// those parts, and the engine runs once per combination.
//
// With blind items (see state_codec.hpp) a state stands for every placement
// of the items lying somewhere; a move whose rules test such an item is
// played for it lying here and lying elsewhere, and gives each outcome.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game.hpp"
#include "search/key_map.hpp"
#include "search/move_model.hpp"

// The outcome of a move: the winning rule (or -1), whether it ends the
// game, and the state after it.
struct Outcome {
    std::int32_t rule = -1;
    bool quits = false;
    const std::uint64_t* key = nullptr;
};

// Thrown when a state outside the analysed sets comes up; a sound analysis
// never lets that happen, and nothing is claimed after it.
struct AnalysisGap {};

// One worker's engine: its own game and caches.
class alignas(64) Transitions {
  public:
    Transitions(const MoveModel& model, std::unique_ptr<Game> game);

    // Calls emit(const Outcome&) for each outcome of `move` from `key`:
    // one, or with blind items one per placement that changes it.
    template <typename Emit>
    void play(const std::uint64_t* key, std::uint32_t move, Emit&& emit);

    // The game this worker plays on (its state is any it was left in).
    Game& game() { return *game_; }
    std::size_t cache_bytes() const;
    std::size_t engine_calls() const { return engine_calls_; }

  private:
    struct Cached {
        std::int32_t rule;
        bool quits;
        std::uint32_t bits;  // offset of the written parts in bits_
    };
    // A move's cached outcomes by projection: an array indexed by it when it
    // is short, else a map. A number in either is a position in cached_, or
    // kNoPlacement.
    struct MoveCache {
        MoveCache(const Projection& projection, bool direct);
        std::vector<std::uint32_t> direct;  // the number + 1; 0: not played yet
        KeyMap map;
        bool is_direct;
    };
    static constexpr std::uint32_t kNoPlacement = UINT32_MAX - 1;

    // The cached outcome, played first when it is not yet; nullptr when no
    // placement fits the choice.
    const Cached* outcome(const std::uint64_t* key, std::uint32_t move, std::uint64_t choice) {
        const MoveCache& cache = caches_[move];
        if (cache.is_direct && !cache.direct.empty()) {
            const std::uint32_t known =
                cache.direct[model_.projection(move).project_word(key, choice)];
            if (known != 0) {
                return cached_at(known);
            }
        }
        return outcome_afresh(key, move, choice);
    }
    const Cached* outcome_afresh(const std::uint64_t* key, std::uint32_t move,
                                 std::uint64_t choice);
    // `known`: a cached number + 1.
    const Cached* cached_at(std::uint32_t known) const {
        return known == kNoPlacement + 1 ? nullptr : &cached_[known - 1];
    }
    std::uint32_t play_fresh(const std::uint64_t* key, std::uint32_t move, std::uint64_t choice);
    Cached run_engine(std::uint32_t move);
    bool place_blind(const std::uint64_t* key, std::uint32_t move, std::uint64_t choice);

    const MoveModel& model_;
    std::unique_ptr<Game> game_;
    Snapshot scratch_;
    std::vector<MoveCache> caches_;  // per move
    std::vector<Cached> cached_;
    std::vector<std::uint64_t> bits_;
    std::vector<std::uint64_t> probe_;   // the longest projection
    std::vector<std::uint64_t> after_;   // words
    std::vector<std::uint64_t> result_;  // words: the state after an outcome
    std::size_t engine_calls_ = 0;
};

template <typename Emit>
void Transitions::play(const std::uint64_t* key, std::uint32_t move, Emit&& emit) {
    const std::size_t words = model_.words();
    const auto& tested = model_.tested_blind(move);
    std::uint64_t lying = 0;  // which of the tested blind items lie somewhere
    for (std::size_t t = 0; t < tested.size(); ++t) {
        if (model_.codec().item_place(key, tested[t]) == kPlaceLying) {
            lying |= 1ULL << t;
        }
    }
    // Every subset of the lying ones placed here, the others elsewhere.
    for (std::uint64_t choice = lying;; choice = (choice - 1) & lying) {
        if (const Cached* cached = outcome(key, move, choice); cached != nullptr) {
            Outcome out{cached->rule, cached->quits, nullptr};
            if (cached->rule >= 0) {
                const std::uint64_t* mask = model_.write_mask(cached->rule);
                for (std::size_t w = 0; w < words; ++w) {
                    result_[w] = (key[w] & ~mask[w]) | bits_[cached->bits + w];
                }
                out.key = result_.data();
            }
            emit(out);
        }
        if (choice == 0) {
            break;
        }
    }
}
