// greenhold-play's LineEditor for the node build, where there is no libedit:
// the prompt "> " and a plain line read from standard input, with no
// editing keys and no history. Ctrl-D at the start of a line (the end of
// input) ends; node itself ends the program on Ctrl-C. The native build
// links tools/play/line_editor.cpp instead.
#include <unistd.h>

#include <cerrno>

#include "line_editor.hpp"

LineEditor::LineEditor(const char*, std::FILE* terminal, std::optional<std::string>)
    : terminal_(terminal) {}

LineEditor::~LineEditor() = default;

LineEditor::Entry LineEditor::read() {
    std::fputs("> ", terminal_);
    std::fflush(terminal_);
    Entry entry{Event::line, {}};
    for (;;) {
        char byte = 0;
        const ssize_t count = ::read(STDIN_FILENO, &byte, 1);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return entry.line.empty() ? Entry{Event::end, {}} : entry;
        }
        if (byte == '\n') {
            return entry;
        }
        entry.line.push_back(byte);
    }
}

void LineEditor::tell(const char* text) {
    std::fputs(text, terminal_);
    std::fflush(terminal_);
}

std::optional<std::string> LineEditor::take_history_problem() {
    return std::nullopt;
}
