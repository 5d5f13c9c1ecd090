// Reading player commands: a name after the "/", then its argument.
#include "player_commands.hpp"

#include <array>
#include <charconv>

namespace {

// Turns a typed line into a command or an error text. The line is split at the first blank after
// its name, the name is looked up in a table, and the rest is checked by the kind of argument that
// the table row asks for. Nothing is carried out here; the result holds either the command or the
// reason it was refused.
struct CommandName {
    std::string_view name;
    PlayerCommandKind kind;
    enum class Argument { none, count, optional_file, file, on_off } argument;
};

// Names must stand in lower case, because the lookup folds only what the player typed.
constexpr std::array kCommandNames{
    CommandName{"undo", PlayerCommandKind::undo, CommandName::Argument::count},
    CommandName{"restart", PlayerCommandKind::restart, CommandName::Argument::none},
    CommandName{"save", PlayerCommandKind::save, CommandName::Argument::optional_file},
    CommandName{"restore", PlayerCommandKind::restore, CommandName::Argument::optional_file},
    CommandName{"transcript", PlayerCommandKind::transcript, CommandName::Argument::file},
    CommandName{"help", PlayerCommandKind::help, CommandName::Argument::none},
    CommandName{"warn", PlayerCommandKind::warn, CommandName::Argument::on_off},
};

// Counting the carriage return as a blank lets a line ending in CR LF parse like any other:
// "/undo\r" still gives the name "undo".
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Narrows the view without copying, so the result points into the caller's text. Text of blanks
// alone becomes empty, which later counts as no argument.
std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Folds only `a`, and only A to Z, so `b` must already be lower case: "UNDO" matches "undo", but
// not the other way round.
bool same_without_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char lower = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (lower != b[i]) {
            return false;
        }
    }
    return true;
}

ParsedPlayerCommand fail(std::string error) {
    return {std::nullopt, std::move(error)};
}

// Fills in only the field that the command's kind of argument calls for; the others keep their
// defaults. The file name is copied into a string, so the command does not depend on the typed
// line staying alive.
ParsedPlayerCommand with_argument(const CommandName& name, std::string_view argument) {
    PlayerCommand command;
    command.kind = name.kind;
    const std::string slash_name = std::string(1, '/').append(name.name);
    switch (name.argument) {
        case CommandName::Argument::none:
            if (!argument.empty()) {
                return fail(slash_name + " takes nothing after it");
            }
            break;
        case CommandName::Argument::count:
            // A bare "/undo" leaves the count at its default.
            if (!argument.empty()) {
                const auto [end, error] = std::from_chars(
                    argument.data(), argument.data() + argument.size(), command.count);
                // from_chars stops at the first character it cannot use, so "3x" parses as 3 with
                // `end` at the "x"; comparing `end` with the end of the text refuses it. A number
                // too large for the count sets `error`, and 0 is refused by itself.
                if (error != std::errc() || end != argument.data() + argument.size() ||
                    command.count == 0) {
                    return fail(slash_name + " takes a number of moves, 1 or more");
                }
            }
            break;
        case CommandName::Argument::file:
            if (argument.empty()) {
                return fail(slash_name + " needs a file name");
            }
            command.file = std::string(argument);
            break;
        case CommandName::Argument::optional_file:
            // An empty name is let through here, and stands for a command given without a file.
            command.file = std::string(argument);
            break;
        case CommandName::Argument::on_off:
            if (same_without_case(argument, "on") || same_without_case(argument, "off")) {
                // With no argument at all neither branch runs, and `on` keeps its default.
                command.on = same_without_case(argument, "on");
            } else if (!argument.empty()) {
                return fail(slash_name + " takes on or off");
            }
            break;
    }
    return {command, {}};
}

}  // namespace

// The closing null pointer marks the end of the list, so it must stay last when lines are added.
const char* const kPlayerCommandHelp[] = {
    "Player commands (they are not part of the story):",
    "  /undo [N]          take back the last move, or the last N; back to the start",
    "  /restart           start the story again (/undo takes that back too)",
    "  /save [FILE]       save the game, by default in the story's own save",
    "  /restore [FILE]    go back to a saved game",
    "  /transcript FILE   write every line shown so far to FILE, and go on writing",
    "  /warn [on|off]     whether a line tells you when a move leaves the story",
    "                     unwinnable (on from the start)",
    "  /help              show this list",
    "A move is a command that changed something; LOOK or a word the story does",
    "not know is none.",
    nullptr,
};

ParsedPlayerCommand parse_player_command(std::string_view line) {
    // The line must not be empty, as removing a character from an empty view is undefined. The
    // character itself is not checked to be a slash.
    line.remove_prefix(1);  // the "/"
    std::size_t name_end = 0;
    while (name_end < line.size() && !is_blank(line[name_end])) {
        ++name_end;
    }
    const std::string_view name = line.substr(0, name_end);
    for (const CommandName& known : kCommandNames) {
        if (same_without_case(name, known.name)) {
            // For "/undo 3" the name ends at 4 and " 3" is trimmed to "3". Blanks inside the
            // argument stay, so a file name may contain spaces.
            return with_argument(known, trim(line.substr(name_end)));
        }
    }
    // A lone "/" ends here too, since its empty name matches no row.
    return fail("no player command /" + std::string(name) + "; /help lists them");
}
