// Whether the story can still be won from a state, said only when it is
// certain. A search forward from the state plays every move through the
// engine; when it finds every state those moves can reach, within a budget,
// and none of them is in the goal room, the goal can certainly never be
// reached again. Meeting the goal proves the opposite; more states than the
// budget allows prove neither, and nothing is claimed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "moves.hpp"
#include "snapshot.hpp"
#include "tables.hpp"

enum class Winnable : std::uint8_t {
    lost,      // the goal cannot be reached from here, whatever is typed
    winnable,  // some commands reach the goal from here
    unknown,   // more states lie ahead than the budget lets the search visit
};

// States one search visits at most. The shipped story's dead ends hold 120
// states in all, and a search from a live state stops at this many.
constexpr std::size_t kWinnableBudget = 256;

struct WinnableOptions {
    std::int32_t goal_room = -1;  // room index; -1: the last room of the table
    std::size_t budget = kWinnableBudget;
};

class WinnableAnalysis {
  public:
    // Plays on a game of its own, made from the same six table texts (read
    // at once: they need not outlive the analysis).
    explicit WinnableAnalysis(const TableTexts& texts, WinnableOptions options = {});
    ~WinnableAnalysis();
    WinnableAnalysis(const WinnableAnalysis&) = delete;
    WinnableAnalysis& operator=(const WinnableAnalysis&) = delete;

    // Lost exactly when the goal is in none of the states reachable from
    // `state` and those number at most the budget, whatever was judged
    // before. Otherwise winnable when the search met the goal or a state
    // known to reach it, which what was judged before can make sooner, and
    // unknown when it met neither within the budget.
    Winnable judge(const Snapshot& state);

    std::size_t budget() const { return options_.budget; }
    std::int32_t goal_room() const { return options_.goal_room; }
    // States the last judge played moves from (0 when the answer was kept).
    std::size_t last_search_states() const { return last_search_states_; }

  private:
    using Key = std::string;  // room, flag values and item places, as bytes
    struct Node {
        Key key;
        std::size_t parent;
    };

    // A move's winning rule depends only on the room and on the flags and
    // items its rules' predicates name: it is found once for each
    // combination of those.
    struct MoveReads {
        const Move* move = nullptr;
        std::vector<std::size_t> flags;  // flag-table order
        std::vector<std::size_t> items;  // item-table order
        std::unordered_map<Key, const Action*> winners;
    };

    // How a flag's value counts in a state: not at all when no rule tests
    // it, and only as "1 or more" when no rule decrements it (from 1 up,
    // adding keeps it set and setting or clearing it forgets the value).
    // States alike in what counts play alike.
    enum class FlagCount : std::uint8_t { ignored, at_least_one, exactly };
    void note_flag_uses();

    MoveReads reads_of(const Move& move) const;
    const Action* winner(MoveReads& reads, const Snapshot& from);
    Key key_of(const Snapshot& state) const;
    Snapshot state_of(const Key& key) const;
    std::int32_t room_of(const Key& key) const;
    Winnable search(const Key& root);
    // Plays `move` from the state loaded in the game; false when it leads
    // nowhere new (no rule, no change, or the game ends outside the goal).
    bool play(const Snapshot& from, MoveReads& reads, Key& after, bool& goal);
    void remember(const Key& key, Winnable verdict);

    std::unique_ptr<Game> game_;
    WinnableOptions options_;
    std::vector<Move> moves_;
    std::vector<MoveReads> reads_;                  // by move
    std::vector<FlagCount> flag_counts_;            // by flag
    std::vector<std::vector<std::size_t>> active_;  // by room: moves that can change the state
    std::unordered_map<Key, Winnable> known_;
    Snapshot scratch_;
    std::size_t last_search_states_ = 0;
};

// The warning of the front ends, the same in each: whether a move left the
// story certainly unwinnable, coming from a state that could still win (so
// only the move that crossed over is told of, not the moves after it). A
// move out of the goal room is never told of: the story was won there.
class UnwinnableWatch {
  public:
    explicit UnwinnableWatch(const TableTexts& texts) : analysis_(texts) {}

    // The game is now in `state` after a move: true when the goal cannot be
    // reached from it and could be before. Always false while off.
    bool moved_to(const Snapshot& state);
    // Takes up `state` without a word (a game resumed, the warning turned on).
    void settle(const Snapshot& state) { moved_to(state); }

    // On from the start. Off, no search runs.
    void turn(bool on, const Snapshot& state);
    bool on() const { return on_; }
    std::size_t budget() const { return analysis_.budget(); }

  private:
    WinnableAnalysis analysis_;
    bool on_ = true;
    bool lost_ = false;  // the goal certainly cannot be reached from the state now
    bool in_goal_ = false;
};
