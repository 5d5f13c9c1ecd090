// Which parts of a state each move reads and each rule writes, and playing a
// move through the engine when its combination of read parts is new.
#include "transitions.hpp"

#include <algorithm>

#include "table_language.hpp"

namespace {

// Whether the rule can change the state while the player is in `room`: it
// changes something, and no IN predicate of it names another room.
bool can_act_in(const ResolvedRule& rule, const Action& action, std::int32_t room) {
    if (!changes_state(action)) {
        return false;
    }
    // A rule with an invalid predicate can act in no room. Other predicates are not weighed, so
    // true means only that nothing about the room rules it out.
    return std::none_of(
        rule.predicates.begin(), rule.predicates.end(), [&](const ResolvedPredicate& p) {
            return p.type == PREDICATE_INVALID || (p.type == PREDICATE_IN && p.index != room);
        });
}

}  // namespace

// Fills the write masks and drop-only marks per rule first, then the read masks and the active
// moves per room. The masks lie in flat arrays, words() entries to a rule or move: with two words,
// rule 3's mask starts at entry 6. Since later initialisers use rules_.size(), rules_ must be
// declared before the members they set.
MoveModel::MoveModel(const Game& game, const std::vector<Move>& moves, const StateCodec& codec)
    : codec_(codec),
      moves_(moves),
      rules_(resolve_rules(game)),
      active_(static_cast<std::size_t>(game.rooms->count)),
      takes_(static_cast<std::size_t>(game.items->count)),
      drop_only_(rules_.size(), false),
      read_masks_(moves.size() * codec.words(), 0),
      write_masks_(rules_.size() * codec.words(), 0),
      tested_blind_(moves.size()),
      room_count_(game.rooms->count) {
    for (std::size_t r = 0; r < rules_.size(); ++r) {
        std::uint64_t* mask = write_masks_.data() + r * words();
        // Starts false for a rule without effects, so only a rule with at least one effect, all of
        // them drops, is marked. The type is checked before unresolved effects are skipped, so
        // those count too.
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
    for (std::uint32_t m = 0; m < moves.size(); ++m) {
        for (const std::int32_t r : moves[m].rules) {
            note_rule(r, m);
        }
        // Moves are taken in rising order and each is added at most once per room, so the list of
        // every room is sorted and free of repeats.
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
void MoveModel::note_rule(std::int32_t rule, std::uint32_t move) {
    std::uint64_t* mask = read_masks_.data() + move * words();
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
                // Whether an item is here depends on the player's room as well as the item's
                // place, so both are read.
                codec_.mask_room(mask);
                codec_.mask_item(index, mask);
                // An item's position in this list is its bit in the `choice` that place_blind
                // receives, hence no repeats and a fixed order.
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
        // The new value depends on the old one, so the flag is read even if no predicate tests it.
        // Without this, states with different values would share one cached result.
        if (e.type == EFFECT_INCREMENT || e.type == EFFECT_DECREMENT) {
            codec_.mask_flag(static_cast<std::size_t>(e.index), mask);
        } else if (e.type == EFFECT_DROP) {
            // The item lands in the player's room, so the result differs from room to room.
            codec_.mask_room(mask);
        } else if (e.type == EFFECT_TAKE) {
            auto& takes = takes_[static_cast<std::size_t>(e.index)];
            // The constructor finishes one move before the next, so a repeat of this move can only
            // be the last entry.
            if (takes.empty() || takes.back() != move) {
                takes.push_back(move);
            }
        }
    }
}

// Each move has its own map, since each masks the key differently. Its keys are one word longer
// than a state, to hold the choice for the blind items.
Transitions::Transitions(const MoveModel& model, std::unique_ptr<Game> game)
    : model_(model),
      game_(std::move(game)),
      scratch_(take_snapshot(*game_)),
      maps_(model.moves().size(), KeyMap(model.words() + 1)),
      probe_(model.words() + 1, 0),
      after_(model.words(), 0) {
    // Entering a room only narrates, and a visited room is not described.
    std::fill(scratch_.visited.begin(), scratch_.visited.end(), true);
    // The scratch state is what the game is reset to before each run, so the quit flag found
    // afterwards comes from the move just played.
    scratch_.quit = false;
}

std::size_t Transitions::cache_bytes() const {
    // Capacities are counted rather than sizes, because that is the memory held; a mask word takes
    // 8 bytes.
    std::size_t total = cached_.capacity() * sizeof(Cached) + bits_.capacity() * 8;
    for (const KeyMap& map : maps_) {
        total += map.bytes();
    }
    return total;
}

// Looks the move up by only those bits of the key it reads, so states that differ elsewhere share
// one engine run. Null means that the choice cannot be placed, whereas an entry with rule -1 means
// that no rule wins. The pointer leads into a growing vector, so it holds only until the next
// call.
const Transitions::Cached* Transitions::outcome(const std::uint64_t* key, std::uint32_t move,
                                                std::uint64_t choice) {
    const std::size_t words = model_.words();
    const std::uint64_t* mask = model_.read_mask(move);
    for (std::size_t w = 0; w < words; ++w) {
        probe_[w] = key[w] & mask[w];
    }
    probe_[words] = choice;
    if (const std::uint32_t* index = maps_[move].find(probe_.data())) {
        // UINT32_MAX marks a choice already found impossible, so that it is not tried again.
        return *index == UINT32_MAX ? nullptr : &cached_[*index];
    }
    if (!place_blind(key, move, choice)) {
        maps_[move].insert(probe_.data(), UINT32_MAX);
        return nullptr;
    }
    // run_engine may throw; nothing has been stored for this key by then.
    const Cached fresh = run_engine(move);
    const auto index = static_cast<std::uint32_t>(cached_.size());
    cached_.push_back(fresh);
    maps_[move].insert(probe_.data(), index);
    return &cached_.back();
}

// Decodes the key into the scratch state, placing the blind items that lie
// somewhere: the tested ones chosen by `choice` here, all others elsewhere.
// False when no placement fits the choice (a game of one room has no
// elsewhere).
bool Transitions::place_blind(const std::uint64_t* key, std::uint32_t move, std::uint64_t choice) {
    model_.codec().decode(key, scratch_);
    const std::int32_t here = scratch_.current_room;
    // Room 0 serves as elsewhere unless the player stands in it, in which case room 1 does.
    const std::int32_t elsewhere = model_.room_count() > 1 ? (here == 0 ? 1 : 0) : kNoRecord;
    const auto& tested = model_.tested_blind(move);
    for (std::size_t i = 0; i < scratch_.items.size(); ++i) {
        if (scratch_.items[i].room != kUnplacedRoom) {
            continue;
        }
        const auto at = std::find(tested.begin(), tested.end(), i);
        // With tested items 4 and 9, choice 2 is binary 10: the bit of item 4 is clear and it goes
        // elsewhere, while the bit of item 9 is set and it lies here.
        const bool is_here = at != tested.end() && ((choice >> (at - tested.begin())) & 1) != 0;
        // Without another room, a tested item whose bit is clear makes the choice impossible. An
        // untested one may lie here, as no rule of this move asks whether it does.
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
    // Stays like this when no rule wins; the offset 0 then refers to no stored bits.
    Cached cached{-1, false, 0};
    if (winner == nullptr) {
        return cached;
    }
    carry_out_action(game, *winner);
    cached.rule = static_cast<std::int32_t>(winner - game.actions->entries.data());
    cached.quits = game.quit;
    // A state the codec cannot hold ends the analysis by exception, rather than being cached in a
    // wrong form.
    if (!model_.codec().encode(take_snapshot(game), after_.data())) {
        throw AnalysisGap{};
    }
    // The offset of this outcome's words in bits_. Only outcomes with a winning rule add words, so
    // with two words to a state the third of them starts at 4.
    cached.bits = static_cast<std::uint32_t>(bits_.size());
    const std::uint64_t* mask = model_.write_mask(cached.rule);
    for (std::size_t w = 0; w < model_.words(); ++w) {
        // Only the fields the rule writes are kept and all other bits are zero, since those belong
        // to the one state played here and not to the others that share the entry.
        bits_.push_back(after_[w] & mask[w]);
    }
    return cached;
}
