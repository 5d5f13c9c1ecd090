// The warning of the front ends that a move left the story unwinnable, on
// the analysis of winnable.hpp. Front ends that keep the game record opaque
// (the sessions) include this header alone.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "snapshot.hpp"
#include "tables.hpp"

class WinnableAnalysis;

// The warning of the front ends, the same in each: whether a move left the
// story certainly unwinnable, coming from a state that could still win (so
// only the move that crossed over is told of, not the moves after it). A
// move out of the goal room is never told of: the story was won there.
class UnwinnableWatch {
  public:
    // Keeps a copy of the texts: the analysis is made when a move first needs
    // it (or by prepare()), so that opening a story costs nothing.
    explicit UnwinnableWatch(const TableTexts& texts);
    ~UnwinnableWatch();
    UnwinnableWatch(const UnwinnableWatch&) = delete;
    UnwinnableWatch& operator=(const UnwinnableWatch&) = delete;

    // The game is now in `state` after a move: true when the goal cannot be
    // reached from it and could be before. Always false while off.
    bool moved_to(const Snapshot& state);
    // Takes up `state` without a word (a game resumed, the warning turned on).
    void settle(const Snapshot& state);
    // Makes the analysis now, for a front end with time to spare before the
    // first move; nothing when it is made or the warning is off.
    void prepare();

    // On from the start. Off, no search runs.
    void turn(bool on, const Snapshot& state);
    bool on() const { return on_; }
    std::size_t budget() const;

  private:
    // The analysis, made on first use; the state taken up before it was made
    // is judged then.
    WinnableAnalysis& analysis();
    void take_up(const Snapshot& state);

    std::array<std::string, 6> texts_;
    std::unique_ptr<WinnableAnalysis> analysis_;
    std::optional<Snapshot> unsettled_;
    bool on_ = true;
    bool lost_ = false;  // the goal certainly cannot be reached from the state now
    bool in_goal_ = false;
};
