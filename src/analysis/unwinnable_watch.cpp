// The warning of the front ends: the move that crossed over into a state the
// goal can no longer be reached from.
#include "unwinnable_watch.hpp"

#include "winnable.hpp"

// Compares the verdict on each new state with the one kept from the state before, and reports a
// move when a lost state follows one that was neither lost nor in the goal room. The table texts
// are copied here and the analysis is built from them on first need; a state settled before that
// waits in unsettled_ and is judged once the analysis exists.
UnwinnableWatch::UnwinnableWatch(const TableTexts& texts)
    : texts_{std::string(texts.words), std::string(texts.flags),    std::string(texts.actions),
             std::string(texts.rooms), std::string(texts.room_ins), std::string(texts.items)} {}

UnwinnableWatch::~UnwinnableWatch() = default;

std::size_t UnwinnableWatch::budget() const {
    return kWinnableBudget;
}

WinnableAnalysis& UnwinnableWatch::analysis() {
    if (analysis_ == nullptr) {
        analysis_ = std::make_unique<WinnableAnalysis>(
            TableTexts{texts_[0], texts_[1], texts_[2], texts_[3], texts_[4], texts_[5]});
        // analysis_ is already set here, so the calls to analysis() inside take_up return at once
        // instead of building again.
        if (unsettled_) {
            const Snapshot state = std::move(*unsettled_);
            unsettled_.reset();
            take_up(state);
        }
    }
    return *analysis_;
}

void UnwinnableWatch::prepare() {
    if (on_) {
        analysis();
    }
}

void UnwinnableWatch::take_up(const Snapshot& state) {
    lost_ = on_ && analysis().judge(state) == Winnable::lost;
    in_goal_ = state.current_room == analysis().goal_room();
}

void UnwinnableWatch::settle(const Snapshot& state) {
    if (analysis_ == nullptr) {
        unsettled_ = state;
        return;
    }
    take_up(state);
}

bool UnwinnableWatch::moved_to(const Snapshot& state) {
    if (!on_) {
        settle(state);
        return false;
    }
    // Must come before the comparison: building the analysis judges any waiting state, which gives
    // lost_ and in_goal_ their values for the state before this move.
    WinnableAnalysis& judged = analysis();
    const bool lost = judged.judge(state) == Winnable::lost;
    const bool crossed = lost && !lost_ && !in_goal_;
    lost_ = lost;
    in_goal_ = state.current_room == judged.goal_room();
    return crossed;
}

void UnwinnableWatch::turn(bool on, const Snapshot& state) {
    on_ = on;
    settle(state);
}
