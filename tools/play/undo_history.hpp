// The moves a player can take back: the state before each command that
// changed the game, back to the start. Each distinct state is kept once and
// the history holds only its number, so a long game costs four bytes a move
// and a command that changes nothing (LOOK, an unknown word) costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "snapshot.hpp"

class UndoHistory {
  public:
    explicit UndoHistory(const Snapshot& start);

    // The game is now in `state`; a move when it differs from the last one.
    void note(const Snapshot& state);

    std::size_t moves() const { return steps_.size(); }

    // Takes back `count` moves (at most moves()) and returns the state to
    // restore.
    const Snapshot& take_back(std::size_t count);

  private:
    std::uint32_t intern(const Snapshot& state);

    struct Hash {
        std::size_t operator()(const Snapshot& state) const { return snapshot_hash(state); }
    };
    std::unordered_map<Snapshot, std::uint32_t, Hash> numbers_;
    std::vector<const Snapshot*> states_;  // by number; the keys of numbers_
    std::vector<std::uint32_t> steps_;     // the state before each move, oldest first
    std::uint32_t current_;
};
