// The player's session: turns, moves, undo, restart, restore and resuming.
#include "player_session.hpp"

#include <utility>

#include "winnable.hpp"

namespace {

// Picks the noun by the count: 1 gives "1 move", while 0 and 3 give "0 moves" and "3 moves".
std::string moves_text(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " move" : " moves");
}

}  // namespace

// The game's narrator: every text the engine says goes into the result of
// the call being answered.
class PlayerSession::Listener final : public Narrator {
  public:
    // Text said while no list is attached is dropped. The view is copied into a string because the
    // result outlives the call.
    void say(std::string_view text) override {
        if (heard_ != nullptr) {
            heard_->push_back(Said{SaidKind::story, std::string(text)});
        }
    }
    // The list is borrowed, not owned: it must stay alive and in place until another call replaces
    // it or passes null.
    void listen(std::vector<Said>* heard) { heard_ = heard; }

  private:
    std::vector<Said>* heard_ = nullptr;
};

// The game takes ownership of the listener, so the reference `heard` is taken before the move;
// moving the unique_ptr leaves the object where it is. Whatever the engine says during game_create
// lands in `opening`, and a game that cannot be created yields null.
std::unique_ptr<PlayerSession> PlayerSession::create(const TableTexts& tables,
                                                     std::unique_ptr<Reporter> reporter) {
    auto winnable = std::make_unique<UnwinnableWatch>(tables);
    auto listener = std::make_unique<Listener>();
    Listener& heard = *listener;
    std::vector<Said> opening;
    heard.listen(&opening);
    std::unique_ptr<Game> game = game_create(tables, std::move(listener), std::move(reporter));
    if (game == nullptr) {
        return nullptr;
    }
    // `opening` is a local about to be moved from, so the listener must let go of it first.
    heard.listen(nullptr);
    std::unique_ptr<PlayerSession> session(
        new PlayerSession(std::move(game), heard, std::move(winnable)));
    session->opening_.said = std::move(opening);
    session->opening_.end = session->end();
    session->opening_.step.new_state = true;
    return session;
}

// Members are initialised in the order the class declares them: game_ has to come before start_,
// which snapshots it, and start_ before history_, which begins from it.
PlayerSession::PlayerSession(std::unique_ptr<Game> game, Listener& listener,
                             std::unique_ptr<UnwinnableWatch> winnable)
    : game_(std::move(game)),
      listener_(listener),
      winnable_(std::move(winnable)),
      start_(take_snapshot(*game_)),
      history_(start_) {
    judge_winnable(false);
}

PlayerSession::~PlayerSession() {
    free_game(std::move(game_));
}

// Wipes the last result and points the listener at the new one. A call that begins must end in
// finish(), which detaches the listener again.
TurnResult& PlayerSession::begin() {
    current_ = TurnResult{};
    listener_.listen(&current_.said);
    return current_;
}

// The end is worked out before judge_winnable, which reads current_.end. A call that did not move
// never reports a new state, even if the current one is flagged new in the history. The result is
// moved out, so current_ holds nothing dependable until the next begin().
TurnResult PlayerSession::finish(bool moved) {
    listener_.listen(nullptr);
    current_.moved = moved;
    current_.end = end();
    if (moved) {
        judge_winnable(true);
    }
    current_.step =
        SessionStep{history_.current(), history_.moves(), moved && history_.current_is_new()};
    return std::move(current_);
}

// Without a move the watch is only settled on the present position and no warning is raised. After
// a move the flag is set if that move crossed over, except when the story was quit.
void PlayerSession::judge_winnable(bool moved) {
    if (!moved) {
        winnable_->settle(take_snapshot(*game_));
        return;
    }
    const bool crossed = winnable_->moved_to(take_snapshot(*game_));
    current_.unwinnable = crossed && current_.end != StoryEnd::quit;
}

void PlayerSession::warn_when_unwinnable(bool on) {
    winnable_->turn(on, take_snapshot(*game_));
}

bool PlayerSession::warns_when_unwinnable() const {
    return winnable_->on();
}

std::size_t PlayerSession::unwinnable_search_budget() const {
    return winnable_->budget();
}

// Undo, restart and restore leave `typed` empty, which gives "that move". With "go north" typed
// and "undo" passed, the second sentence reads "undo takes back go north."
std::string unwinnable_notice(const TurnResult& result, std::string_view undo) {
    const std::string move = result.typed.empty() ? "that move" : result.typed;
    return "The story can no longer be won from here. " + std::string(undo) + " takes back " +
           move + ".";
}

TurnResult PlayerSession::refuse(std::string problem) {
    begin().said.push_back(Said{SaidKind::problem, std::move(problem)});
    // Set after begin(), which would otherwise reset it.
    current_.done = false;
    return finish(false);
}

void PlayerSession::note(std::string text) {
    current_.said.push_back(Said{SaidKind::note, std::move(text)});
}

