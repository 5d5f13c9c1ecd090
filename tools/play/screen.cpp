// The lines shown to the player, their record and the transcript.
#include "screen.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "save_files.hpp"

namespace {

// An unnamed file in `folder`, gone when it is closed; -1 with errno set
// when none can be made.
int open_unnamed_file(const std::string& folder) {
    // O_TMPFILE gives a file that never has a name, so nothing is left behind even if the process
    // dies right after this call.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These two errors mean that unnamed files are not supported here; EISDIR comes from kernels
    // that do not know the flag. Any other failure is returned with errno intact for the caller to
    // report.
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

// Makes a file holding `contents` in $TMPDIR when that names a folder that
// takes one, else in /tmp. Returns its descriptor, or -1 after setting
// `problem`.
int open_record_file(std::string_view contents, std::optional<std::string>& problem) {
    std::vector<std::string> folders;
    const char* tmpdir = std::getenv("TMPDIR");
    // A relative TMPDIR is ignored, and "/tmp" is skipped because it is added below and would
    // otherwise be tried twice.
    if (tmpdir != nullptr && tmpdir[0] == '/' && std::string_view(tmpdir) != "/tmp") {
        folders.emplace_back(tmpdir);
    }
    folders.emplace_back("/tmp");
    std::string reasons;
    for (const std::string& folder : folders) {
        const int fd = open_unnamed_file(folder);
        // The error is saved before the close below can change errno. A file that opens but cannot
        // take the contents, as on a full disk, also sends the loop on to the next folder.
        const int error = fd < 0 ? errno : write_all(fd, contents);
        if (error == 0) {
            return fd;
        }
        if (fd >= 0) {
            ::close(fd);
        }
        // When two folders fail this reads "/a (reason), nor in /tmp (reason)".
        reasons +=
            (reasons.empty() ? "" : ", nor in ") + folder + " (" + std::strerror(error) + ")";
    }
    problem = "the lines shown so far could not be kept in " + reasons;
    return -1;
}

void close_if_open(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Gives a new transcript file the permissions of the file it replaces, or
// those a new file gets.
void set_transcript_mode(int fd, const std::string& target) {
    struct stat status {};
    // This must run before the new file is renamed over the target, or stat would find the new
    // file instead of the old one.
    if (::stat(target.c_str(), &status) == 0) {
        ::fchmod(fd, status.st_mode & 07777);
        return;
    }
    // umask can be read only by setting it, so it is set to 0 and put straight back. With a mask
    // of 027 the new file gets 0644 & ~027, which is 0640.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0644 & ~mask);
}

}  // namespace

Screen::Screen(Output& out, bool echo_shown_by_terminal)
    : out_(out), echo_shown_by_terminal_(echo_shown_by_terminal) {}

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
    // Once the record has broken off neither branch runs, yet a transcript already under way still
    // gets the line below.
    if (record_file_) {
        record_file_->write_line(line);
    } else if (!record_problem_) {
        record_in_memory_.append(line).push_back('\n');
        // The line is added before the test, so 1048576 bytes stay in memory and the line that
        // takes the record past that moves all of it to the file.
        if (record_in_memory_.size() > kRecordMemoryLimit) {
            move_record_to_file();
        }
    }
    if (transcript_) {
        transcript_->write_line(line);
    }
}

void Screen::move_record_to_file() {
    // The text so far is written through the bare descriptor, which leaves its position at the
    // end, where the Output made next goes on.
    record_fd_ = open_record_file(record_in_memory_, record_problem_);
    if (record_fd_ >= 0) {
        record_file_.emplace(record_fd_);
    }
    record_in_memory_.clear();
    record_in_memory_.shrink_to_fit();
}

void Screen::flush_record() {
    if (record_file_ && !record_file_->flush()) {
        // Later transcripts cannot be whole; say so when one is asked for.
        record_problem_ = std::string("the lines shown so far could not be kept: ") +
                          std::strerror(record_file_->error());
        record_file_.reset();
        close_if_open(record_fd_);
    }
}

// The caller flushes the record first, since lines still held in record_file_ would be missed
// here.
std::optional<std::string> Screen::copy_record_to(int fd) {
    if (record_fd_ < 0) {
        if (const int error = write_all(fd, record_in_memory_)) {
            return std::strerror(error);
        }
        return std::nullopt;
    }
    char piece[64 * 1024];
    for (off_t offset = 0;;) {
        // pread takes its own offset and leaves the descriptor's position alone, so later record
        // lines are still added at the end.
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
    if (std::optional<std::string> refused = refuse_non_regular_target(path)) {
        return refused;
    }
    // Flushing also turns a failed write into record_problem_, so the test below refuses a
    // transcript that would have gaps.
    flush_record();
    if (record_problem_) {
        return record_problem_;
    }
    NewFile file;
    if (std::optional<std::string> refused = make_new_file_beside(path, file)) {
        return refused;
    }
    set_transcript_mode(file.fd, path);
    if (std::optional<std::string> refused = copy_record_to(file.fd)) {
        discard_new_file(file);
        return refused;
    }
    if (std::optional<std::string> refused = put_new_file_in_place(file, path)) {
        return refused;
    }
    // The earlier transcript ends only now, with the new file complete and in place; the failures
    // above return while it is still running.
    if (transcript_) {
        transcript_->flush();
        transcript_.reset();
    }
    close_if_open(transcript_fd_);
    transcript_fd_ = file.fd;
    transcript_path_ = path;
    transcript_.emplace(file.fd);
    return std::nullopt;
}

std::optional<std::string> Screen::flush() {
    out_.flush();
    flush_record();
    if (transcript_ && !transcript_->flush()) {
        std::string reason = "the transcript " + transcript_path_ +
                             " stopped: " + std::strerror(transcript_->error());
        // Dropping the transcript means its failure is reported once, while the game and the
        // record go on.
        transcript_.reset();
        close_if_open(transcript_fd_);
        return reason;
    }
    return std::nullopt;
}
