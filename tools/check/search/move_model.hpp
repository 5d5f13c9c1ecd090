// What a story's moves read and write, for one state codec: the parts of a
// key each move's rules read (its projection) and each rule writes, the
// moves that can change the state in each room or take each item, and the
// rules that only drop items. Built once and shared by every worker of the
// explicit search.
#pragma once

#include <cstdint>
#include <vector>

#include "game.hpp"
#include "model/resolved_rules.hpp"
#include "model/state_codec.hpp"
#include "moves.hpp"
#include "search/projection.hpp"

// What the moves read and write, for one codec; shared by every worker.
class MoveModel {
  public:
    MoveModel(const Game& game, const std::vector<Move>& moves, const StateCodec& codec);

    const StateCodec& codec() const { return codec_; }
    const std::vector<Move>& moves() const { return moves_; }
    std::size_t words() const { return codec_.words(); }

    // The moves that can change the state in a room.
    const std::vector<std::uint32_t>& active_moves(std::int32_t room) const {
        return active_[static_cast<std::size_t>(room)];
    }
    // The moves that can take an item.
    const std::vector<std::uint32_t>& take_moves(std::size_t item) const { return takes_[item]; }
    const ResolvedRule& rule(std::int32_t index) const {
        return rules_[static_cast<std::size_t>(index)];
    }
    // A rule all of whose effects drop items.
    bool drop_only(std::int32_t rule) const { return drop_only_[static_cast<std::size_t>(rule)]; }

    // The parts the move reads, and which of its blind items lie here.
    const Projection& projection(std::uint32_t move) const { return projections_[move]; }
    const std::uint64_t* write_mask(std::int32_t rule) const {
        return write_masks_.data() + static_cast<std::size_t>(rule) * words();
    }
    // The blind items the move's rules test for lying here.
    const std::vector<std::size_t>& tested_blind(std::uint32_t move) const {
        return tested_blind_[move];
    }
    std::int32_t room_count() const { return room_count_; }

  private:
    void note_rule(std::int32_t rule, std::uint32_t move, std::uint64_t* read_mask);

    const StateCodec& codec_;
    const std::vector<Move>& moves_;
    std::vector<ResolvedRule> rules_;
    std::vector<std::vector<std::uint32_t>> active_;
    std::vector<std::vector<std::uint32_t>> takes_;
    std::vector<bool> drop_only_;
    std::vector<std::uint64_t> write_masks_;
    std::vector<std::vector<std::size_t>> tested_blind_;
    std::vector<Projection> projections_;
    std::int32_t room_count_;
};
