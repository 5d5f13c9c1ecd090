// The browser page's way into the engine, compiled to WebAssembly: one game
// at a time, made from the built-in tables or six staged texts, and the few
// operations the page needs (a command, typing, snapshots and their text
// form, a word lookup). Texts cross in both directions as bytes: the page
// writes into the input buffer this unit hands out, and reads results from
// one result buffer; the narrator and the reporter call into page_calls.js.
// After each command or restore it tells whether that turn left the story
// certainly unwinnable (the sessions' UnwinnableWatch).
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "diagnostic.hpp"
#include "game.hpp"
#include "narrator.hpp"
#include "room_in.hpp"
#include "snapshot.hpp"
#include "tables.hpp"
#include "typing.hpp"
#include "unwinnable_watch.hpp"
#include "word.hpp"

// Implemented in page_calls.js.
extern "C" {
void greenhold_page_say(const char* text, std::size_t length);
void greenhold_page_report(const char* line, std::size_t length, int during_load, int progress);
}

namespace {

class PageNarrator final : public Narrator {
  public:
    void say(std::string_view text) override { greenhold_page_say(text.data(), text.size()); }
};

class PageReporter final : public Reporter {
  public:
    void report(const Diagnostic& diagnostic) override {
        const std::string line = format_diagnostic(diagnostic);
        greenhold_page_report(line.data(), line.size(), diagnostic.table.has_value() ? 1 : 0,
                              diagnostic.code == DiagnosticCode::table_loaded ? 1 : 0);
    }
};

struct PageState {
    std::unique_ptr<Game> game;
    std::unique_ptr<UnwinnableWatch> watch;  // of the game in play, once made
    bool warn = true;
    bool unwinnable = false;  // the last command or restore crossed over
    // The tables of the game in play, for the watch: the built-in ones, or a
    // copy of those staged (staging may begin again before the watch is made).
    std::array<std::string, kTableKinds.size()> game_tables;
    TableTexts texts;
    std::array<std::string, kTableKinds.size()> staged_tables;
    std::string input;
    std::string result;
};

PageState& page() {
    static PageState state;
    return state;
}

Game* game() {
    return page().game.get();
}

std::string_view input() {
    return page().input;
}

void set_result(std::string_view text) {
    page().result.assign(text);
}

// The watch of the game in play, made on first use (it costs about as much
// as opening the story once more), in the state the game is in then; null
// while the warning is off, when nothing need be watched.
UnwinnableWatch* watch() {
    PageState& state = page();
    if (!state.warn) {
        return nullptr;
    }
    if (state.watch == nullptr) {
        state.watch = std::make_unique<UnwinnableWatch>(state.texts);
        state.watch->settle(take_snapshot(*state.game));
    }
    return state.watch.get();
}

TableTexts texts_of(const std::array<std::string, kTableKinds.size()>& tables) {
    TableTexts texts;
    for (std::size_t i = 0; i < kTableKinds.size(); ++i) {
        texts.*kTableKinds[i].text = tables[i];
    }
    return texts;
}

}  // namespace

