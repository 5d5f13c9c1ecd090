// Which parts of a state each move reads and each rule writes.
#include "search/move_model.hpp"

#include <algorithm>

#include "language.hpp"

namespace {

// Whether the rule can change the state while the player is in `room`: it
// changes something, and no IN predicate of it names another room.
bool can_act_in(const ResolvedRule& rule, const Action& action, std::int32_t room) {
    if (!changes_state(action)) {
        return false;
    }
    return std::none_of(
        rule.predicates.begin(), rule.predicates.end(), [&](const ResolvedPredicate& p) {
            return p.type == PREDICATE_INVALID || (p.type == PREDICATE_IN && p.index != room);
        });
}

// Adds the bits of a key that hold `parts` to `mask`, an item's or a flag's
// being those of the record of `index`. The visited marks, quitting and the
// narration are no part of a key.
void mask_parts(const StateCodec& codec, StateParts parts, std::size_t index, std::uint64_t* mask) {
    if (parts.has(StatePart::room)) {
        codec.mask_room(mask);
    }
    if (parts.any_of(kItemPlace)) {
        codec.mask_item(index, mask);
    }
    if (parts.has(StatePart::flag)) {
        codec.mask_flag(index, mask);
    }
}

}  // namespace

MoveModel::MoveModel(const Game& game, const std::vector<Move>& moves, const StateCodec& codec)
    : codec_(codec),
      moves_(moves),
      rules_(resolve_rules(game)),
      active_(static_cast<std::size_t>(game.rooms->count)),
      takes_(static_cast<std::size_t>(game.items->count)),
      drop_only_(rules_.size(), false),
      write_masks_(rules_.size() * codec.words(), 0),
      tested_blind_(moves.size()),
      room_count_(game.rooms->count) {
    for (std::size_t r = 0; r < rules_.size(); ++r) {
        std::uint64_t* mask = write_masks_.data() + r * words();
        bool drops = !rules_[r].effects.empty();
        for (const ResolvedEffect& e : rules_[r].effects) {
            drops = drops && e.type == EFFECT_DROP;
            if (e.index == kNoRecord) {
                continue;
            }
            mask_parts(codec, effect_writes(e.type), static_cast<std::size_t>(e.index), mask);
        }
        drop_only_[r] = drops;
    }
    std::vector<std::uint64_t> read_mask(codec.words());
    projections_.reserve(moves.size());
    for (std::uint32_t m = 0; m < moves.size(); ++m) {
        std::fill(read_mask.begin(), read_mask.end(), 0);
        for (const std::int32_t r : moves[m].rules) {
            note_rule(r, m, read_mask.data());
        }
        projections_.emplace_back(read_mask.data(), words(), tested_blind_[m].size());
        for (std::int32_t room = 0; room < room_count_; ++room) {
            if (std::any_of(moves[m].rules.begin(), moves[m].rules.end(), [&](std::int32_t r) {
                    return can_act_in(rules_[static_cast<std::size_t>(r)],
                                      game.actions->entries[static_cast<std::size_t>(r)], room);
                })) {
                active_[static_cast<std::size_t>(room)].push_back(m);
            }
        }
    }
}

// Adds what rule `rule` reads to the read mask of `move`, and notes the
// items it takes and the blind items it tests.
void MoveModel::note_rule(std::int32_t rule, std::uint32_t move, std::uint64_t* mask) {
    auto& tested = tested_blind_[move];
    for (const ResolvedPredicate& p : rules_[static_cast<std::size_t>(rule)].predicates) {
        if (p.index == kNoRecord) {
            continue;
        }
        const auto index = static_cast<std::size_t>(p.index);
        const StateParts reads = predicate_reads(p.type);
        mask_parts(codec_, reads, index, mask);
        // Which room a blind item lies in is not kept: the move is played
        // with it here and elsewhere.
        if (reads.has(StatePart::item_room) && codec_.blind(index) &&
            std::find(tested.begin(), tested.end(), index) == tested.end()) {
            tested.push_back(index);
        }
    }
    for (const ResolvedEffect& e : rules_[static_cast<std::size_t>(rule)].effects) {
        if (e.index == kNoRecord) {
            continue;
        }
        mask_parts(codec_, effect_reads(e.type), static_cast<std::size_t>(e.index), mask);
        if (e.type == EFFECT_TAKE) {
            auto& takes = takes_[static_cast<std::size_t>(e.index)];
            if (takes.empty() || takes.back() != move) {
                takes.push_back(move);
            }
        }
    }
}
