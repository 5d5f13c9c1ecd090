// The player's session around one game, the same in every front end but the
// window: playing a typed line (the typing rule and the ">" echo), what a
// move is (a turn that changed the state), undo of one or more moves back to
// the start, restart and restore (moves of their own, so undo takes them
// back), the save text, the end of the story, and the transcript's lines.
// Front ends keep only their input, output, files and storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "greenhold.hpp"
#include "log_lines.hpp"
#include "undo_history.hpp"

// One piece of what a turn shows, whole and unwrapped.
enum class SaidKind : std::uint8_t {
    echo,     // the prompt mark and the typed command: ">LOOK"
    story,    // a text of the story
    note,     // the session's own word on what it did: "Took back 1 move."
    problem,  // why a request was refused; not part of the transcript
};

struct Said {
    SaidKind kind = SaidKind::story;
    std::string text;

    friend bool operator==(const Said&, const Said&) = default;
};

// Where the story stands: going on, ended in its goal room (the player may
// still type), or ended by a quit (only undo, restart and restore go on).
enum class StoryEnd : std::uint8_t { none, goal, quit };

// What a turn changed, for a front end that keeps the game as it goes (an
// autosave): the state the game is in now by its number, and how many moves
// undo can take back. A state first seen this turn has `new_state` set; its
// text is PlayerSession::state_text(state). Writing each turn's step (and
// each new state once) is enough to resume with PlayerSession::resume.
struct SessionStep {
    std::uint32_t state = 0;
    std::size_t moves = 0;
    bool new_state = false;
};

// The answer to one call of the session. New facts about a turn are added
// here as fields.
struct TurnResult {
    std::vector<Said> said;  // in the order shown
    bool done = true;        // false: refused, nothing changed, a problem says why
    bool moved = false;      // the state changed: undo takes this turn back
    StoryEnd end = StoryEnd::none;
    SessionStep step;
    // This move left the story certainly unwinnable: the goal can no longer
    // be reached, whatever is typed (never said when in doubt). Only on the
    // move that crossed over, never on the ones after it.
    bool unwinnable = false;
    // The command this turn typed, after the typing rule ("DROP BARREL");
    // empty for undo, restart and restore.
    std::string typed;
};

// What a front end tells the player after a move that left the story
// unwinnable: that it can no longer be won, and that undo takes the move
// back. `undo` names the front end's way to undo ("/undo").
std::string unwinnable_notice(const TurnResult& result, std::string_view undo);

class UnwinnableWatch;

struct Resumed {
    std::optional<std::string> refused;  // why it was refused
    bool other_version = false;          // kept with another version of the story
};

class PlayerSession {
  public:
    // Makes the game and its opening (the first room's description, as
    // `opening()`); null when the tables have no room to start in. The
    // reporter may be null.
    static std::unique_ptr<PlayerSession> create(const TableTexts& tables,
                                                 std::unique_ptr<Reporter> reporter);
    ~PlayerSession();
    PlayerSession(const PlayerSession&) = delete;
    PlayerSession& operator=(const PlayerSession&) = delete;

    const TurnResult& opening() const { return opening_; }

    // Types `line` as the keys of the command line would (the characters no
    // key types are dropped, the rest cut at the command line's capacity),
    // echoes it and answers it. Refused once the story has quit.
    TurnResult play(std::string_view line);

    // Takes back `count` moves, or all there are when `count` is larger.
    // Refused at the start.
    TurnResult undo(std::size_t count);

    // Goes back to the start, as a move.
    TurnResult restart();

    // Puts the game into the state of a save text, as a move. `source` names
    // where the save came from in the note ("Restored <source>."). Refused,
    // with the reason, when the text is no save of this story.
    TurnResult restore(std::string_view save_text, std::string_view source);

    // The save text of the game as it is now.
    std::string save_text() const;

    // The text of state number `state` (SessionStep::state): a save text
    // that leaves out the flags and items as they are at the start, for
    // keeping many states (resume and restore read it back).
    std::string state_text(std::uint32_t state) const;

    // Takes up a game kept by its steps: the texts of its states, numbered in
    // order as they were, and the path of state numbers from the start of
    // its undo history to its current state. Refused, with nothing changed,
    // when a text or a number is.
    Resumed resume(const std::vector<std::string>& state_texts,
                   const std::vector<std::uint32_t>& path);

    // Whether turns look ahead for a story that can no longer be won (on from
    // the start). Off, no search runs and no turn is unwinnable.
    void warn_when_unwinnable(bool on);
    bool warns_when_unwinnable() const;
    // The most states the look-ahead visits in a turn: a dead end with more
    // states beyond it is not warned of.
    std::size_t unwinnable_search_budget() const;

    StoryEnd end() const;
    std::size_t moves() const { return history_.moves(); }
    std::string_view story() const;
    std::string_view version() const;
    std::string_view version_1_story() const;
    bool defines_word(std::string_view word) const;

  private:
    class Listener;
    PlayerSession(std::unique_ptr<Game> game, Listener& listener,
                  std::unique_ptr<UnwinnableWatch> winnable);

    // Starts a result: what the engine says goes into it until finish().
    TurnResult& begin();
    TurnResult finish(bool moved);
    TurnResult refuse(std::string problem);
    void note(std::string text);
    // Puts the game into `state` as a move, says `what` and describes the room.
    TurnResult go_to(const Snapshot& state, std::string what);

    // Judges the state the game is in now; after a move, sets the result's
    // unwinnable when it left a state the goal could still be reached from.
    void judge_winnable(bool moved);

    std::unique_ptr<Game> game_;
    Listener& listener_;  // the game's narrator, owned by the game
    std::unique_ptr<UnwinnableWatch> winnable_;
    TurnResult opening_;
    TurnResult current_;
    Snapshot start_;
    UndoHistory history_;
};

// The transcript's lines of what was said: each echo and story text broken
// into lines as the window's log breaks them, a note whole (it may name a
// file), and no problem.
template <typename LineHandler>
void for_each_transcript_line(const Said& said, LineHandler&& handle) {
    if (said.kind == SaidKind::note) {
        handle(std::string_view(said.text));
    } else if (said.kind != SaidKind::problem) {
        for_each_log_line(said.text, handle);
    }
}
