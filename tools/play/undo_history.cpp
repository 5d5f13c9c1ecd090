// The undo history: interned states and the list of moves between them.
#include "undo_history.hpp"

#include <algorithm>

// current_ is declared last, so numbers_ and states_ already exist when intern() fills them.
UndoHistory::UndoHistory(const Snapshot& start) : current_(intern(start)) {}

std::uint32_t UndoHistory::intern(const Snapshot& state) {
    const auto [place, added] =
        numbers_.try_emplace(state, static_cast<std::uint32_t>(states_.size()));
    if (added) {
        // A key's address survives rehashing, so this pointer stays valid as numbers_ grows.
        states_.push_back(&place->first);
    }
    return place->second;
}

void UndoHistory::note(const Snapshot& state) {
    if (state == *states_[current_]) {
        return;
    }
    steps_.push_back(current_);
    current_ = intern(state);
}

const Snapshot& UndoHistory::take_back(std::size_t count) {
    count = std::min(count, steps_.size());
    if (count > 0) {
        // With steps_ {0, 1, 2}, taking back 2 makes state 1 current and leaves {0}.
        current_ = steps_[steps_.size() - count];
        steps_.resize(steps_.size() - count);
    }
    return *states_[current_];
}
