// Checked writing: a small queue in front of write(2).
#include "output.hpp"

#include <unistd.h>

#include <cerrno>

namespace {

// Enough to gather a few answers into one write, small enough to stay flat.
constexpr std::size_t kQueueLimit = 16 * 1024;

}  // namespace

int write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(fd, text.data(), text.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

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
