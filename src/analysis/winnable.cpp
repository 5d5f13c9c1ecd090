// The bounded forward search behind the warning that the story can no longer
// be won, and the verdicts it keeps between turns.
#include "winnable.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

#include "flag.hpp"
#include "game.hpp"
#include "item.hpp"
#include "language.hpp"

namespace {

// Decides whether the goal room can still be reached by playing moves on a private game whose
// narrator discards all text. The constructor prepares what the search needs: how each flag
// counts, what each move's rules read, and which moves can change the state in each room. judge
// turns a state into a compact byte key, answers from the kept verdicts if it can, and otherwise
// searches breadth first from that key. The private game is scratch space shared by the steps, so
// a snapshot is restored before each use of it.
class SilentNarrator final : public Narrator {
  public:
    void say(std::string_view) override {}
};

// Kept verdicts (and winners of one move) past this many are dropped all at
// once; each costs a key.
constexpr std::size_t kKnownLimit = std::size_t{1} << 16;

// Keys are runs of values of four bytes each in the machine's own byte order, which is enough
// because they are read back only by get in the same process.
void put(std::string& key, std::int32_t value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}

// The index counts values, not bytes: index 2 reads bytes 8 to 11. The key must hold that many
// values, as nothing checks it here.
std::int32_t get(const std::string& key, std::size_t index) {
    std::int32_t value = 0;
    std::memcpy(&value, key.data() + index * sizeof value, sizeof value);
    return value;
}

// An item's place as one number: 0 nowhere, 1 carried, 2 + r in room r.
std::int32_t place_number(const ItemPlace& place) {
    return place.carried ? 1 : place.room < 0 ? 0 : place.room + 2;
}

// Undoes place_number: 0 gives nowhere, 1 gives carried, and 5 gives room 3.
ItemPlace place_of(std::int32_t number) {
    return number == 1 ? ItemPlace{-1, true} : ItemPlace{number == 0 ? -1 : number - 2, false};
}

// Whether an IN predicate of the rule names a room other than `room`, so the
// rule cannot win there.
bool needs_other_room(const Action& action, const Room& room) {
    return std::any_of(action.predicates.begin(), action.predicates.end(), [&](const Predicate& p) {
        return p.type == PREDICATE_IN && p.argument != room.name;
    });
}

}  // namespace

WinnableAnalysis::WinnableAnalysis(const TableTexts& texts, WinnableOptions options)
    : game_(game_create(texts, std::make_unique<SilentNarrator>(), nullptr)), options_(options) {
    if (game_ == nullptr) {
        return;
    }
    const std::int32_t rooms = game_->rooms->count;
    if (options_.goal_room < 0 || options_.goal_room >= rooms) {
        options_.goal_room = rooms - 1;
    }
    note_flag_uses();
    moves_ = collect_moves(*game_);
    for (const Move& move : moves_) {
        // Each entry keeps a pointer to its move, so moves_ must not grow or be reassigned once
        // this loop has run. The two lists share their indices, which is what active_ stores.
        reads_.push_back(reads_of(move));
    }
    active_.resize(static_cast<std::size_t>(rooms));
    for (std::int32_t r = 0; r < rooms; ++r) {
        const Room& room = game_->rooms->entries[static_cast<std::size_t>(r)];
        for (std::size_t m = 0; m < moves_.size(); ++m) {
            const auto& rules = moves_[m].rules;
            // One rule that changes the state and is not tied to another room is enough to keep
            // the move. This is only a coarse filter: a different rule may still win the move,
            // which play finds out for the state at hand.
            const bool acts = std::any_of(rules.begin(), rules.end(), [&](std::int32_t i) {
                const Action& action = game_->actions->entries[static_cast<std::size_t>(i)];
                return changes_state(action) && !needs_other_room(action, room);
            });
            if (acts) {
                active_[static_cast<std::size_t>(r)].push_back(m);
            }
        }
    }
    scratch_ = take_snapshot(*game_);
    // Entering a room only narrates, and a visited room is not described.
    std::fill(scratch_.visited.begin(), scratch_.visited.end(), true);
}

WinnableAnalysis::~WinnableAnalysis() {
    if (game_ != nullptr) {
        free_game(std::move(game_));
    }
}

