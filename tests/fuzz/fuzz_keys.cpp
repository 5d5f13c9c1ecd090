// libFuzzer target: arbitrary streams of key codes (two bytes each, little
// endian, taken modulo 401 so every code 0 to 400 is reachable) typed into the
// command line of the shipped game, with a fresh game after every quit.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console.hpp"
#include "game.hpp"
#include "input.hpp"
#include "log_check.hpp"
#include "util.hpp"

namespace {

constexpr int kCodeCount = 401;
constexpr int kMaxGames = 8;  // new games after quits, per input

bool is_typed_key(int key) {
    return (key >= KEY_A && key <= KEY_Z) || (key >= KEY_ZERO && key <= KEY_NINE) ||
           key == KEY_SPACE;
}

// The command line holds exactly the characters the model says, behind the
// prompt mark and before a NUL.
void check_line(const Input& input, const std::string& typed) {
    fuzz_check::require(input.length == static_cast<std::int32_t>(typed.size()),
                        "the typed length drifted", typed);
    fuzz_check::require(input.text[0] == kPromptMark, "the prompt mark changed", typed);
    fuzz_check::require(std::string_view(typed_text(input)) == typed,
                        "the typed text is not what was typed", typed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<Game> game = game_create(builtin_tables(), nullptr);
    int games = 1;
    std::string typed;  // what the command line should hold
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const int key = (data[i] | (data[i + 1] << 8)) % kCodeCount;
        Input& input = *game->input;
        const std::size_t lines_before = game->log->lines.size();
        handleKeyPress(input, key);

        if (key == KEY_ENTER) {
            // The echo comes first, whole, then the answer; the line empties.
            const std::string echo = kPromptMark + typed;
            const std::size_t answer =
                fuzz_check::check_broken_text(game->log->lines, lines_before, echo);
            if (typed.empty()) {
                fuzz_check::require(
                    answer < game->log->lines.size() && game->log->lines[answer] == "?",
                    "the empty command was not answered with ?", echo);
            }
            fuzz_check::check_line_widths(*game->log);
            typed.clear();
        } else {
            fuzz_check::require(game->log->lines.size() == lines_before,
                                "a key other than Enter wrote to the log", typed);
            if (key == KEY_BACKSPACE && !typed.empty()) {
                typed.pop_back();
            } else if (is_typed_key(key) && typed.size() < kInputCapacity) {
                typed.push_back(static_cast<char>(key));
            }
        }
        check_line(*game->input, typed);

        if (game->quit) {
            if (++games > kMaxGames) {
                break;
            }
            free_game(std::move(game));
            game = game_create(builtin_tables(), nullptr);
            typed.clear();
        }
    }
    free_game(std::move(game));
    return 0;
}
