// Cuts a command at runs of spaces and looks up its first four pieces; the
// pieces after the fourth are not looked up at all.
#include "parse.hpp"

#include <algorithm>

#include "game.hpp"

ParsedCommand parse(Game& game, std::string_view command) {
    ParsedCommand slots{};
    std::size_t position = 0;
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const std::size_t start = command.find_first_not_of(' ', position);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(command.find(' ', start), command.size());
        slots[slot] = find_word(*game.words, command.substr(start, end - start), game.reporting);
        position = end;
    }
    return slots;
}