// Tested and lowered flags are gathered separately over all the rules, because a decrement may
// stand in the table before the first test of its flag. Only then are flags that are both tested
// and lowered raised to exactly; one that is lowered but never tested stays ignored.
void WinnableAnalysis::note_flag_uses() {
    FlagTable& flags = *game_->flags;
    flag_counts_.assign(static_cast<std::size_t>(flags.count), FlagCount::ignored);
    const auto index = [&](const std::string& name) -> std::optional<std::size_t> {
        const Flag* flag = find_flag(flags, name, Reporting{});
        return flag == nullptr
                   ? std::nullopt
                   : std::optional(static_cast<std::size_t>(flag - flags.entries.data()));
    };
    std::vector<bool> lowered(flag_counts_.size(), false);
    for (std::int32_t r = 0; r < game_->actions->count; ++r) {
        const Action& action = game_->actions->entries[static_cast<std::size_t>(r)];
        for (const Predicate& p : action.predicates) {
            if (const auto flag = index(p.argument);
                predicate_reads(p.type).has(StatePart::flag) && flag) {
                flag_counts_[*flag] = FlagCount::at_least_one;
            }
        }
        for (const Effect& e : action.effects) {
            const auto flag = index(e.argument);
            if (e.type == EFFECT_DECREMENT && flag) {
                lowered[*flag] = true;
            }
        }
    }
    for (std::size_t f = 0; f < flag_counts_.size(); ++f) {
        if (flag_counts_[f] == FlagCount::at_least_one && lowered[f]) {
            flag_counts_[f] = FlagCount::exactly;
        }
    }
}

// The order of the two lists fixes the layout of the keys used by winner, so they must not change
// once winners holds entries. Names that find no flag or item add nothing, and repeated ones are
// noted once.
WinnableAnalysis::MoveReads WinnableAnalysis::reads_of(const Move& move) const {
    MoveReads reads;
    reads.move = &move;
    const auto note = [](std::vector<std::size_t>& list, std::size_t index) {
        if (std::find(list.begin(), list.end(), index) == list.end()) {
            list.push_back(index);
        }
    };
    for (const std::int32_t rule : move.rules) {
        for (const Predicate& p :
             game_->actions->entries[static_cast<std::size_t>(rule)].predicates) {
            const StateParts parts = predicate_reads(p.type);
            if (parts.has(StatePart::flag)) {
                if (const Flag* flag = find_flag(*game_->flags, p.argument, Reporting{})) {
                    note(reads.flags,
                         static_cast<std::size_t>(flag - game_->flags->entries.data()));
                }
            } else if (parts.any_of(kItemPlace)) {
                if (const Item* item = find_item(*game_->items, p.argument)) {
                    note(reads.items,
                         static_cast<std::size_t>(item - game_->items->entries.data()));
                }
            }
        }
    }
    return reads;
}

// The rule that answers the move in `from`, found by the engine the first
// time its room, flags and items come up.
const Action* WinnableAnalysis::winner(MoveReads& reads, const Snapshot& from) {
    Key read;
    put(read, from.current_room);
    for (const std::size_t flag : reads.flags) {
        put(read, from.flags[flag]);
    }
    for (const std::size_t item : reads.items) {
        put(read, place_number(from.items[item]));
    }
    // Clearing comes before the insertion, since clearing afterwards would invalidate the iterator
    // used below.
    if (reads.winners.size() >= kKnownLimit) {
        reads.winners.clear();
    }
    // A null winner is kept too, so a command that no rule answers in this combination is not
    // looked up again.
    const auto [at, fresh] = reads.winners.try_emplace(std::move(read), nullptr);
    if (fresh) {
        restore_snapshot(*game_, from);
        at->second = find_action(*game_, reads.move->command);
    }
    return at->second;
}

// Lays out the room, then the flags, then the items, in table order. A flag at 3 is stored as 0
// when ignored, as 1 when only being set matters, and as 3 when its exact value does, so states
// that differ only in what no rule can notice share one key and count once against the budget.
WinnableAnalysis::Key WinnableAnalysis::key_of(const Snapshot& state) const {
    Key key;
    key.reserve((1 + state.flags.size() + state.items.size()) * sizeof(std::int32_t));
    put(key, state.current_room);
    for (std::size_t f = 0; f < state.flags.size(); ++f) {
        const std::int32_t value = state.flags[f];
        switch (flag_counts_[f]) {
            case FlagCount::ignored:
                put(key, 0);
                break;
            case FlagCount::at_least_one:
                put(key, std::min(value, 1));
                break;
            case FlagCount::exactly:
                put(key, value);
                break;
        }
    }
    for (const ItemPlace& place : state.items) {
        put(key, place_number(place));
    }
    return key;
}

