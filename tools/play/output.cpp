// Checked writing: a small queue in front of write(2).
#include "output.hpp"

#include <unistd.h>

#include <cerrno>

namespace {

// Enough to gather a few answers into one write, small enough to stay flat.
constexpr std::size_t kQueueLimit = 16 * 1024;

}  // namespace

void Output::write(std::string_view text) {
    if (failed()) {
        return;
    }
    pending_.append(text);
    if (pending_.size() >= kQueueLimit) {
        flush();
    }
}

void Output::write_line(std::string_view line) {
    write(line);
    write("\n");
}

bool Output::flush() {
    if (!failed() && !pending_.empty()) {
        error_ = write_all(fd_, pending_);
    }
    pending_.clear();
    return !failed();
}
