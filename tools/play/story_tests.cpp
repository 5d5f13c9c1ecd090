// Replaying an author's test script through a session, as a player would
// play it, and comparing what the story says with what the script expects.
#include "story_tests.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "escaped_text.hpp"
#include "save_files.hpp"
#include "screen.hpp"
#include "session.hpp"
#include "table_files.hpp"

namespace {

// Far above any script's size.
constexpr std::size_t kScriptLimit = 16 * 1024 * 1024;

// What a session shows, collected per step: the screen writes into an
// unnamed temporary file, read back after each step.
class Capture {
  public:
    // file_ is declared before out_ and so is set first, which lets out_ take its descriptor. When
    // no file could be made out_ gets -1, and ready() must be checked before use.
    Capture() : file_(std::tmpfile()), out_(file_ != nullptr ? fileno(file_) : -1) {}
    ~Capture() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    // A copy would close the same FILE a second time.
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    bool ready() const { return file_ != nullptr; }
    Output& out() { return out_; }

    // The lines written since the last call; false when reading failed.
    bool take_lines(std::vector<std::string>& lines) {
        std::string text;
        char buffer[1 << 14];
        for (;;) {
            // Writing and reading share one descriptor. pread with a separate offset leaves the
            // write position at the end, so the next step's lines land after those already read.
            // The screen must be flushed first.
            const ssize_t got = pread(fileno(file_), buffer, sizeof buffer, offset_);
            if (got == 0) {
                break;
            }
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            text.append(buffer, static_cast<std::size_t>(got));
            offset_ += got;
        }
        // Text after the last newline is not returned, and offset_ has already passed it, so
        // callers must ask only when whole lines have been written.
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return true;
    }

  private:
    std::FILE* file_;
    Output out_;
    off_t offset_ = 0;
};

// When ok is true, answers holds exactly `played` entries, and entry i belongs to step i. When it
// is false, the reason has been told already.
struct Replay {
    std::vector<std::vector<std::string>> answers;  // per step
    std::size_t played = 0;                         // steps the story took before it ended
    bool ok = false;
};

Replay replay(const TableTexts& tables, const std::vector<StoryTestStep>& steps) {
    Replay result;
    // The order of these locals matters: the session refers to the screen and the screen to the
    // capture's output, and they are destroyed in reverse.
    Capture capture;
    if (!capture.ready()) {
        tell_problem(std::string("cannot make a temporary file: ") + std::strerror(errno));
        return result;
    }
    // The terminal shows the echoes, as far as this screen knows: only the
    // story's own lines reach the capture.
    Screen screen(capture.out(), true);
    Options options;
    options.quiet = true;
    std::unique_ptr<Session> session = Session::create(tables, screen, options);
    if (session == nullptr) {
        tell_problem("the tables have no room to start in");
        return result;
    }
    for (const StoryTestStep& step : steps) {
        if (step.line > 0) {
            // Tested before typing, so the command that quits still has its answer collected. With
            // steps 0 to 3 and a quit at step 2, played ends as 3 and step 3 has no answer.
            if (session->over()) {
                break;
            }
            // The results of obey and play are ignored: a refusal goes to standard error, not into
            // the capture, and the replay goes on to the next step.
            if (!step.command.empty() && step.command.front() == '/') {
                session->obey(step.command);
            } else {
                session->play(step.command);
            }
        }
        std::vector<std::string> lines;
        // The flush must come first, so that the step's lines are in the file when take_lines
        // reads it. It reports only transcript failures, so the output's own state is asked
        // separately.
        if (screen.flush() || capture.out().failed() || !capture.take_lines(lines)) {
            tell_problem("cannot keep what the story says");
            return result;
        }
        result.answers.push_back(std::move(lines));
        ++result.played;
    }
    result.ok = true;
    return result;
}

// Where the expected and actual answers of a step first differ: the
// script's line and what each says; false when they agree.
bool first_difference(const StoryTestStep& step, const std::vector<std::string>& actual,
                      const std::string& path) {
    const std::vector<std::string>& expected = step.expected;
    // Going up to the longer of the two makes a missing or an extra line count as a difference.
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        if (i < expected.size() && i < actual.size() && expected[i] == actual[i]) {
            continue;
        }
        const int line = step.line + static_cast<int>(i) + 1;
        std::cout << path << ":" << line << ": "
                  << (step.line == 0 ? std::string("the opening")
                                     : "the answer to >" + escaped(step.command))
                  << " differs\n"
                  << "  expected: "
                  << (i < expected.size() ? escaped(expected[i]) : std::string("(no more lines)"))
                  << "\n"
                  << "  got:      "
                  << (i < actual.size() ? escaped(actual[i]) : std::string("(no more lines)"))
                  << "\n";
        return true;
    }
    return false;
}

