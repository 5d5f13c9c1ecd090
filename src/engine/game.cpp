// Creating and tearing down the game, entering rooms and carrying out
// commands.
#include "game.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Sixteen hexadecimal digits that tell the six texts apart.
std::string story_fingerprint(const TableTexts& tables) {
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
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx",
                  static_cast<unsigned long long>(hash ^ (hash >> 32)));
    return digits;
}

}  // namespace

std::unique_ptr<Game> game_create(const TableTexts& tables, std::unique_ptr<Narrator> narrator,
                                  std::unique_ptr<Reporter> reporter) {
    auto game = std::make_unique<Game>();
    game->quit = false;
    game->narrator = std::move(narrator);
    game->reporter = std::move(reporter);
    game->reporting.reporter = game->reporter.get();
    game->story = story_fingerprint(tables);
    for (const TableKind& kind : kTableKinds) {
        kind.load(*game, tables.*kind.text);
    }
    if (game->rooms->count == 0) {
        game->reporting(DiagnosticCode::empty_room_table);
        return nullptr;
    }
    change_current_room(*game, game->rooms->entries[0]);
    return game;
}

void free_game(std::unique_ptr<Game> game) {
    free_rooms(std::move(game->rooms));
    game->narrator.reset();
    game.reset();
}

void say(Game& game, std::string_view text) {
    game.narrator->say(text);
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
