// libedit behind the prompt. Ctrl-C and Ctrl-Z are taken from the terminal
// driver (its signal characters are switched off while a line is edited)
// and bound to our own handlers, and keys are read by our own reader so the
// handler knows whether the key before was a Ctrl-C too, a line stops
// growing at the longest any command can use, and a byte that cannot go on
// a character is dropped without the key after it. The history file is read
// and written here, in the form libedit itself reads and writes.
#include "line_editor.hpp"

// strnvis is not used; the define only picks one of its two forms.
#define LIBBSD_NETBSD_VIS 1
#include <bsd/vis.h>
#include <histedit.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <string_view>

#include "input_lines.hpp"
#include "places.hpp"
#include "save_files.hpp"
#include "table_files.hpp"

namespace {

constexpr wchar_t kControlC = 3;
constexpr wchar_t kEscape = 27;
constexpr wchar_t kDelete = 127;
constexpr std::size_t kHistorySize = 1000;
constexpr auto kIncomplete = static_cast<std::size_t>(-2);
constexpr auto kInvalid = static_cast<std::size_t>(-1);

// The history file: this first line, then each line of the history, oldest
// first, with blanks, backslashes and unprintable bytes written as octal
// escapes (\040), so each takes at most four bytes a byte.
constexpr std::string_view kHistoryCookie = "_HiStOrY_V2_\n";
constexpr int kHistoryEncoding = VIS_WHITE | VIS_OCTAL;
// Room for the longest history this program writes; a larger file is none of
// its own, and is not read.
constexpr std::size_t kHistoryFileLimit = 16 * 1024 * 1024;
static_assert(kHistoryCookie.size() + kHistorySize * (4 * kPlayerLineLimit + 1) <
              kHistoryFileLimit);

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

unsigned char suspend_handler(EditLine* editor, int) {
    return editor_of(editor).on_suspend();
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

bool ignored_by_parent(int signal) {
    struct sigaction action {};
    return ::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

// The lines of a history file's text, oldest first; the reason when it is
// no history.
std::optional<std::string> read_history_lines(std::string_view text, History* lines) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.substr(0, kHistoryCookie.size()) != kHistoryCookie) {
        return "it is not a history file (its first line is not _HiStOrY_V2_)";
    }
    text.remove_prefix(kHistoryCookie.size());
    std::string encoded;
    std::string decoded;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        encoded.assign(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        decoded.resize(encoded.size() + 1);
        if (encoded.find('\0') != std::string::npos ||
            ::strunvis(decoded.data(), encoded.c_str()) < 0) {
            return "it is damaged (a line that is not in the history's form)";
        }
        // Lines no command could use were never kept; an older program kept them.
        if (std::strlen(decoded.c_str()) <= kPlayerLineLimit) {
            HistEvent event{};
            history(lines, &event, H_ENTER, decoded.c_str());
        }
    }
    return std::nullopt;
}

std::string history_text(History* lines) {
    std::string text(kHistoryCookie);
    std::string encoded;
    HistEvent event{};
    for (int found = history(lines, &event, H_LAST); found >= 0;
         found = history(lines, &event, H_PREV)) {
        encoded.resize(4 * std::strlen(event.str) + 1);
        ::strvis(encoded.data(), event.str, kHistoryEncoding);
        text.append(encoded.c_str()).push_back('\n');
    }
    return text;
}

// Why the history at `path` cannot be read, if it cannot; a missing one is
// an empty one.
std::optional<std::string> read_history_file(const std::string& path, History* lines) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? std::nullopt : std::optional<std::string>(std::strerror(errno));
    }
    if (S_ISLNK(status.st_mode)) {
        return "a symbolic link, not a regular file";
    }
    std::string text;
    if (std::optional<std::string> refused = read_regular_file(path, kHistoryFileLimit, text)) {
        return refused;
    }
    return read_history_lines(text, lines);
}

}  // namespace

LineEditor::LineEditor(const char* program, std::FILE* terminal,
                       std::optional<std::string> history_file)
    : terminal_(terminal), history_file_(std::move(history_file)) {
    // Lets libedit take multibyte characters as one key each.
    std::setlocale(LC_CTYPE, "");
    may_suspend_ = !ignored_by_parent(SIGTSTP);
    editor_ = el_init(program, stdin, terminal, stderr);
    history_ = history_init();
    HistEvent event{};
    history(history_, &event, H_SETSIZE, static_cast<int>(kHistorySize));
    history(history_, &event, H_SETUNIQUE, 1);
    load_history();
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
    el_wset(editor_, EL_ADDFN, L"greenhold-suspend", L"Suspend the game", suspend_handler);
    el_wset(editor_, EL_BIND, L"^Z", L"greenhold-suspend", nullptr);
    el_wset(editor_, EL_ADDFN, L"greenhold-end-of-file", L"End on an empty line, else delete",
            end_of_file_handler);
    el_wset(editor_, EL_BIND, L"^D", L"greenhold-end-of-file", nullptr);
    el_source(editor_, nullptr);
}

LineEditor::~LineEditor() {
    el_end(editor_);
    history_end(history_);
}

