// The interactive command line: libedit's line editing behind the prompt
// "> ", with a history kept in a file. Ctrl-D on an empty line ends input;
// Ctrl-C clears the line, and a second Ctrl-C in a row, on the emptied line,
// asks to quit.
#pragma once

#include <cstdio>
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
    };
    Entry read();

    // Says something to the player on the terminal, between two lines.
    void tell(const char* text);

    // Why the history could not be loaded or kept, once; then nothing.
    std::optional<std::string> take_history_problem();

    // Called by the key bindings; not for other use.
    unsigned char on_interrupt();
    int read_key(wchar_t* key);

  private:
    void remember(const std::string& line);

    editline* editor_ = nullptr;
    history* history_ = nullptr;
    std::FILE* terminal_;
    std::optional<std::string> history_file_;
    std::optional<std::string> history_problem_;
    bool history_problem_told_ = false;
    std::optional<Event> interrupt_;  // what the last Ctrl-C asked for
    wchar_t last_key_ = 0;
    wchar_t key_before_ = 0;
};
