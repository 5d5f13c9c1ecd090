// Reading standard input a buffer at a time, keeping only what a line needs.
#include "input_lines.hpp"

#include <unistd.h>

#include <cerrno>

#include "greenhold.hpp"

namespace {

// Keeps what the line's use needs of one more byte.
void keep(InputLine& line, char byte) {
    if (line.player_command) {
        if (line.text.size() < kPlayerLineLimit) {
            line.text += byte;
        } else {
            line.cut = true;
        }
    } else if (line.text.size() < kCommandCapacity && typed_character(byte) != '\0') {
        line.text += byte;
    }
}

}  // namespace

int InputLines::next_byte() {
    while (start_ == end_) {
        const ssize_t count = ::read(fd_, buffer_, sizeof buffer_);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            error_ = count < 0 ? errno : 0;
            return -1;
        }
        start_ = 0;
        end_ = static_cast<std::size_t>(count);
    }
    return static_cast<unsigned char>(buffer_[start_++]);
}

std::optional<InputLine> InputLines::next() {
    int byte = next_byte();
    if (byte < 0) {
        return std::nullopt;
    }
    InputLine line;
    line.player_command = byte == '/';
    for (; byte >= 0 && byte != '\n'; byte = next_byte()) {
        keep(line, static_cast<char>(byte));
    }
    if (error_ != 0) {
        return std::nullopt;
    }
    return line;
}
