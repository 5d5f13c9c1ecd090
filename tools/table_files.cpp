// Reads the six table files of a folder whole, byte for byte, or compiles
// a story source to them. Only regular files below a size limit are read: a
// device, a FIFO or a folder in a table's place is refused at once, without
// waiting on it or reading it.
#include "table_files.hpp"

#include "story_compiler.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Closes the descriptor it holds when it goes.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string describe_file_type(mode_t mode) {
    if (S_ISDIR(mode)) {
        return std::strerror(EISDIR);
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "a socket, not a regular file";
    }
    return "not a regular file";
}

std::string too_large(std::size_t limit) {
    return "larger than the limit of " + std::to_string(limit / (1024 * 1024)) + " MB";
}

}  // namespace

std::optional<std::string> read_regular_file(const std::string& path, std::size_t limit,
                                             std::string& contents) {
    // O_NONBLOCK: opening a FIFO with no writer must not wait for one.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        return std::strerror(errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return describe_file_type(status.st_mode);
    }
    if (status.st_size < 0 || static_cast<std::size_t>(status.st_size) >= limit) {
        return too_large(limit);
    }
    // Read in pieces until the end, stopping once past the limit, so that a
    // file growing while it is read is still caught.
    contents.clear();
    contents.reserve(static_cast<std::size_t>(status.st_size));
    char piece[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.get(), piece, sizeof piece);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return std::strerror(errno);
        }
        if (count == 0) {
            break;
        }
        contents.append(piece, static_cast<std::size_t>(count));
        if (contents.size() >= limit) {
            return too_large(limit);
        }
    }
    return std::nullopt;
}

TableTexts TableFiles::texts() const {
    TableTexts texts;
    for (std::size_t i = 0; i < kTableKinds.size(); ++i) {
        texts.*kTableKinds[i].text = contents[i];
    }
    return texts;
}

std::string TableFiles::source_of(std::size_t table, int line) const {
    if (source_path.empty() || table >= source_lines.size() || line < 1 ||
        static_cast<std::size_t>(line) > source_lines[table].size()) {
        return {};
    }
    return source_path + ":" +
           std::to_string(source_lines[table][static_cast<std::size_t>(line) - 1]);
}

namespace {

bool is_regular_file(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<TableFiles> compile_source_file(const std::string& path, std::string& error) {
    std::string source;
    if (std::optional<std::string> reason = read_regular_file(path, kTableFileLimit, source)) {
        error = "cannot read story source " + path + ": " + *reason;
        return std::nullopt;
    }
    CompileResult result = compile_story(source);
    if (!result.story) {
        // Each error on a line of its own, in the form editors read.
        error = "the story source " + path + " has errors:";
        for (const CompileError& problem : result.errors) {
            error += '\n';
            error += format_compile_error(path, problem);
        }
        return std::nullopt;
    }
    TableFiles files;
    files.contents = std::move(result.story->tables);
    files.source_lines = std::move(result.story->source_lines);
    files.source_path = path;
    return files;
}

}  // namespace

std::optional<TableFiles> read_table_files(const std::string& path, std::string& error) {
    if (is_regular_file(path)) {
        return compile_source_file(path, error);
    }
    const std::string& folder = path;
    TableFiles files;
    for (std::size_t i = 0; i < kTableKinds.size(); ++i) {
        const std::string path = folder + "/" + std::string(kTableKinds[i].file_name);
        if (std::optional<std::string> reason =
                read_regular_file(path, kTableFileLimit, files.contents[i])) {
            error = "cannot read table file " + path + ": " + *reason;
            return std::nullopt;
        }
    }
    return files;
}
