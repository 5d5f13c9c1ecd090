// The interactive command line: libedit's line editing behind the prompt
// "> ", with a history kept in a file. Ctrl-D on an empty line ends input;
// Ctrl-C clears the line, and a second Ctrl-C in a row, on the emptied line,
// asks to quit; Ctrl-Z suspends the game as it would any program.
//
// The history file is read and written by this unit alone, never through a
// link and only as a regular file of a bounded size: a link, a device, a
// FIFO or a file that cannot be read is left as it is and not written, and a
// new history takes the place of the old one whole (see save_files.hpp).
#pragma once

#include <cstdio>
#include <cwchar>
#include <deque>
#include <optional>
#include <string>

struct editline;
struct history;

class LineEditor {
  public:
    // Edits on `terminal` (where the prompt and the typed line are drawn);
    // keeps the history in `history_file` when there is one.
    LineEditor(const char* program, std::FILE* terminal, std::optional<std::string> history_file);
    ~LineEditor();
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    enum class Event {
        line,         // a line was entered
        cleared,      // Ctrl-C cleared the line
        interrupted,  // Ctrl-C on an empty line: one more quits
        quit,         // Ctrl-C again, on the empty line
        end,          // Ctrl-D on an empty line, or the terminal went away
    };
    struct Entry {
        Event event = Event::end;
        std::string line;  // for Event::line, without its newline
        bool cut = false;  // the line was longer than kPlayerLineLimit and was cut
    };
    Entry read();

    // Says something to the player on the terminal, between two lines.
    void tell(const char* text);

    // The next problem with the history file not yet told, if any: why it
    // could not be read, or kept.
    std::optional<std::string> take_history_problem();

    // Called by the key bindings; not for other use.
    unsigned char on_interrupt();
    unsigned char on_suspend();
    int read_key(wchar_t* key);

  private:
    void load_history();
    void remember(const std::string& line);
    void keep_history();
    int next_byte(char& byte);
    bool decode(char byte, wchar_t* key);
    bool keep_key(wchar_t key);

    editline* editor_ = nullptr;
    history* history_ = nullptr;
    std::FILE* terminal_;
    std::optional<std::string> history_file_;  // none: the history lasts this game only
    std::deque<std::string> history_problems_;
    std::string last_keeping_problem_;  // told once until the history is kept again
    bool may_suspend_ = true;           // Ctrl-Z was not ignored by whoever started us
    std::optional<Event> interrupt_;    // what the last Ctrl-C asked for
    wchar_t last_key_ = 0;
    wchar_t key_before_ = 0;
    // Reading keys: the bytes read but not yet taken, the character being
    // put together, and where an escape sequence (an arrow key) stands.
    char bytes_[4096];
    std::size_t bytes_start_ = 0;
    std::size_t bytes_end_ = 0;
    std::mbstate_t key_state_{};
    bool character_started_ = false;
    enum class Escape { none, begun, sequence } escape_ = Escape::none;
    bool line_cut_ = false;
};
