// Player commands: lines beginning with "/", a character no key types, so
// none can shadow a word of the story. This unit reads them; the session
// carries them out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class PlayerCommandKind { undo, restart, save, restore, transcript, help, warn };

struct PlayerCommand {
    PlayerCommandKind kind = PlayerCommandKind::help;
    std::size_t count = 1;   // /undo: how many moves
    std::string file;        // /save, /restore, /transcript; empty: the default
    std::optional<bool> on;  // /warn: on or off; none: tell which
};

struct ParsedPlayerCommand {
    std::optional<PlayerCommand> command;
    std::string error;  // why the line is no player command
};

// Reads a line that begins with "/". The command's name is matched without
// regard to case; a file name is the rest of the line, spaces included, with
// the blanks around it dropped.
ParsedPlayerCommand parse_player_command(std::string_view line);

// The lines /help shows.
extern const char* const kPlayerCommandHelp[];
