// The browser page's way into the engine, compiled to WebAssembly: one game
// at a time, made from the built-in tables or six staged texts, and the few
// operations the page needs (a command, typing, snapshots and their text
// form, a word lookup). Texts cross in both directions as bytes: the page
// writes into the input buffer this unit hands out, and reads results from
// one result buffer; the narrator and the reporter call into page_calls.js.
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

// The diagnostic's line, led by the table file and line it was met at
// wherever the engine's text does not already say so.
std::string located_line(const Diagnostic& diagnostic) {
    std::string line = format_diagnostic(diagnostic);
    if (diagnostic.code == DiagnosticCode::table_loaded || !diagnostic.table ||
        diagnostic.line <= 0) {
        return line;
    }
    const std::string at = std::string(table_kind(*diagnostic.table).file_name) + ":" +
                           std::to_string(diagnostic.line) + ": ";
    return line.starts_with(at) ? line : at + line;
}

class PageReporter final : public Reporter {
  public:
    void report(const Diagnostic& diagnostic) override {
        const std::string line = located_line(diagnostic);
        greenhold_page_report(line.data(), line.size(), diagnostic.table.has_value() ? 1 : 0,
                              diagnostic.code == DiagnosticCode::table_loaded ? 1 : 0);
    }
};

struct PageState {
    std::unique_ptr<Game> game;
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

TableTexts staged_texts() {
    TableTexts texts;
    for (std::size_t i = 0; i < kTableKinds.size(); ++i) {
        texts.*kTableKinds[i].text = page().staged_tables[i];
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
    state.game = game_create(builtin != 0 ? builtin_tables() : staged_texts(),
                             std::make_unique<PageNarrator>(), std::make_unique<PageReporter>());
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
        game_handle_command(*played, input());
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
        restore_snapshot(*played, *read.snapshot);
    }
    set_result({});
    return 1;
}

}  // extern "C"
