// greenhold-play against the window's own console: thousands of random
// command sequences (story words, the walkthrough, case, punctuation, long
// lines, runs without spaces, control and high bytes), each typed into the
// console's command line key by key and piped into greenhold-play. Its
// standard output must be the console log's lines, byte for byte.
//
// GREENHOLD_PLAY_REFERENCE=PATH also compares with another build of
// greenhold-play, for instance one from before a change.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console.hpp"
#include "game.hpp"
#include "typing.hpp"
#include "walkthrough.hpp"

extern char** environ;

namespace {

constexpr int kSequences = 3000;

class SilentReporter final : public Reporter {
  public:
    void report(const Diagnostic&) override {}
};

// What the window's log holds after the lines are typed, one key a character.
std::string console_output(const std::vector<std::string>& lines) {
    std::unique_ptr<Game> game = game_create(builtin_tables(), std::make_unique<SilentReporter>());
    for (const std::string& line : lines) {
        if (game->quit) {
            break;
        }
        for (const char character : line) {
            if (const char key = typed_character(character)) {
                handleKeyPress(*game->input, key);
            }
        }
        handleKeyPress(*game->input, KEY_ENTER);
    }
    std::string shown;
    for (const std::string& line : game->log->lines) {
        shown += line;
        shown += '\n';
    }
    free_game(std::move(game));
    return shown;
}

// Standard output of `program --quiet` with `input` as its standard input.
std::string program_output(const std::string& program, const std::string& input_path) {
    char output_template[] = "/tmp/play-differential-out-XXXXXX";
    const int output = ::mkstemp(output_template);
    const int input = ::open(input_path.c_str(), O_RDONLY);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    std::string quiet = "--quiet";
    std::string path = program;
    char* argv[] = {path.data(), quiet.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned == 0) {
        ::waitpid(child, &status, 0);
    }
    ::close(input);
    std::ifstream stream(output_template, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    ::close(output);
    ::unlink(output_template);
    EXPECT_EQ(spawned, 0) << program;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << program << " ended with " << status;
    return text.str();
}

std::vector<std::string> story_words() {
    std::vector<std::string> words;
    std::string token;
    for (const char c : builtin_tables().words) {
        if (c == '|' || c == ',' || c == '\n') {
            if (!token.empty()) {
                words.push_back(token);
            }
            token.clear();
        } else {
            token += c;
        }
    }
    return words;
}

// Random lines a player or a script might send; never one beginning with
// "/", which would be a player command.
class LineMaker {
  public:
    explicit LineMaker(unsigned seed) : random_(seed), words_(story_words()) {}

    std::string line() {
        switch (pick(10)) {
            case 0:
                return "";
            case 1:
                return noise(pick(200));
            case 2:
                return std::string(60 + pick(40), static_cast<char>('a' + pick(26)));
            case 3:
                return std::string(1, ' ').append(words(1 + pick(3))).append("  ");
            default:
                return mangle(words(1 + pick(4)));
        }
    }

    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

  private:
    std::string words(std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) {
                text += ' ';
            }
            text += words_[pick(words_.size())];
        }
        return text;
    }

    // Lower case, punctuation and stray bytes here and there.
    std::string mangle(std::string text) {
        static const std::string extras = "!?,.'-/\t\r\x01\x7f\xc3\xa9";
        for (char& c : text) {
            if (pick(3) == 0 && c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        if (pick(4) == 0) {
            text.insert(pick(text.size() + 1), 1, extras[pick(extras.size())]);
        }
        if (!text.empty() && text[0] == '/') {
            text[0] = ' ';
        }
        return text;
    }

    std::string noise(std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            char c = static_cast<char>(1 + pick(255));
            if (c == '\n' || (i == 0 && c == '/')) {
                c = 'x';
            }
            text += c;
        }
        return text;
    }

    std::mt19937 random_;
    std::vector<std::string> words_;
};

TEST(PlayDifferential, RandomSequencesPrintTheWindowLogLines) {
    const char* reference = std::getenv("GREENHOLD_PLAY_REFERENCE");
    const std::vector<std::string> solution = walkthrough_commands();
    ASSERT_FALSE(solution.empty());
    LineMaker maker(20260101);
    char input_template[] = "/tmp/play-differential-in-XXXXXX";
    const int input = ::mkstemp(input_template);
    ASSERT_GE(input, 0);
    ::close(input);
    int mismatches = 0;
    for (int sequence = 0; sequence < kSequences && mismatches < 3; ++sequence) {
        // Some sequences first walk part of the way, to reach later rooms.
        std::vector<std::string> lines(
            solution.begin(),
            solution.begin() +
                static_cast<std::ptrdiff_t>(maker.pick(2) == 0 ? maker.pick(solution.size()) : 0));
        for (std::size_t i = 0, count = 1 + maker.pick(30); i < count; ++i) {
            lines.push_back(maker.pick(40) == 0 ? "quit" : maker.line());
        }
        {
            std::ofstream file(input_template, std::ios::binary | std::ios::trunc);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // The last line sometimes lacks its newline (an empty one
                // would then be no line at all).
                const bool last = i + 1 == lines.size();
                file << lines[i] << (!last || lines[i].empty() || maker.pick(5) != 0 ? "\n" : "");
            }
        }
        const std::string expected = console_output(lines);
        const std::string actual = program_output(GREENHOLD_PLAY, input_template);
        if (actual != expected) {
            ++mismatches;
            ADD_FAILURE() << "sequence " << sequence << " differs from the window's log;\n"
                          << "console:\n"
                          << expected << "greenhold-play:\n"
                          << actual;
        }
        if (reference != nullptr && program_output(reference, input_template) != actual) {
            ++mismatches;
            ADD_FAILURE() << "sequence " << sequence << " differs from " << reference;
        }
    }
    ::unlink(input_template);
}

}  // namespace
