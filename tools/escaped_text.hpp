// Text from a story or a file shown in a terminal: every byte that is not
// printable ASCII written as an escape, so that nothing a table or a script
// holds can move the cursor, clear the screen or hide a character.
#pragma once

#include <string>
#include <string_view>

// "\r", "\n", "\t" for those bytes, "\x1B" or "\xE2" for any other outside
// the printable ASCII range; everything else as it is.
std::string escaped(std::string_view text);
