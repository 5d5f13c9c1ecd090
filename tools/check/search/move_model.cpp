// Which parts of a state each move reads and each rule writes.
#include "search/move_model.hpp"

#include <algorithm>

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
            const auto index = static_cast<std::size_t>(e.index);
            const std::size_t table = named_table(e.type);
            if (table == kRooms) {
                codec.mask_room(mask);
            } else if (table == kFlags) {
                codec.mask_flag(index, mask);
            } else if (table == kItems) {
                codec.mask_item(index, mask);
            }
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
        switch (p.type) {
            case PREDICATE_IN:
                codec_.mask_room(mask);
                break;
            case PREDICATE_ITEM_HERE:
            case PREDICATE_ITEM_NOT_HERE:
                codec_.mask_room(mask);
                codec_.mask_item(index, mask);
                if (codec_.blind(index) &&
                    std::find(tested.begin(), tested.end(), index) == tested.end()) {
                    tested.push_back(index);
                }
                break;
            case PREDICATE_HAS_ITEM:
                codec_.mask_item(index, mask);
                break;
            case PREDICATE_ENABLED:
                codec_.mask_flag(index, mask);
                break;
            default:
                break;
        }
    }
    for (const ResolvedEffect& e : rules_[static_cast<std::size_t>(rule)].effects) {
        if (e.index == kNoRecord) {
            continue;
        }
        if (e.type == EFFECT_INCREMENT || e.type == EFFECT_DECREMENT) {
            codec_.mask_flag(static_cast<std::size_t>(e.index), mask);
        } else if (e.type == EFFECT_DROP) {
            codec_.mask_room(mask);
        } else if (e.type == EFFECT_TAKE) {
            auto& takes = takes_[static_cast<std::size_t>(e.index)];
            if (takes.empty() || takes.back() != move) {
                takes.push_back(move);
            }
        }
    }
}
