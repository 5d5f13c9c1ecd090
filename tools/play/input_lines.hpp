// Lines of standard input when it is no terminal, read no further than their
// use needs: a game line keeps only the characters a key types, and only
// until the command line is full; a player command line ("/" first) keeps at
// most kPlayerLineLimit bytes. The rest of a line is dropped as it is read,
// so memory stays the same however long a line is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Long enough for a player command naming any path the system can open.
constexpr std::size_t kPlayerLineLimit = 4096 + 64;

struct InputLine {
    bool player_command = false;  // the line begins with "/"
    std::string text;             // a game line: only its typable characters
    bool cut = false;             // a player command line was longer than the limit
};

class InputLines {
  public:
    explicit InputLines(int fd) : fd_(fd) {}

    // The next line (the last may lack its newline), or nothing at the end
    // of input or on a read error.
    std::optional<InputLine> next();

    int error() const { return error_; }  // the errno of a read error, or 0

  private:
    // The next byte, or -1 at the end or on an error.
    int next_byte();

    int fd_;
    int error_ = 0;
    char buffer_[64 * 1024];
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};
