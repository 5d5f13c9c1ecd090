// Reading an author's six table files from a folder, for the terminal tools,
// and the bounded reading of one regular file beneath it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "tables.hpp"

// A table file must be a regular file smaller than this: far above any real
// story, and low enough that a runaway file is refused before it fills memory.
constexpr std::size_t kTableFileLimit = 16 * 1024 * 1024;

// The contents of the six files, in the order of kTableKinds; `texts()` views
// them.
struct TableFiles {
    std::array<std::string, 6> contents;
    TableTexts texts() const;
};

// Reads the whole of `path` into `contents` when it is a regular file of
// fewer than `limit` bytes. Anything else (a folder, a FIFO, a device, a
// larger file) is refused without blocking on it or reading it. Returns the
// reason it could not be read, if it could not.
std::optional<std::string> read_regular_file(const std::string& path, std::size_t limit,
                                             std::string& contents);

// Reads the six files from `folder`. On failure (a missing or unreadable
// file, one that is not a regular file, or one of kTableFileLimit bytes or
// more) returns nothing and sets `error` to a message naming the file and
// the reason.
std::optional<TableFiles> read_table_files(const std::string& folder, std::string& error);