extern "C" {

// --- Texts in and out ---------------------------------------------------------

// A buffer of `size` bytes for the page to write the next operation's text
// into.
EMSCRIPTEN_KEEPALIVE char* greenhold_input(std::size_t size) {
    page().input.assign(size, '\0');
    return page().input.data();
}

EMSCRIPTEN_KEEPALIVE const char* greenhold_result_data() {
    return page().result.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t greenhold_result_size() {
    return page().result.size();
}

// --- Making a game --------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE std::size_t greenhold_table_count() {
    return kTableKinds.size();
}

// Puts the file name of table `index` (load order) in the result.
EMSCRIPTEN_KEEPALIVE void greenhold_table_file_name(std::size_t index) {
    set_result(index < kTableKinds.size() ? kTableKinds[index].file_name : std::string_view{});
}

// A buffer of `size` bytes for the text of table `index`, kept for the next
// greenhold_create.
EMSCRIPTEN_KEEPALIVE char* greenhold_stage_table(std::size_t index, std::size_t size) {
    if (index >= kTableKinds.size()) {
        return nullptr;
    }
    std::string& text = page().staged_tables[index];
    text.assign(size, '\0');
    return text.data();
}

// Ends the game in play and makes a new one of the built-in tables or of the
// staged texts; the first room is narrated. 0 when the tables have no room
// to start in (no game is then in play).
EMSCRIPTEN_KEEPALIVE int greenhold_create(int builtin) {
    PageState& state = page();
    if (state.game != nullptr) {
        free_game(std::move(state.game));
    }
    if (builtin == 0) {
        state.game_tables = state.staged_tables;
    }
    state.texts = builtin != 0 ? builtin_tables() : texts_of(state.game_tables);
    state.game = game_create(state.texts, std::make_unique<PageNarrator>(),
                             std::make_unique<PageReporter>());
    state.unwinnable = false;
    state.watch.reset();
    return state.game != nullptr ? 1 : 0;
}

// Puts the story's fingerprint in the result (empty with no game in play).
EMSCRIPTEN_KEEPALIVE void greenhold_story() {
    set_result(game() != nullptr ? std::string_view(game()->story) : std::string_view{});
}

// --- Playing --------------------------------------------------------------------
// With no game in play (the last tables had no room to start in), these do
// nothing and answer 0.

// Puts the input as the command line would hold it, typed key by key, in the
// result.
EMSCRIPTEN_KEEPALIVE void greenhold_typed() {
    set_result(typed_command(input()));
}

// Whether the story's vocabulary has the input among its words.
EMSCRIPTEN_KEEPALIVE int greenhold_defines_word() {
    return game() != nullptr && find_word(*game()->words, input(), Reporting{}) != nullptr ? 1 : 0;
}

// Answers the input as a submitted command.
EMSCRIPTEN_KEEPALIVE void greenhold_command() {
    if (Game* played = game()) {
        UnwinnableWatch* watching = watch();
        game_handle_command(*played, input());
        page().unwinnable =
            watching != nullptr && watching->moved_to(take_snapshot(*played)) && !played->quit;
    }
}

// Makes the look-ahead ready for the game in play, when the page is idle
// after opening a story; otherwise the first command makes it.
EMSCRIPTEN_KEEPALIVE void greenhold_prepare_warning() {
    if (game() != nullptr) {
        watch();  // nothing while the warning is off
    }
}

// Whether the last command or restore left the story certainly unwinnable:
// the goal can no longer be reached from here, and could before it. Said
// once, on the turn that crossed over; never when in doubt.
EMSCRIPTEN_KEEPALIVE int greenhold_unwinnable() {
    return page().unwinnable ? 1 : 0;
}

// Turns the look-ahead behind greenhold_unwinnable on (1, as at the start) or
// off (0: no search runs, and no turn is unwinnable).
EMSCRIPTEN_KEEPALIVE void greenhold_warn_unwinnable(int on) {
    PageState& state = page();
    state.warn = on != 0;
    state.unwinnable = false;
    if (state.game != nullptr && state.watch != nullptr) {
        state.watch->turn(state.warn, take_snapshot(*state.game));
    }
}

EMSCRIPTEN_KEEPALIVE int greenhold_ended() {
    return game() != nullptr && game()->quit ? 1 : 0;
}

// Narrates the current room again, as looking around does.
EMSCRIPTEN_KEEPALIVE void greenhold_describe() {
    if (Game* played = game()) {
        describe_current_room(*played);
    }
}

// --- Snapshots ------------------------------------------------------------------

// Puts the text form of the game's state in the result.
EMSCRIPTEN_KEEPALIVE void greenhold_snapshot() {
    const Game* played = game();
    set_result(played != nullptr ? snapshot_to_text(*played, take_snapshot(*played))
                                 : std::string{});
}

// Reads the input as a text form. When it is one of this story, restores it
// if `apply` is set and returns 1; otherwise returns 0 with the reason in the
// result, and nothing changes.
EMSCRIPTEN_KEEPALIVE int greenhold_restore(int apply) {
    Game* played = game();
    if (played == nullptr) {
        set_result("no story is in play");
        return 0;
    }
    SnapshotText read = snapshot_from_text(*played, input());
    if (!read.snapshot) {
        set_result(read.error);
        return 0;
    }
    if (apply != 0) {
        UnwinnableWatch* watching = watch();
        restore_snapshot(*played, *read.snapshot);
        page().unwinnable = watching != nullptr && watching->moved_to(*read.snapshot);
    }
    set_result({});
    return 1;
}

}  // extern "C"
