// Files on disk that are written whole or not at all: into a new file beside
// the target, flushed to the disk, then renamed over it, so a full disk, a
// read-only folder or a crash leaves the old file as it was. The new file is
// named ".NAME.XXXXXX" and locked while it is written; such files that a
// crash left behind (no process holds their lock) are removed the next time
// NAME is written. Reading takes only a regular file of a save's size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Far above any save's size; anything larger is no save.
constexpr std::size_t kSaveFileLimit = 1024 * 1024;

// A new file beside its target, open for writing and locked.
struct NewFile {
    int fd = -1;
    std::string path;
};

// Why `path` cannot be replaced by a regular file, if it cannot: it is a
// folder, or something else that is not a regular file (a device, a FIFO).
// A missing file can be.
std::optional<std::string> refuse_non_regular_target(const std::string& path);

// Makes the new file for `target`, after removing those a crash left.
// Returns the reason it could not be made, if it could not.
std::optional<std::string> make_new_file_beside(const std::string& target, NewFile& file);

// Flushes the new file to the disk and renames it over `target`; the file
// stays open (and unlocked) for more writing. On failure the new file is
// removed and closed, and the reason returned.
std::optional<std::string> put_new_file_in_place(NewFile& file, const std::string& target);

// Removes and closes a new file that is not wanted after all.
void discard_new_file(NewFile& file);

// Writes `contents` to `path` atomically. Returns the reason it failed, if
// it did; the file at `path` is then untouched and no new file is left.
std::optional<std::string> write_file_atomically(const std::string& path,
                                                 std::string_view contents);

// Writes all of `text` to `fd`, going on after short writes and interrupted
// calls. Returns 0, or the errno of the failure.
int write_all(int fd, std::string_view text);

struct FileText {
    std::optional<std::string> text;
    std::string error;  // why there is no text
};

// Reads the whole of a regular file below kSaveFileLimit.
FileText read_save_file(const std::string& path);
