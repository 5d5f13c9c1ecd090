// The browser page's way into the player's session, compiled to WebAssembly:
// one session at a time, made from the built-in tables or six staged texts.
// Texts cross as bytes: the page writes into the input buffer this unit
// hands out and reads each answer, a JSON text, from one result buffer.
// Nothing calls back into the page; what the engine says or reports during a
// call comes back in that call's answer.
//
// The calls (each answer in the result buffer):
//   greenhold_create(builtin)   a new game; answers {made: true, story,
//                               version, version1Story (what saves of the
//                               earlier form named the story by), opening:
//                               TURN}, the lines reported
//                               while loading being the opening's reports, or
//                               {made: false, reports}
//   greenhold_play()            the input is a typed line; answers TURN
//   greenhold_undo(count)       takes back `count` moves (all, when more); TURN
//   greenhold_restart()         back to the start, as a move; TURN
//   greenhold_restore(n)        the input is a source name of n bytes, then a
//                               save text; restores it as a move; TURN
//   greenhold_save()            the save text of the game now (plain text)
//   greenhold_state_text(s)     the save text of state number s (plain text)
//   greenhold_resume_state()    the input is one state's save text: adds it to
//                               the states of the game being resumed, numbered
//                               in the order added (greenhold_resume reads them)
//   greenhold_resume()          the input is the path of state numbers (spaces
//                               between) from the start of the undo history to
//                               the current state; takes up the added states;
//                               1, 2 when they were kept with another version
//                               of the story, or 0 with the reason (nothing
//                               changes)
//   greenhold_warn_unwinnable(on)  whether turns look ahead for a story that
//                               can no longer be won (1, as at the start)
//   greenhold_prepare_warning() makes the look-ahead now, while the page has
//                               time to spare (else the first move makes it)
//   greenhold_typed()           the input as the command line would hold it
//   greenhold_defines_word()    whether the story has the input as a word
//   greenhold_transcript_lines(kind)  the transcript's lines of the input as
//                               a text of that kind (0 echo, 1 story, 2 note),
//                               newline-separated
// TURN is {said: [{kind: "echo"|"story"|"note"|"problem", text}], done,
// moved, end: "none"|"goal"|"quit", unwinnable (this move left the story
// certainly impossible to win), typed (the command after the typing rule,
// "" for undo, restart and restore), step: {state, moves, newState}, reports:
// [{line, duringLoad, progress}]}: newState is the save text of the state
// when the turn made it first, else null. Writing each turn's step, and each
// newState once, is what an autosave needs to resume with the two resume calls.
#include <emscripten/emscripten.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "greenhold.hpp"
#include "json_text.hpp"
#include "player_session.hpp"

