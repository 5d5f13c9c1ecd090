// Save files on disk. A save is written whole or not at all: into a new file
// beside the target, flushed to the disk, then renamed over it, so a full
// disk, a read-only folder or a crash leaves the old save as it was. Reading
// takes only a regular file of a save's size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Far above any save's size; anything larger is no save.
constexpr std::size_t kSaveFileLimit = 1024 * 1024;

// Writes `contents` to `path` atomically. Returns the reason it failed, if
// it did; the file at `path` is then untouched and no temporary is left.
std::optional<std::string> write_file_atomically(const std::string& path,
                                                 std::string_view contents);

struct FileText {
    std::optional<std::string> text;
    std::string error;  // why there is no text
};

// Reads the whole of a regular file below kSaveFileLimit.
FileText read_save_file(const std::string& path);
