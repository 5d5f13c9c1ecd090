// The lines shown to the player, their record on disk and the transcript.
#include "screen.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The folder for the record: $TMPDIR when it names one, else /tmp.
std::string temporary_folder() {
    const char* folder = std::getenv("TMPDIR");
    if (folder != nullptr && folder[0] == '/') {
        return folder;
    }
    return "/tmp";
}

// An unnamed file, gone when it is closed; -1 with errno set when none can
// be made.
int open_unnamed_file() {
    const std::string folder = temporary_folder();
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) {
        return fd;
    }
    // A file system without unnamed files: make one and unlink it at once.
    std::string path = folder + "/greenhold-play-XXXXXX";
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    if (named >= 0) {
        ::unlink(path.c_str());
    }
    return named;
}

void close_if_open(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

Screen::Screen(Output& out, bool echo_shown_by_terminal)
    : out_(out), echo_shown_by_terminal_(echo_shown_by_terminal) {
    record_fd_ = open_unnamed_file();
    if (record_fd_ < 0) {
        record_error_ = errno;
    } else {
        record_.emplace(record_fd_);
    }
}

Screen::~Screen() {
    close_if_open(record_fd_);
    close_if_open(transcript_fd_);
}

void Screen::show(std::string_view line) {
    out_.write_line(line);
    record(line);
}

void Screen::show_echo(std::string_view line) {
    if (!echo_shown_by_terminal_) {
        out_.write_line(line);
    }
    record(line);
}

void Screen::record(std::string_view line) {
    if (record_) {
        record_->write_line(line);
    }
    if (transcript_) {
        transcript_->write_line(line);
    }
}

std::optional<std::string> Screen::copy_record_to(int fd) {
    if (record_ && !record_->flush()) {
        record_error_ = record_->error();
    }
    if (record_error_ != 0) {
        return std::string("the lines shown so far could not be kept: ") +
               std::strerror(record_error_);
    }
    char piece[64 * 1024];
    for (off_t offset = 0;;) {
        const ssize_t count = ::pread(record_fd_, piece, sizeof piece, offset);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return std::string("the lines shown so far could not be read back: ") +
                   std::strerror(errno);
        }
        if (count == 0) {
            return std::nullopt;
        }
        if (const int error = write_all(fd, {piece, static_cast<std::size_t>(count)})) {
            return std::strerror(error);
        }
        offset += count;
    }
}

std::optional<std::string> Screen::start_transcript(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        return std::strerror(errno);
    }
    if (std::optional<std::string> reason = copy_record_to(fd)) {
        ::close(fd);
        return reason;
    }
    if (transcript_) {
        transcript_->flush();
        transcript_.reset();
    }
    close_if_open(transcript_fd_);
    transcript_fd_ = fd;
    transcript_path_ = path;
    transcript_.emplace(fd);
    return std::nullopt;
}

std::optional<std::string> Screen::flush() {
    out_.flush();
    if (record_ && !record_->flush()) {
        // Later transcripts cannot be whole; say so when one is asked for.
        record_error_ = record_->error();
        record_.reset();
    }
    if (transcript_ && !transcript_->flush()) {
        std::string reason = "the transcript " + transcript_path_ +
                             " stopped: " + std::strerror(transcript_->error());
        transcript_.reset();
        close_if_open(transcript_fd_);
        return reason;
    }
    return std::nullopt;
}
