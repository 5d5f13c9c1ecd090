// What a player can type: the characters a key of the command line enters
// and how many fit. Every front end types through these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t kCommandCapacity = 80;

// Upper-case letters, digits and the space.
bool is_typable(char character);

// The character a key for `character` enters: a lower-case letter gives its
// upper-case letter; 0 when no key of the command line types it.
char typed_character(char character);

// The command a line of text types: each character typed in turn, the ones
// no key types dropped, and nothing past the command line's capacity.
std::string typed_command(std::string_view line);