// Quitting outranks the goal room: a game that was quit there reports quit.
StoryEnd PlayerSession::end() const {
    if (game_quit(*game_)) {
        return StoryEnd::quit;
    }
    return game_in_goal_room(*game_) ? StoryEnd::goal : StoryEnd::none;
}

TurnResult PlayerSession::play(std::string_view line) {
    if (end() == StoryEnd::quit) {
        return refuse("the story has ended; undo goes back, restart plays it again");
    }
    const std::string command = typed_command(line);
    // The echo goes in before the engine runs, so it stands ahead of the story's answer.
    begin().said.push_back(Said{SaidKind::echo, ">" + command});
    current_.typed = command;
    game_handle_command(*game_, command);
    // The history decides whether the command counted as a move, by what note() returns for the
    // new snapshot.
    return finish(history_.note(take_snapshot(*game_)));
}

// The number of moves is read before take_back changes the history. With 3 moves made, a count of
// 5 says "Took back all 3 moves: this is the start.", and a count of 1 says "Took back 1 move." A
// story that was quit can still be undone, as nothing here checks the end.
TurnResult PlayerSession::undo(std::size_t count) {
    const std::size_t moves = history_.moves();
    if (moves == 0) {
        return refuse("nothing to take back; this is the start");
    }
    begin();
    restore_snapshot(*game_, history_.take_back(count));
    note(count >= moves ? "Took back all " + moves_text(moves) + ": this is the start."
                        : "Took back " + moves_text(count) + ".");
    describe_current_room(*game_);
    return finish(true);
}

// The jump is noted in the history like a played command, which is what lets undo take back a
// restart or a restore. The note is added before the room is described, and restore() relies on it
// being the first entry.
TurnResult PlayerSession::go_to(const Snapshot& state, std::string what) {
    begin();
    restore_snapshot(*game_, state);
    const bool moved = history_.note(state);
    note(std::move(what));
    describe_current_room(*game_);
    return finish(moved);
}

TurnResult PlayerSession::restart() {
    return go_to(start_, "Starting again.");
}

TurnResult PlayerSession::restore(std::string_view save_text, std::string_view source) {
    // Parsed before anything is touched, so a save that cannot be read leaves the game and its
    // history as they were.
    SnapshotText read = snapshot_from_text(*game_, save_text, start_);
    if (!read.snapshot) {
        return refuse(read.error);
    }
    TurnResult result = go_to(*read.snapshot, "Restored " + std::string(source) + ".");
    // Said after "Restored ...", before the room's description.
    auto after_note = result.said.begin() + 1;
    if (result.end == StoryEnd::quit) {
        // insert() invalidates the old iterator and returns the new entry's place. The version
        // note below is then put in front of this one: restored, other version, ended, room.
        after_note = result.said.insert(
            after_note, Said{SaidKind::note,
                             "The saved game had ended: undo goes back to before the restore, "
                             "restart plays the story again."});
    }
    if (read.other_version) {
        result.said.insert(after_note, Said{SaidKind::note,
                                            "The save was made with another version of this "
                                            "story."});
    }
    return result;
}

std::string PlayerSession::save_text() const {
    return snapshot_to_text(*game_, take_snapshot(*game_));
}

// Written against start_, the same snapshot resume() hands to the reader; save_text() passes none.
std::string PlayerSession::state_text(std::uint32_t state) const {
    return snapshot_to_text(*game_, history_.state(state), &start_);
}

// Every text is parsed and the path accepted by the history before the game itself changes. It
// bypasses begin() and finish(), so there is no turn result and anything the engine says is
// dropped.
Resumed PlayerSession::resume(const std::vector<std::string>& state_texts,
                              const std::vector<std::uint32_t>& path) {
    Resumed resumed;
    std::vector<Snapshot> states;
    for (const std::string& text : state_texts) {
        SnapshotText read = snapshot_from_text(*game_, text, start_);
        if (!read.snapshot) {
            resumed.refused = read.error;
            return resumed;
        }
        resumed.other_version = resumed.other_version || read.other_version;
        states.push_back(std::move(*read.snapshot));
    }
    if (!history_.replace(states, path)) {
        resumed.refused = "the kept game's moves name a state it does not hold";
        resumed.other_version = false;
        return resumed;
    }
    // The game must match the history's current state, or the next command would be played from
    // the wrong position. Settling the watch afterwards means a resumed position raises no warning
    // by itself.
    restore_snapshot(*game_, history_.state(history_.current()));
    judge_winnable(false);
    return resumed;
}

std::string_view PlayerSession::story() const {
    return game_story(*game_);
}

std::string_view PlayerSession::version() const {
    return game_version(*game_);
}

std::string_view PlayerSession::version_1_story() const {
    return game_version_1_story(*game_);
}

bool PlayerSession::defines_word(std::string_view word) const {
    return game_defines_word(*game_, word);
}
