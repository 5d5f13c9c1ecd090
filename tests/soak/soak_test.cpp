// The soak: 100,000 random commands made from the shipped rules' own word
// sequences through game_handle_command, with a new game after every quit;
// the log stays well formed and memory grows only by the log's own lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "console.hpp"
#include "game.hpp"
#include "log_lines.hpp"
#include "util.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define GREENHOLD_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GREENHOLD_SOAK_ASAN 1
#endif
#endif
#ifdef GREENHOLD_SOAK_ASAN
// From AddressSanitizer's runtime (sanitizer/allocator_interface.h, which
// GCC does not install): the bytes of heap in use, quarantine excluded.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int kCommands = 100000;
constexpr std::uint32_t kSeed = 8;  // fixed: every run plays the same commands
constexpr std::size_t kSlackBytes = 4u << 20;

// What a player types for each rule: every word's first synonym. Rules with
// a word the vocabulary lacks give no command.
std::vector<std::string> rule_commands(const Game& game) {
    std::vector<std::string> commands;
    for (std::int32_t i = 0; i < game.actions->count; ++i) {
        const Action& action = game.actions->entries[static_cast<std::size_t>(i)];
        std::string command;
        bool complete = action.word_count > 0;
        for (std::int32_t w = 0; w < action.word_count && complete; ++w) {
            const Word* word = action.words[static_cast<std::size_t>(w)];
            complete = word != nullptr && !word->synonyms.empty();
            if (complete) {
                command += (w == 0 ? "" : " ") + word->synonyms.front();
            }
        }
        if (complete) {
            commands.push_back(std::move(command));
        }
    }
    return commands;
}

// The bytes the log's lines hold: the line array and each line's own buffer
// beyond the string record.
std::size_t log_bytes(const Log& log) {
    const std::size_t inline_capacity = std::string().capacity();
    std::size_t bytes = log.lines.capacity() * sizeof(std::string);
    for (const std::string& line : log.lines) {
        if (line.capacity() > inline_capacity) {
            bytes += line.capacity() + 1;
        }
    }
    return bytes;
}

// The memory in use: the resident set from /proc/self/statm; under
// AddressSanitizer, whose quarantine and shadow make that meaningless, the
// live heap bytes its allocator counts.
std::size_t memory_in_use() {
#ifdef GREENHOLD_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    std::ifstream statm("/proc/self/statm");
    std::size_t size_pages = 0;
    std::size_t resident_pages = 0;
    statm >> size_pages >> resident_pages;
    EXPECT_TRUE(statm) << "cannot read /proc/self/statm";
    return resident_pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

// The shipped story with nothing reported.
std::unique_ptr<Game> silent_game() {
    return game_create(builtin_tables(), nullptr);
}

TEST(Soak, RandomRuleCommandsKeepTheLogWellFormedAndMemoryFlat) {
    std::unique_ptr<Game> game = silent_game();
    ASSERT_NE(game, nullptr);
    const std::vector<std::string> commands = rule_commands(*game);
    ASSERT_FALSE(commands.empty());
    std::mt19937 random(kSeed);

    const std::size_t before = memory_in_use();
    int games = 1;
    std::size_t lines_seen = game->log->lines.size();
    for (int n = 0; n < kCommands; ++n) {
        const std::string& command = commands[random() % commands.size()];
        game_handle_command(*game, command);

        // Every answer reached the log as lines of at most 60 characters.
        const std::vector<std::string>& lines = game->log->lines;
        ASSERT_GE(lines.size(), lines_seen) << "the log lost lines after " << command;
        for (std::size_t i = lines_seen; i < lines.size(); ++i) {
            ASSERT_LE(lines[i].size(), kLogLineWidth) << "after " << command;
        }
        lines_seen = lines.size();

        if (game->quit) {
            free_game(std::move(game));
            game = silent_game();
            ASSERT_NE(game, nullptr);
            lines_seen = game->log->lines.size();
            ++games;
        }
    }
    const std::size_t after = memory_in_use();
    const std::size_t held_by_log = log_bytes(*game->log);
    const std::size_t growth = after > before ? after - before : 0;
    RecordProperty("games", games);
    RecordProperty("memory_growth_bytes", std::to_string(growth));
    RecordProperty("log_bytes", std::to_string(held_by_log));
    std::printf("soak: %d commands, %d games, memory %zu -> %zu bytes, log holds %zu bytes\n",
                kCommands, games, before, after, held_by_log);
    EXPECT_LE(growth, 2 * held_by_log + kSlackBytes)
        << "memory grew by " << growth << " bytes while the log holds " << held_by_log;
    free_game(std::move(game));
}

}  // namespace
