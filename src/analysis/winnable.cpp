// The bounded forward search behind the warning that the story can no longer
// be won, and the verdicts it keeps between turns.
#include "winnable.hpp"

#include <algorithm>
#include <cstring>

#include "game.hpp"

namespace {

class SilentNarrator final : public Narrator {
  public:
    void say(std::string_view) override {}
};

// Kept verdicts past this many are dropped all at once; each costs a key.
constexpr std::size_t kKnownLimit = std::size_t{1} << 16;

void put(std::string& key, std::int32_t value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}

std::int32_t get(const std::string& key, std::size_t index) {
    std::int32_t value = 0;
    std::memcpy(&value, key.data() + index * sizeof value, sizeof value);
    return value;
}

// An item's place as one number: 0 nowhere, 1 carried, 2 + r in room r.
std::int32_t place_number(const ItemPlace& place) {
    return place.carried ? 1 : place.room < 0 ? 0 : place.room + 2;
}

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
    moves_ = collect_moves(*game_);
    active_.resize(static_cast<std::size_t>(rooms));
    for (std::int32_t r = 0; r < rooms; ++r) {
        const Room& room = game_->rooms->entries[static_cast<std::size_t>(r)];
        for (const Move& move : moves_) {
            const bool acts =
                std::any_of(move.rules.begin(), move.rules.end(), [&](std::int32_t i) {
                    const Action& action = game_->actions->entries[static_cast<std::size_t>(i)];
                    return changes_state(action) && !needs_other_room(action, room);
                });
            if (acts) {
                active_[static_cast<std::size_t>(r)].push_back(&move);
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

WinnableAnalysis::Key WinnableAnalysis::key_of(const Snapshot& state) const {
    Key key;
    key.reserve((1 + state.flags.size() + state.items.size()) * sizeof(std::int32_t));
    put(key, state.current_room);
    for (const std::int32_t value : state.flags) {
        put(key, value);
    }
    for (const ItemPlace& place : state.items) {
        put(key, place_number(place));
    }
    return key;
}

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

void WinnableAnalysis::remember(const Key& key, Winnable verdict) {
    if (known_.size() >= kKnownLimit) {
        known_.clear();
    }
    known_.emplace(key, verdict);
}

bool WinnableAnalysis::play(const Snapshot& from, const Move& move, Key& after, bool& goal) {
    Game& game = *game_;
    restore_snapshot(game, from);
    const Action* winner = find_action(game, move.command);
    if (winner == nullptr || !changes_state(*winner)) {
        return false;
    }
    carry_out_action(game, *winner);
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
    std::vector<Node> nodes{{root, 0}};
    std::unordered_map<Key, std::size_t> seen{{root, 0}};
    const auto winnable_from = [&](std::size_t node) {
        for (; node != 0; node = nodes[node].parent) {
            remember(nodes[node].key, Winnable::winnable);
        }
        return Winnable::winnable;
    };
    Key after;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        ++last_search_states_;
        const Snapshot from = state_of(nodes[n].key);
        for (const Move* move : active_[static_cast<std::size_t>(room_of(nodes[n].key))]) {
            bool goal = false;
            if (!play(from, *move, after, goal)) {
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
                if (nodes.size() > options_.budget) {
                    return Winnable::unknown;
                }
            }
        }
    }
    for (const Node& node : nodes) {
        remember(node.key, Winnable::lost);
    }
    return Winnable::lost;
}