// What the key does not hold, such as the visited marks, comes from scratch_. The result stands
// for all states with this key rather than copying one: a flag that was 3 may come back as 1.
Snapshot WinnableAnalysis::state_of(const Key& key) const {
    Snapshot state = scratch_;
    state.current_room = get(key, 0);
    for (std::size_t f = 0; f < state.flags.size(); ++f) {
        state.flags[f] = get(key, 1 + f);
    }
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        state.items[i] = place_of(get(key, 1 + state.flags.size() + i));
    }
    return state;
}

std::int32_t WinnableAnalysis::room_of(const Key& key) const {
    return get(key, 0);
}

Winnable WinnableAnalysis::judge(const Snapshot& state) {
    last_search_states_ = 0;
    // Without a game nothing can be judged, and this answer is the one that raises no warning. The
    // goal room is settled here, so a search never starts in it.
    if (game_ == nullptr || state.current_room == options_.goal_room) {
        return Winnable::winnable;
    }
    const Key root = key_of(state);
    if (const auto known = known_.find(root); known != known_.end()) {
        return known->second;
    }
    const Winnable verdict = search(root);
    remember(root, verdict);
    return verdict;
}

// An entry already kept is left as it is, so judge may store the root again after search has done
// so.
void WinnableAnalysis::remember(const Key& key, Winnable verdict) {
    if (known_.size() >= kKnownLimit) {
        known_.clear();
    }
    known_.emplace(key, verdict);
}

bool WinnableAnalysis::play(const Snapshot& from, MoveReads& reads, Key& after, bool& goal) {
    const Action* rule = winner(reads, from);
    if (rule == nullptr || !changes_state(*rule)) {
        return false;
    }
    Game& game = *game_;
    // Restored even though winner may just have done it: when the rule came from the kept winners,
    // the game still holds the state some earlier move left behind.
    restore_snapshot(game, from);
    carry_out_action(game, *rule);
    const Snapshot state = take_snapshot(game);
    goal = state.current_room == options_.goal_room;
    if (game.quit && !goal) {
        return false;
    }
    after = key_of(state);
    return true;
}

// Breadth first, so that a state just left (most moves can be taken back)
// is met at once. A kept verdict of a state met settles the root as well:
// winnable when that state reaches the goal, unknown when more states than
// the budget lie beyond it. Lost states met are searched again, since their
// states count towards the root's budget.
Winnable WinnableAnalysis::search(const Key& root) {
    // The list is both the queue and the tree: nodes are visited in the order they were added, and
    // parent is the index of the node each was first reached from. The root is node 0.
    std::vector<Node> nodes{{root, 0}};
    std::unordered_map<Key, std::size_t> seen{{root, 0}};
    // Every state on the path to the goal can win as well. With node 5 reached from 2 and 2 from
    // the root, 5 and 2 are stored here, and judge stores the root.
    const auto winnable_from = [&](std::size_t node) {
        for (; node != 0; node = nodes[node].parent) {
            remember(nodes[node].key, Winnable::winnable);
        }
        return Winnable::winnable;
    };
    Key after;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        ++last_search_states_;
        // A copy, and nodes are addressed by index throughout, because push_back below may move
        // the list's storage.
        const Snapshot from = state_of(nodes[n].key);
        for (const std::size_t move : active_[static_cast<std::size_t>(room_of(nodes[n].key))]) {
            bool goal = false;
            if (!play(from, reads_[move], after, goal)) {
                continue;
            }
            if (goal) {
                return winnable_from(n);
            }
            const auto known = known_.find(after);
            if (known != known_.end() && known->second == Winnable::winnable) {
                return winnable_from(n);
            }
            if (known != known_.end() && known->second == Winnable::unknown) {
                return Winnable::unknown;
            }
            if (seen.emplace(after, nodes.size()).second) {
                nodes.push_back({after, n});
                // The root counts too: with a budget of 256 the search gives up on adding the
                // 257th distinct state, even if no move would lead on from it.
                if (nodes.size() > options_.budget) {
                    return Winnable::unknown;
                }
            }
        }
    }
    // The queue ran out without meeting the goal. Whatever a node can reach was reached from the
    // root as well, so the verdict holds for each node and not just for the root.
    for (const Node& node : nodes) {
        remember(node.key, Winnable::lost);
    }
    return Winnable::lost;
}
