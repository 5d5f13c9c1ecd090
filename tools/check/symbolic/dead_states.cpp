// Finding the dead states with the symbolic search and writing them out.
#include "symbolic/dead_states.hpp"

#include <algorithm>

#include "model/reach.hpp"
#include "model/state_codec.hpp"
#include "moves.hpp"
#include "symbolic/symbolic_search.hpp"

namespace {

// Each code is a position in its field's value list, so the lookup through `value` gives back a
// room, flag or place number. With the flag values 0, 3 and 7, code 2 stands for 7.
DeadState decoded(const SymbolicModel& model, const std::vector<std::uint32_t>& codes,
                  std::size_t flags, std::size_t items) {
    const auto value = [&](std::size_t field) {
        return model.fields()[field].values[codes[field]];
    };
    DeadState state;
    state.room = value(model.room_field());
    for (std::size_t f = 0; f < flags; ++f) {
        // A flag the model dropped has no field. It can take any value without changing the
        // verdict, so it must not be looked up in `codes`.
        const std::optional<std::size_t> field = model.flag_field(f);
        if (!field) {
            state.flags.push_back({DeadFlag::any, 0});
            continue;
        }
        // The values are in ascending order and a saturated field caps them at 1, so its last code
        // means "1 or more". A saturated field with the values 0 and 1 gives `exactly` 0 for code
        // 0 and `at_least` 1 for code 1.
        const bool top = model.fields()[*field].saturated &&
                         codes[*field] + 1 == model.fields()[*field].values.size();
        state.flags.push_back({top ? DeadFlag::at_least : DeadFlag::exactly, value(*field)});
    }
    for (std::size_t i = 0; i < items; ++i) {
        state.items.push_back(place_of(value(model.item_field(i))));
    }
    return state;
}

// `carried` is tested first, so the room number only counts for an item that is not carried.
std::string place_text(const Game& game, const ItemPlace& place) {
    if (place.carried) {
        return "carried";
    }
    return place.room < 0 ? "nowhere"
                          : game.rooms->entries[static_cast<std::size_t>(place.room)].name;
}

std::string flag_text(const DeadFlag& flag) {
    switch (flag.kind) {
        case DeadFlag::any:
            return "*";
        case DeadFlag::at_least:
            return ">=" + std::to_string(flag.value);
        case DeadFlag::exactly:
            break;
    }
    return std::to_string(flag.value);
}

template <typename Table>
std::string names_of(const Table& table) {
    std::string text;
    for (std::int32_t i = 0; i < table.count; ++i) {
        if (i != 0) {
            text += ',';
        }
        text += table.entries[static_cast<std::size_t>(i)].name;
    }
    return text;
}

}  // namespace

DeadStates find_dead_states(Game& game, std::int32_t goal_room, std::size_t max_bytes) {
    return find_dead_states(game, GoalCondition::room(game, goal_room), max_bytes);
}

// Works by subtraction: the reached states, less those that can still reach the goal, are the dead
// ones. Each early return leaves `states` empty and gives the reason in `unavailable`.
DeadStates find_dead_states(Game& game, const GoalCondition& goal, std::size_t max_bytes) {
    DeadStates result;
    result.goal_room = goal.only_room().value_or(-1);
    result.goal_condition = goal.only_room() ? "" : goal.text();
    const std::vector<Move> moves = collect_moves(game);
    // `setup` is declared before the sets taken from it, so those BDDs are released before it is.
    const SymbolicSetup setup = build_symbolic(game, moves, goal, {max_bytes});
    const SymbolicModel& model = *setup.model;
    if (!model.unavailable().empty()) {
        result.unavailable = model.unavailable();
        return result;
    }
    const std::optional<bdd>& reached = setup.reached;
    // The backward search needs the complete reached set, so it is skipped when the forward search
    // gave none; both failures end in the same message.
    const std::optional<bdd> alive = reached ? alive_states(model, *reached) : std::nullopt;
    if (!alive) {
        result.unavailable = "the search ran out of its memory budget";
        return result;
    }
    const bdd dead = *reached & !*alive;
    result.reachable = model.count(*reached);
    // Counting comes before listing because `enumerate` stops at its limit without saying so,
    // which would pass off a part of the set as the whole.
    if (model.count(dead) > kMostDeadStates) {
        result.unavailable = "more than " + count_text(kMostDeadStates) + " dead states";
        return result;
    }
    const auto flags = static_cast<std::size_t>(game.flags->count);
    const auto items = static_cast<std::size_t>(game.items->count);
    for (const auto& codes : model.enumerate(dead, kMostDeadStates)) {
        result.states.push_back(decoded(model, codes, flags, items));
    }
    for (const SymbolicDeadRule& entry : dead_rules(model, *alive, dead)) {
        result.entering_rules.push_back(entry.rule);
    }
    return result;
}

// Flags of kind `any` pass unchecked. A dead state with ">=1" matches a snapshot value of 5 but
// not 0. The size test comes first, so the loop can index both flag lists together.
bool dead_state_matches(const DeadState& dead, const Snapshot& snapshot) {
    if (snapshot.current_room != dead.room || snapshot.flags.size() != dead.flags.size() ||
        snapshot.items != dead.items) {
        return false;
    }
    for (std::size_t f = 0; f < dead.flags.size(); ++f) {
        const DeadFlag& flag = dead.flags[f];
        const std::int32_t value = snapshot.flags[f];
        if ((flag.kind == DeadFlag::exactly && value != flag.value) ||
            (flag.kind == DeadFlag::at_least && value < flag.value)) {
            return false;
        }
    }
    return true;
}

// Does not look at `dead.unavailable`: a set that could not be found would be written as "states
// 0", so callers must check it first.
std::string dead_states_text(const Game& game, const DeadStates& dead) {
    std::vector<std::string> lines;
    for (const DeadState& state : dead.states) {
        std::string line = game.rooms->entries[static_cast<std::size_t>(state.room)].name + "|";
        for (std::size_t f = 0; f < state.flags.size(); ++f) {
            line += f == 0 ? "" : ",";
            line += flag_text(state.flags[f]);
        }
        line += "|";
        for (std::size_t i = 0; i < state.items.size(); ++i) {
            line += i == 0 ? "" : ",";
            line += place_text(game, state.items[i]);
        }
        lines.push_back(std::move(line));
    }
    // Sorting makes the text independent of the order in which the search listed the states.
    std::sort(lines.begin(), lines.end());
    const std::string goal =
        dead.goal_room >= 0
            ? "goal " + game.rooms->entries[static_cast<std::size_t>(dead.goal_room)].name
            : "goal-condition " + dead.goal_condition;
    std::string text = "greenhold-dead-states 1\n" + goal + "\nflags " + names_of(*game.flags) +
                       "\nitems " + names_of(*game.items) + "\nstates " +
                       std::to_string(lines.size()) + "\n";
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}
