// The warning of the front ends: the move that crossed over into a state the
// goal can no longer be reached from.
#include "unwinnable_watch.hpp"

#include "winnable.hpp"

UnwinnableWatch::UnwinnableWatch(const TableTexts& texts)
    : analysis_(std::make_unique<WinnableAnalysis>(texts)) {}

UnwinnableWatch::~UnwinnableWatch() = default;

std::size_t UnwinnableWatch::budget() const {
    return analysis_->budget();
}

bool UnwinnableWatch::moved_to(const Snapshot& state) {
    const bool lost = on_ && analysis_->judge(state) == Winnable::lost;
    const bool crossed = lost && !lost_ && !in_goal_;
    lost_ = lost;
    in_goal_ = state.current_room == analysis_->goal_room();
    return crossed;
}

void UnwinnableWatch::turn(bool on, const Snapshot& state) {
    on_ = on;
    settle(state);
}