void LineEditor::load_history() {
    if (!history_file_) {
        return;
    }
    if (std::optional<std::string> refused = read_history_file(*history_file_, history_)) {
        HistEvent event{};
        history(history_, &event, H_CLEAR);
        history_problems_.push_back("cannot read the history " + *history_file_ + ": " + *refused +
                                    "; it is left as it is, and the lines typed now " +
                                    "are kept only until the game ends");
        history_file_.reset();
    }
}

int LineEditor::next_byte(char& byte) {
    while (bytes_start_ == bytes_end_) {
        const ssize_t count = ::read(STDIN_FILENO, bytes_, sizeof bytes_);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return static_cast<int>(count);
        }
        bytes_start_ = 0;
        bytes_end_ = static_cast<std::size_t>(count);
    }
    byte = bytes_[bytes_start_++];
    return 1;
}

// Adds `byte` to the character being read; true when that makes it whole.
bool LineEditor::decode(char byte, wchar_t* key) {
    const std::size_t length = std::mbrtowc(key, &byte, 1, &key_state_);
    if (length == kIncomplete) {
        character_started_ = true;
        return false;
    }
    if (length != kInvalid) {
        character_started_ = false;
        return true;
    }
    key_state_ = {};
    if (!character_started_) {
        return false;  // no character of this locale begins with it: dropped
    }
    // The bytes before it began a character that it does not go on: they
    // are dropped, and it is read afresh.
    character_started_ = false;
    return decode(byte, key);
}

// False for a key that would make the line longer than any command can use;
// keys that edit or move (escape sequences too) are always kept.
bool LineEditor::keep_key(wchar_t key) {
    switch (escape_) {
        case Escape::begun:
            escape_ = key == L'[' || key == L'O' ? Escape::sequence : Escape::none;
            return true;
        case Escape::sequence:
            if (key >= 0x40 && key <= 0x7e) {
                escape_ = Escape::none;
            }
            return true;
        case Escape::none:
            break;
    }
    if (key == kEscape) {
        escape_ = Escape::begun;
        return true;
    }
    if (key < 0x20 || key == kDelete) {
        return true;
    }
    const LineInfoW* line = el_wline(editor_);
    if (static_cast<std::size_t>(line->lastchar - line->buffer) < kPlayerLineLimit) {
        return true;
    }
    line_cut_ = true;
    return false;
}

int LineEditor::read_key(wchar_t* key) {
    for (;;) {
        char byte = 0;
        const int count = next_byte(byte);
        if (count <= 0) {
            return count;
        }
        if (decode(byte, key) && keep_key(*key)) {
            key_before_ = last_key_;
            last_key_ = *key;
            return 1;
        }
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

// Ctrl-Z: gives the terminal back as it was and stops the game, as the
// terminal's own Ctrl-Z would; when it goes on, the line is drawn again.
unsigned char LineEditor::on_suspend() {
    if (!may_suspend_) {
        return CC_ERROR;
    }
    el_set(editor_, EL_PREP_TERM, 0);
    struct sigaction stop {};
    struct sigaction before {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    ::sigaction(SIGTSTP, &stop, &before);
    ::kill(0, SIGTSTP);
    ::sigaction(SIGTSTP, &before, nullptr);
    el_set(editor_, EL_PREP_TERM, 1);
    return CC_REDISPLAY;
}

LineEditor::Entry LineEditor::read() {
    interrupt_.reset();
    line_cut_ = false;
    escape_ = Escape::none;
    int count = 0;
    const char* text = el_gets(editor_, &count);
    if (interrupt_) {
        return {*interrupt_, {}, false};
    }
    if (text == nullptr || count <= 0) {
        return {Event::end, {}, false};
    }
    std::string line(text, static_cast<std::size_t>(count));
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    const bool cut = line_cut_ || line.size() > kPlayerLineLimit;
    if (!cut) {
        remember(line);
    }
    return {Event::line, std::move(line), cut};
}

void LineEditor::remember(const std::string& line) {
    if (line.find_first_not_of(" \t") == std::string::npos) {
        return;
    }
    HistEvent event{};
    history(history_, &event, H_ENTER, line.c_str());
    keep_history();
}

void LineEditor::keep_history() {
    if (!history_file_) {
        return;
    }
    std::optional<std::string> refused;
    if (const int error = make_parent_folders(*history_file_)) {
        refused = std::strerror(error);
    } else {
        refused = write_file_atomically(*history_file_, history_text(history_));
    }
    if (!refused) {
        last_keeping_problem_.clear();
        return;
    }
    std::string problem = "cannot keep the history in " + *history_file_ + ": " + *refused;
    if (problem != last_keeping_problem_) {
        last_keeping_problem_ = problem;
        history_problems_.push_back(std::move(problem));
    }
}

void LineEditor::tell(const char* text) {
    std::fputs(text, terminal_);
    std::fflush(terminal_);
}

std::optional<std::string> LineEditor::take_history_problem() {
    if (history_problems_.empty()) {
        return std::nullopt;
    }
    std::string problem = std::move(history_problems_.front());
    history_problems_.pop_front();
    return problem;
}
