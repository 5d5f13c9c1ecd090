// Writing files atomically, cleaning up after a crash while one was written,
// and reading saves back with their size bounded.
#include "save_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "table_files.hpp"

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

namespace {

// mkostemp's six random characters.
constexpr std::size_t kRandomPart = 6;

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

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `entry` is named as a new file of `name` would be.
bool named_as_new_file_of(std::string_view entry, std::string_view name) {
    return entry.size() == name.size() + 2 + kRandomPart && entry.front() == '.' &&
           entry.substr(1, name.size()) == name && entry[name.size() + 1] == '.';
}

// Removes `path` when it is a regular file no process holds the lock of: a
// writer that went away before it could rename the file.
void remove_if_abandoned(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat opened {};
    struct stat named {};
    // Still the same file under that name once locked: a writer may have
    // renamed it into place meanwhile, and its name then holds another.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        same_file(opened, named)) {
        ::unlink(path.c_str());
    }
    ::close(fd);
}

void remove_abandoned_new_files(const std::string& folder, const std::string& name) {
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (named_as_new_file_of(entry->d_name, name)) {
            remove_if_abandoned(folder + "/" + entry->d_name);
        }
    }
    ::closedir(entries);
}

// Locks the new file at `path`. False when a cleaner took it between its
// making and the lock (it then holds another file, or none).
bool lock_new_file(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
           ::lstat(path.c_str(), &named) == 0 && same_file(opened, named);
}

// Asks the folder to keep the rename; a folder that cannot be synced (some
// file systems refuse) still holds either the old or the new file whole.
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<std::string> refuse_non_regular_target(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return S_ISDIR(status.st_mode) ? reason(EISDIR) : "it is not a regular file";
    }
    return std::nullopt;
}

std::optional<std::string> make_new_file_beside(const std::string& target, NewFile& file) {
    const std::string folder = folder_of(target);
    const std::string name = name_of(target);
    remove_abandoned_new_files(folder, name);
    for (;;) {
        std::string path = folder + "/." + name + "." + std::string(kRandomPart, 'X');
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) {
            return reason(errno);
        }
        if (lock_new_file(fd, path)) {
            file = {fd, std::move(path)};
            return std::nullopt;
        }
        ::close(fd);
    }
}

std::optional<std::string> put_new_file_in_place(NewFile& file, const std::string& target) {
    int error = 0;
    if (::fsync(file.fd) != 0) {
        error = errno;
    } else if (::rename(file.path.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        discard_new_file(file);
        return reason(error);
    }
    ::flock(file.fd, LOCK_UN);
    sync_folder(folder_of(target));
    return std::nullopt;
}

void discard_new_file(NewFile& file) {
    ::unlink(file.path.c_str());
    ::close(file.fd);
    file.fd = -1;
}

std::optional<std::string> write_file_atomically(const std::string& path,
                                                 std::string_view contents) {
    if (std::optional<std::string> refused = refuse_non_regular_target(path)) {
        return refused;
    }
    NewFile file;
    if (std::optional<std::string> refused = make_new_file_beside(path, file)) {
        return refused;
    }
    if (const int error = write_all(file.fd, contents)) {
        discard_new_file(file);
        return reason(error);
    }
    if (std::optional<std::string> refused = put_new_file_in_place(file, path)) {
        return refused;
    }
    // Synced before the rename: the file is in place whole, whatever close says.
    ::close(file.fd);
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
