// What a player can type: the command line's characters and capacity, as
// every front end types them.
#include <gtest/gtest.h>

#include <string>

#include "typing.hpp"

namespace {

// Runs a table of whole lines through typed_command, then puts each of the 256 byte values through
// is_typable and typed_character.
TEST(Typing, LettersAreUpperCasedAndOnlyLettersDigitsAndSpacesAreKept) {
    struct Case {
        std::string line;
        std::string command;
    };
    // A dropped character uses up no room: in the last case 79 letters leave one place, the two
    // "!" vanish, "b" fills place 80, and the space and "c" find the line full.
    const Case cases[] = {
        {"look", "LOOK"},
        {"Open Locker", "OPEN LOCKER"},
        {"take hammer!\t", "TAKE HAMMER"},
        {"n0rth  2", "N0RTH  2"},
        {"caf\xc3\xa9", "CAF"},
        {"\x1b[2Jlook", "2JLOOK"},
        {"", ""},
        {std::string(100, 'a'), std::string(80, 'A')},
        {std::string(79, 'a') + "!!b c", std::string(79, 'A') + "B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typed_command(c.line), c.command) << c.line;
    }
}

TEST(Typing, EveryByteIsTypableExactlyWhenItIsALetterDigitOrSpace) {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool expected = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
        EXPECT_EQ(is_typable(c), expected) << byte;
        const char typed = typed_character(c);
        EXPECT_TRUE(typed == '\0' || is_typable(typed)) << byte;
    }
}

}  // namespace
