// The moves a player can take back: the state before each move, back to the
// start. Each distinct state is kept once under a number (the start is 0),
// and the history holds only numbers, so a long game costs four bytes a move
// and a command that changes nothing (LOOK, an unknown word) costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "greenhold.hpp"

class UndoHistory {
  public:
    explicit UndoHistory(const Snapshot& start);

    // The game is now in `state`; a move when it differs from the current
    // one. Returns whether it was a move.
    bool note(const Snapshot& state);

    std::size_t moves() const { return steps_.size(); }

    // Takes back `count` moves (at most moves()) and returns the state to
    // restore.
    const Snapshot& take_back(std::size_t count);

    // The number of the current state, and whether it was first seen by the
    // last note().
    std::uint32_t current() const { return current_; }
    bool current_is_new() const { return current_is_new_; }
    std::size_t states() const { return states_.size(); }
    const Snapshot& state(std::uint32_t number) const { return *states_[number]; }

    // Starts over from `states`, numbered in that order, and the path of
    // state numbers from the start of the history to the current state
    // (path.back()). False, with nothing changed, when a number of the path
    // names no state.
    bool replace(const std::vector<Snapshot>& states, const std::vector<std::uint32_t>& path);

  private:
    std::uint32_t intern(const Snapshot& state);

    struct Hash {
        std::size_t operator()(const Snapshot& state) const { return snapshot_hash(state); }
    };
    std::unordered_map<Snapshot, std::uint32_t, Hash> numbers_;
    std::vector<const Snapshot*> states_;  // by number; the keys of numbers_
    std::vector<std::uint32_t> steps_;     // the state before each move, oldest first
    std::uint32_t current_ = 0;
    bool current_is_new_ = true;
};
