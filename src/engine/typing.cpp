// The typing rule of the command line.
#include "typing.hpp"

// Reduces text to what the command line accepts: typed_command passes each character through
// typed_character, which raises its case before is_typable judges it.
bool is_typable(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9') ||
           character == ' ';
}

char typed_character(char character) {
    const char upper =
        character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
    return is_typable(upper) ? upper : '\0';
}

std::string typed_command(std::string_view line) {
    std::string command;
    for (const char character : line) {
        // Counts kept characters only, so dropped ones use up no room.
        if (command.size() == kCommandCapacity) {
            break;
        }
        if (const char typed = typed_character(character)) {
            command += typed;
        }
    }
    return command;
}
