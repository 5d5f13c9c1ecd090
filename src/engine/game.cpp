// Creating and tearing down the game, entering rooms and carrying out
// commands.
#include "game.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

std::string hex_digits(std::uint64_t value) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

// XXH3 of the XXH3 hashes and lengths of the six texts, so that texts
// differing anywhere, or only in where one ends and the next begins, hash
// apart.
std::string story_version(const TableTexts& tables) {
    std::array<std::uint64_t, 2 * kTableKinds.size()> parts{};
    std::size_t i = 0;
    for (const TableKind& kind : kTableKinds) {
        const std::string_view text = tables.*kind.text;
        parts[i++] = XXH3_64bits(text.data(), text.size());
        parts[i++] = text.size();
    }
    return hex_digits(XXH3_64bits(parts.data(), sizeof parts));
}

// What version 1 saves named their story by, kept only to read them: a weak
// fingerprint of the six texts (16 changed bytes can cancel out), so such a
// save is taken only by the story it came from or a forged one; its indices
// are checked against the tables either way.
std::string version_1_fingerprint(const TableTexts& tables) {
    // Two lanes of eight bytes a step, then each text's length, so that texts
    // differing anywhere, or only in where one ends and the next begins, hash
    // apart.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t lanes[2] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull};
    for (const TableKind& kind : kTableKinds) {
        const std::string_view text = tables.*kind.text;
        std::size_t i = 0;
        for (; i + 16 <= text.size(); i += 16) {
            std::uint64_t chunk[2];
            std::memcpy(chunk, text.data() + i, 16);
            lanes[0] = (lanes[0] ^ chunk[0]) * kMultiplier;
            lanes[1] = (lanes[1] ^ chunk[1]) * kMultiplier;
        }
        std::uint64_t tail[2] = {0, 0};
        if (i < text.size()) {
            std::memcpy(tail, text.data() + i, text.size() - i);
        }
        lanes[0] = (lanes[0] ^ tail[0] ^ (lanes[1] >> 29)) * kMultiplier;
        lanes[1] = (lanes[1] ^ tail[1] ^ text.size()) * kMultiplier;
    }
    const std::uint64_t hash = (lanes[0] ^ (lanes[1] >> 31) ^ (lanes[1] << 17)) * kMultiplier;
    return hex_digits(hash ^ (hash >> 32));
}

// The name of the room the story starts in is what tells one story from
// another: fixing a text, adding a rule, a room, a flag or an item keeps it.
std::string story_identity(const Game& game) {
    const std::string_view start = game.rooms->entries[0].name;
    return hex_digits(XXH3_64bits(start.data(), start.size()));
}

}  // namespace

std::unique_ptr<Game> game_create(const TableTexts& tables, std::unique_ptr<Narrator> narrator,
                                  std::unique_ptr<Reporter> reporter) {
    auto game = std::make_unique<Game>();
    game->quit = false;
    game->narrator = std::move(narrator);
    game->reporter = std::move(reporter);
    game->reporting.reporter = game->reporter.get();
    game->version = story_version(tables);
    game->version_1_story = version_1_fingerprint(tables);
    for (const TableKind& kind : kTableKinds) {
        kind.load(*game, tables.*kind.text);
    }
    if (game->rooms->count == 0) {
        game->reporting(DiagnosticCode::empty_room_table);
        return nullptr;
    }
    game->story = story_identity(*game);
    change_current_room(*game, game->rooms->entries[0]);
    return game;
}

void std::default_delete<Game>::operator()(Game* game) const {
    delete game;
}

void game_link_console(Game& game, Input* input, Log* log) {
    game.input = input;
    game.log = log;
}

bool game_quit(const Game& game) {
    return game.quit;
}

bool game_in_goal_room(const Game& game) {
    return game.rooms->count > 0 &&
           game.current_room ==
               &game.rooms->entries[static_cast<std::size_t>(game.rooms->count - 1)];
}

bool game_defines_word(const Game& game, std::string_view text) {
    return find_word(*game.words, text, Reporting{}) != nullptr;
}

std::string_view game_story(const Game& game) {
    return game.story;
}

std::string_view game_version(const Game& game) {
    return game.version;
}

std::string_view game_version_1_story(const Game& game) {
    return game.version_1_story;
}

void free_game(std::unique_ptr<Game> game) {
    free_rooms(std::move(game->rooms));
    game->narrator.reset();
    game.reset();
}

void say(Game& game, std::string_view text) {
    if (game.narrator != nullptr) {
        game.narrator->say(text);
    }
}

void change_current_room(Game& game, Room& room) {
    game.current_room = &room;
    if (!room.visited) {
        describe_current_room(game);
    }
    room.visited = true;
}

void game_handle_command(Game& game, std::string_view command) {
    if (command.empty()) {
        say(game, "?");
        return;
    }
    if (const Action* action = find_action(game, command)) {
        carry_out_action(game, *action);
    } else {
        say(game, "I don't know how to " + std::string(command));
    }
}
