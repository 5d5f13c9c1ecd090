// The undo history: interned states and the list of moves between them.
#include "undo_history.hpp"

#include <algorithm>

// Turns states into numbers through a map and keeps undo as a stack of those numbers; taking moves
// back shortens the stack but forgets no state, so reaching one again reuses its number.
UndoHistory::UndoHistory(const Snapshot& start) : current_(intern(start)) {}

std::uint32_t UndoHistory::intern(const Snapshot& state) {
    const auto [place, added] =
        numbers_.try_emplace(state, static_cast<std::uint32_t>(states_.size()));
    if (added) {
        // Map keys keep their address through a rehash, so the pointer holds until replace()
        // clears the map.
        states_.push_back(&place->first);
    }
    current_is_new_ = added;
    return place->second;
}

bool UndoHistory::note(const Snapshot& state) {
    // Contents are compared, not numbers: after replace() two numbers may name equal states.
    if (state == *states_[current_]) {
        current_is_new_ = false;
        return false;
    }
    steps_.push_back(current_);
    current_ = intern(state);
    return true;
}

const Snapshot& UndoHistory::take_back(std::size_t count) {
    count = std::min(count, steps_.size());
    current_is_new_ = false;
    if (count > 0) {
        // Read before the cut: steps 0, 1, 2 with count 2 make 1 current and leave 0.
        current_ = steps_[steps_.size() - count];
        steps_.resize(steps_.size() - count);
    }
    return *states_[current_];
}

bool UndoHistory::replace(const std::vector<Snapshot>& states,
                          const std::vector<std::uint32_t>& path) {
    if (states.empty() || path.empty() ||
        std::any_of(path.begin(), path.end(),
                    [&states](std::uint32_t number) { return number >= states.size(); })) {
        return false;
    }
    numbers_.clear();
    states_.clear();
    for (const Snapshot& state : states) {
        // A state given twice keeps its first number; the second number
        // still names the same state.
        const auto place = numbers_.try_emplace(state, static_cast<std::uint32_t>(states_.size()));
        states_.push_back(&place.first->first);
    }
    // Path 0, 1, 2 gives steps 0, 1 and current 2; an empty path was refused above.
    steps_.assign(path.begin(), path.end() - 1);
    current_ = path.back();
    current_is_new_ = false;
    return true;
}
