// libFuzzer target: the six-text creation path. The input is split at 0xFF
// bytes into the six tables in load order, then a seventh piece of commands
// (one per line); the game made is played with those commands and with the
// word sequences of its own rules, then freed.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console.hpp"
#include "game.hpp"
#include "log_check.hpp"
#include "util.hpp"

namespace {

constexpr char kSeparator = '\xff';
constexpr std::size_t kMaxCommands = 32;
constexpr std::int32_t kMaxRulesPlayed = 32;

// Splits `input` into seven pieces: the six tables and the commands. Pieces
// that are missing are empty; separators after the sixth stay in the commands.
std::array<std::string_view, 7> split(std::string_view input) {
    std::array<std::string_view, 7> pieces{};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t end = i + 1 < pieces.size() ? input.find(kSeparator) : input.npos;
        pieces[i] = input.substr(0, end);
        if (end == input.npos) {
            break;
        }
        input.remove_prefix(end + 1);
    }
    return pieces;
}

// The command a player types for a rule: each word's first synonym; empty
// when a word of the rule is missing or has no synonym.
std::string command_for(const Action& action) {
    std::string command;
    for (std::int32_t i = 0;
         i < action.word_count && static_cast<std::size_t>(i) < kActionWordCapacity; ++i) {
        const Word* word = action.words[static_cast<std::size_t>(i)];
        if (word == nullptr || word->synonyms.empty()) {
            return {};
        }
        command += (i == 0 ? "" : " ") + word->synonyms.front();
    }
    return command;
}

template <typename Table>
void check_count(const Table& table, std::int32_t capacity, const char* what) {
    fuzz_check::require(table.count >= 0 && table.count <= capacity, what, "");
}

void check_game(const Game& game) {
    check_count(*game.words, kWordCapacity, "word count out of range");
    check_count(*game.flags, kFlagCapacity, "flag count out of range");
    check_count(*game.actions, kActionCapacity, "action count out of range");
    check_count(*game.rooms, kRoomCapacity, "room count out of range");
    check_count(*game.room_ins, kRoomInCapacity, "room description count out of range");
    check_count(*game.items, kItemCapacity, "item count out of range");
    const Room* first = game.rooms->entries.data();
    fuzz_check::require(game.current_room >= first && game.current_room < first + game.rooms->count,
                        "the current room is not a room of the table", "");
    fuzz_check::check_line_widths(*game.log);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = split({reinterpret_cast<const char*>(data), size});
    const TableTexts texts{pieces[0], pieces[1], pieces[2], pieces[3], pieces[4], pieces[5]};
    std::unique_ptr<Game> game = game_create(texts, nullptr);
    if (game == nullptr) {
        return 0;  // no room to start in: refused, as it should be
    }
    check_game(*game);

    std::string_view commands = pieces[6];
    for (std::size_t n = 0; n < kMaxCommands && !commands.empty(); ++n) {
        const std::size_t end = commands.find('\n');
        game_handle_command(*game, commands.substr(0, end));
        commands.remove_prefix(end == commands.npos ? commands.size() : end + 1);
    }
    check_game(*game);

    const std::int32_t rules = game->actions->count;
    const std::int32_t stride = std::max<std::int32_t>(1, rules / kMaxRulesPlayed);
    for (std::int32_t i = 0; i < rules; i += stride) {
        const std::string command =
            command_for(game->actions->entries[static_cast<std::size_t>(i)]);
        if (!command.empty()) {
            game_handle_command(*game, command);
        }
    }
    check_game(*game);
    free_game(std::move(game));
    return 0;
}