namespace {

struct PageState {
    std::unique_ptr<PlayerSession> session;
    std::vector<Diagnostic> heard;  // reported since the last answer
    std::vector<std::string> resumed_states;
    std::array<std::string, kTableKinds.size()> staged_tables;
    std::string input;
    std::string result;
};

PageState& page() {
    static PageState state;
    return state;
}

// Keeps the engine's progress and diagnostic lines for the next answer,
// those of tables that could not be played included.
class PageReporter final : public Reporter {
  public:
    void report(const Diagnostic& diagnostic) override { page().heard.push_back(diagnostic); }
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

PlayerSession* session() {
    return page().session.get();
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

// --- Answers as JSON -----------------------------------------------------------

using json_text::add_bool;
using json_text::add_string;

constexpr std::array<std::string_view, 4> kSaidKinds{"echo", "story", "note", "problem"};
constexpr std::array<std::string_view, 3> kEnds{"none", "goal", "quit"};

void add_reports(std::string& json) {
    json += "\"reports\":[";
    std::vector<Diagnostic>& heard = page().heard;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        json += i == 0 ? "{\"line\":" : ",{\"line\":";
        add_string(json, located_line(heard[i]));
        json += ",\"duringLoad\":";
        add_bool(json, heard[i].table.has_value());
        json += ",\"progress\":";
        add_bool(json, heard[i].code == DiagnosticCode::table_loaded);
        json += '}';
    }
    json += ']';
    heard.clear();
}

std::string turn_json(const TurnResult& turn) {
    std::string json = "{\"said\":[";
    for (std::size_t i = 0; i < turn.said.size(); ++i) {
        json += i == 0 ? "{\"kind\":" : ",{\"kind\":";
        add_string(json, kSaidKinds[static_cast<std::size_t>(turn.said[i].kind)]);
        json += ",\"text\":";
        add_string(json, turn.said[i].text);
        json += '}';
    }
    json += "],\"done\":";
    add_bool(json, turn.done);
    json += ",\"moved\":";
    add_bool(json, turn.moved);
    json += ",\"end\":";
    add_string(json, kEnds[static_cast<std::size_t>(turn.end)]);
    json += ",\"unwinnable\":";
    add_bool(json, turn.unwinnable);
    json += ",\"typed\":";
    add_string(json, turn.typed);
    json += ",\"step\":{\"state\":" + std::to_string(turn.step.state) +
            ",\"moves\":" + std::to_string(turn.step.moves) + ",\"newState\":";
    if (turn.step.new_state) {
        add_string(json, session()->state_text(turn.step.state));
    } else {
        json += "null";
    }
    json += "},";
    add_reports(json);
    json += '}';
    return json;
}

void answer(const TurnResult& turn) {
    set_result(turn_json(turn));
}

// The answer of a call made with no game in play (the last tables had no
// room to start in).
void answer_no_game() {
    set_result(
        "{\"said\":[{\"kind\":\"problem\",\"text\":\"no story is in play\"}],\"done\":false,"
        "\"moved\":false,\"end\":\"none\",\"unwinnable\":false,\"typed\":\"\","
        "\"step\":{\"state\":0,\"moves\":0,\"newState\":null},"
        "\"reports\":[]}");
}

// Reads "0 3 5" into numbers; false at anything else.
bool read_path(std::string_view text, std::vector<std::uint32_t>& path) {
    while (!text.empty()) {
        if (text.front() == ' ') {
            text.remove_prefix(1);
            continue;
        }
        std::uint32_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc()) {
            return false;
        }
        path.push_back(number);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    return true;
}

}  // namespace

extern "C" {

// --- Texts in and out ---------------------------------------------------------

// A buffer of `size` bytes for the page to write the next call's text into.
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
// staged texts. Returns whether it was made (not when the tables have no
// room to start in: no game is then in play).
EMSCRIPTEN_KEEPALIVE int greenhold_create(int builtin) {
    PageState& state = page();
    state.session.reset();
    state.heard.clear();
    std::unique_ptr<PlayerSession> made = PlayerSession::create(
        builtin != 0 ? builtin_tables() : staged_texts(), std::make_unique<PageReporter>());
    if (made == nullptr) {
        std::string json = "{\"made\":false,";
        add_reports(json);
        json += '}';
        set_result(json);
        return 0;
    }
    state.session = std::move(made);
    std::string json = "{\"made\":true,\"story\":";
    add_string(json, state.session->story());
    json += ",\"version\":";
    add_string(json, state.session->version());
    json += ",\"version1Story\":";
    add_string(json, state.session->version_1_story());
    json += ",\"opening\":" + turn_json(state.session->opening()) + '}';
    set_result(json);
    return 1;
}

// --- Playing --------------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE void greenhold_play() {
    if (PlayerSession* played = session()) {
        answer(played->play(input()));
    } else {
        answer_no_game();
    }
}

EMSCRIPTEN_KEEPALIVE void greenhold_undo(std::size_t count) {
    if (PlayerSession* played = session()) {
        answer(played->undo(count));
    } else {
        answer_no_game();
    }
}

EMSCRIPTEN_KEEPALIVE void greenhold_restart() {
    if (PlayerSession* played = session()) {
        answer(played->restart());
    } else {
        answer_no_game();
    }
}

EMSCRIPTEN_KEEPALIVE void greenhold_restore(std::size_t source_size) {
    PlayerSession* played = session();
    if (played == nullptr) {
        answer_no_game();
        return;
    }
    const std::string_view text = input();
    const std::size_t split = source_size < text.size() ? source_size : text.size();
    answer(played->restore(text.substr(split), text.substr(0, split)));
}

EMSCRIPTEN_KEEPALIVE void greenhold_save() {
    const PlayerSession* played = session();
    set_result(played != nullptr ? played->save_text() : std::string{});
}

EMSCRIPTEN_KEEPALIVE void greenhold_state_text(std::uint32_t state) {
    const PlayerSession* played = session();
    set_result(played != nullptr ? played->state_text(state) : std::string{});
}

EMSCRIPTEN_KEEPALIVE void greenhold_resume_state() {
    page().resumed_states.emplace_back(input());
}

EMSCRIPTEN_KEEPALIVE int greenhold_resume() {
    PageState& state = page();
    std::vector<std::string> states = std::move(state.resumed_states);
    state.resumed_states.clear();
    std::vector<std::uint32_t> path;
    if (state.session == nullptr) {
        set_result("no story is in play");
        return 0;
    }
    if (!read_path(input(), path)) {
        set_result("the kept game's moves are not numbers");
        return 0;
    }
    const Resumed resumed = state.session->resume(states, path);
    if (resumed.refused) {
        set_result(*resumed.refused);
        return 0;
    }
    set_result({});
    return resumed.other_version ? 2 : 1;
}

// Turns the look-ahead behind a turn's unwinnable on (1) or off (0: no
// search runs, and no turn is unwinnable).
EMSCRIPTEN_KEEPALIVE void greenhold_warn_unwinnable(int on) {
    if (PlayerSession* played = session()) {
        played->warn_when_unwinnable(on != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void greenhold_prepare_warning() {
    if (PlayerSession* played = session()) {
        played->prepare_unwinnable_warning();
    }
}

EMSCRIPTEN_KEEPALIVE void greenhold_typed() {
    set_result(typed_command(input()));
}

EMSCRIPTEN_KEEPALIVE int greenhold_defines_word() {
    return session() != nullptr && session()->defines_word(input()) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void greenhold_transcript_lines(int kind) {
    const Said said{kind == 0   ? SaidKind::echo
                    : kind == 2 ? SaidKind::note
                                : SaidKind::story,
                    std::string(input())};
    std::string lines;
    for_each_transcript_line(said, [&lines](std::string_view line) {
        lines.append(line);
        lines += '\n';
    });
    set_result(lines);
}

}  // extern "C"
