// libedit behind the prompt. Ctrl-C is taken from the terminal driver (its
// interrupt character is switched off while a line is edited) and bound to
// our own handler, and keys are read by our own reader so the handler knows
// whether the key before was a Ctrl-C too.
#include "line_editor.hpp"

#include <histedit.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "places.hpp"

namespace {

constexpr wchar_t kControlC = 3;
constexpr std::size_t kHistorySize = 1000;

LineEditor& editor_of(EditLine* editor) {
    void* data = nullptr;
    el_get(editor, EL_CLIENTDATA, &data);
    return *static_cast<LineEditor*>(data);
}

char* prompt(EditLine*) {
    static char text[] = "> ";
    return text;
}

unsigned char interrupt_handler(EditLine* editor, int) {
    return editor_of(editor).on_interrupt();
}

// Ctrl-D: the end of input on an empty line (without the "^D" libedit would
// leave there), else it deletes the character under the cursor.
unsigned char end_of_file_handler(EditLine* editor, int) {
    const LineInfo* line = el_line(editor);
    if (line->lastchar == line->buffer) {
        return CC_EOF;
    }
    if (line->cursor == line->lastchar) {
        return CC_ERROR;
    }
    el_cursor(editor, 1);
    el_deletestr(editor, 1);
    return CC_REFRESH;
}

int key_reader(EditLine* editor, wchar_t* key) {
    return editor_of(editor).read_key(key);
}

}  // namespace

LineEditor::LineEditor(const char* program, std::FILE* terminal,
                       std::optional<std::string> history_file)
    : terminal_(terminal), history_file_(std::move(history_file)) {
    // Lets libedit take multibyte characters as one key each.
    std::setlocale(LC_CTYPE, "");
    editor_ = el_init(program, stdin, terminal, stderr);
    history_ = history_init();
    HistEvent event{};
    history(history_, &event, H_SETSIZE, static_cast<int>(kHistorySize));
    history(history_, &event, H_SETUNIQUE, 1);
    if (history_file_ && history(history_, &event, H_LOAD, history_file_->c_str()) < 0 &&
        ::access(history_file_->c_str(), F_OK) == 0) {
        history_problem_ = "cannot read the history " + *history_file_;
    }
    el_set(editor_, EL_CLIENTDATA, this);
    el_set(editor_, EL_EDITOR, "emacs");
    el_set(editor_, EL_SIGNAL, 1);
    el_set(editor_, EL_PROMPT, prompt);
    el_set(editor_, EL_HIST, history, history_);
    el_set(editor_, EL_GETCFN, key_reader);
    el_set(editor_, EL_SETTY, "-d", "-isig", nullptr);
    // The wide calls: libedit keeps the names it is given, and the narrow
    // EL_ADDFN would leave copies of them behind.
    el_wset(editor_, EL_ADDFN, L"greenhold-interrupt", L"Clear the line, or quit when it is empty",
            interrupt_handler);
    el_wset(editor_, EL_BIND, L"^C", L"greenhold-interrupt", nullptr);
    el_wset(editor_, EL_ADDFN, L"greenhold-end-of-file", L"End on an empty line, else delete",
            end_of_file_handler);
    el_wset(editor_, EL_BIND, L"^D", L"greenhold-end-of-file", nullptr);
    el_source(editor_, nullptr);
}

LineEditor::~LineEditor() {
    el_end(editor_);
    history_end(history_);
}

int LineEditor::read_key(wchar_t* key) {
    std::mbstate_t state{};
    for (;;) {
        char byte = 0;
        const ssize_t count = ::read(STDIN_FILENO, &byte, 1);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return static_cast<int>(count);
        }
        const std::size_t length = std::mbrtowc(key, &byte, 1, &state);
        if (length == static_cast<std::size_t>(-2)) {
            continue;  // more bytes of the same character follow
        }
        if (length == static_cast<std::size_t>(-1)) {
            state = {};  // not a character of this locale: dropped
            continue;
        }
        key_before_ = last_key_;
        last_key_ = *key;
        return 1;
    }
}

unsigned char LineEditor::on_interrupt() {
    const LineInfo* line = el_line(editor_);
    const bool empty = line->lastchar == line->buffer;
    if (!empty) {
        interrupt_ = Event::cleared;
    } else {
        interrupt_ = key_before_ == kControlC ? Event::quit : Event::interrupted;
    }
    // Show "^C" at the end of the line, then leave it as Enter would (the line
    // itself is dropped), as a shell does.
    el_cursor(editor_, static_cast<int>(line->lastchar - line->cursor));
    el_insertstr(editor_, "^C");
    el_push(editor_, "\n");
    return CC_REFRESH;
}

LineEditor::Entry LineEditor::read() {
    interrupt_.reset();
    int count = 0;
    const char* text = el_gets(editor_, &count);
    if (interrupt_) {
        return {*interrupt_, {}};
    }
    if (text == nullptr || count <= 0) {
        return {Event::end, {}};
    }
    std::string line(text, static_cast<std::size_t>(count));
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    remember(line);
    return {Event::line, std::move(line)};
}

void LineEditor::remember(const std::string& line) {
    if (line.find_first_not_of(" \t") == std::string::npos) {
        return;
    }
    HistEvent event{};
    history(history_, &event, H_ENTER, line.c_str());
    if (!history_file_) {
        return;
    }
    errno = 0;
    if (make_parent_folders(*history_file_) != 0 ||
        history(history_, &event, H_SAVE, history_file_->c_str()) < 0) {
        history_problem_ = "cannot keep the history in " + *history_file_ +
                           (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
    }
}

void LineEditor::tell(const char* text) {
    std::fputs(text, terminal_);
    std::fflush(terminal_);
}

std::optional<std::string> LineEditor::take_history_problem() {
    if (!history_problem_ || history_problem_told_) {
        return std::nullopt;
    }
    history_problem_told_ = true;
    return history_problem_;
}