// The first step is the opening, not a command.
std::size_t command_count(const std::vector<StoryTestStep>& steps) {
    return steps.empty() ? 0 : steps.size() - 1;
}

int check(const std::vector<StoryTestStep>& steps, const Replay& run, const std::string& path) {
    for (std::size_t s = 0; s < steps.size(); ++s) {
        // Tested before the answers are indexed, since there are none from `played` on. The
        // opening is always played, so a step that gets here has a command to name.
        if (s >= run.played) {
            std::cout << path << ":" << steps[s].line << ": the story ended before >"
                      << escaped(steps[s].command) << "\n";
            return 1;
        }
        if (first_difference(steps[s], run.answers[s], path)) {
            return 1;
        }
    }
    const std::size_t commands = command_count(steps);
    std::cout << "greenhold-play: " << path << ": " << commands
              << (commands == 1 ? " command" : " commands") << ", every answer as expected\n";
    return 0;
}

int bless(const std::vector<StoryTestStep>& steps, const Replay& run, const std::string& path) {
    // The kept steps still carry their old expected lines, but story_test_text takes only the line
    // and command from them and the answers from the run.
    std::vector<StoryTestStep> kept(steps.begin(),
                                    steps.begin() + static_cast<std::ptrdiff_t>(run.played));
    if (std::optional<std::string> problem =
            write_file_atomically(path, story_test_text(kept, run.answers))) {
        tell_problem("cannot bless " + path + ": " + *problem);
        return 1;
    }
    const std::size_t commands = command_count(kept);
    std::cout << "greenhold-play: " << path << ": blessed the answers to " << commands
              << (commands == 1 ? " command" : " commands");
    if (kept.size() < steps.size()) {
        // The last step kept is the one that ended the story: with 3 of 5 steps kept, that is
        // steps[2].
        std::cout << "; the story ended at line " << steps[kept.size() - 1].line
                  << ", and the commands after it were left out";
    }
    std::cout << "\n";
    return 0;
}

}  // namespace

std::vector<StoryTestStep> parse_story_test(std::string_view text) {
    // The first step exists from the start, so lines before the first command have somewhere to go
    // and even an empty script gives one step.
    std::vector<StoryTestStep> steps(1);
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view line = text.substr(start, end - start);
        ++number;
        if (!line.empty() && line.front() == '>') {
            steps.push_back({std::string(line.substr(1)), number, {}});
        } else {
            steps.back().expected.emplace_back(line);
        }
        // A final newline leaves start at the text's size and ends the loop, so it adds no empty
        // line; a last line without one is still read.
        start = end + 1;
    }
    return steps;
}

// This is the reverse of parse_story_test. There must be an answer for each step, and the steps'
// own expected lines are ignored.
std::string story_test_text(const std::vector<StoryTestStep>& steps,
                            const std::vector<std::vector<std::string>>& answers) {
    std::string text;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        if (steps[s].line > 0) {
            text += ">" + steps[s].command + "\n";
        }
        for (const std::string& line : answers[s]) {
            text += line + "\n";
        }
    }
    return text;
}

int run_story_test(const TableTexts& tables, const std::string& path, bool blessing) {
    std::string script;
    if (std::optional<std::string> problem = read_regular_file(path, kScriptLimit, script)) {
        tell_problem("cannot read the test " + path + ": " + *problem);
        return 1;
    }
    const std::vector<StoryTestStep> steps = parse_story_test(script);
    const Replay run = replay(tables, steps);
    // A replay that broke off stops here, so blessing never overwrites the script with partial
    // answers.
    if (!run.ok) {
        return 1;
    }
    return blessing ? bless(steps, run, path) : check(steps, run, path);
}
