// Writing saves atomically and reading them back with their size bounded.
#include "save_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "output.hpp"
#include "table_files.hpp"

namespace {

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string reason(int error) {
    return std::strerror(error);
}

// Writes and flushes `contents` into the new file `fd`, then closes it.
// Returns 0, or the errno of the first failure.
int fill_and_close(int fd, std::string_view contents) {
    int error = write_all(fd, contents);
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

// Asks the folder to keep the rename; a folder that cannot be synced (some
// file systems refuse) still holds either the old or the new save whole.
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<std::string> write_file_atomically(const std::string& path,
                                                 std::string_view contents) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return S_ISDIR(status.st_mode) ? reason(EISDIR) : "it is not a regular file";
    }
    const std::string folder = folder_of(path);
    std::string temporary = folder + "/." + name_of(path) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return reason(errno);
    }
    int error = fill_and_close(fd, contents);
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return reason(error);
    }
    sync_folder(folder);
    return std::nullopt;
}

FileText read_save_file(const std::string& path) {
    FileText result;
    std::string text;
    if (std::optional<std::string> reason = read_regular_file(path, kSaveFileLimit, text)) {
        result.error = *reason;
    } else {
        result.text = std::move(text);
    }
    return result;
}
