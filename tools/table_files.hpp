// Reading an author's story for the terminal tools: the six table files of a
// folder, or a story source compiled to them; and the bounded reading of one
// regular file beneath both.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tables.hpp"

// A table file must be a regular file smaller than this: far above any real
// story, and low enough that a runaway file is refused before it fills memory.
constexpr std::size_t kTableFileLimit = 16 * 1024 * 1024;

// The contents of the six files, in the order of kTableKinds; `texts()` views
// them.
// For tables compiled from a source, its path and the source line of every
// table line.
struct TableFiles {
    std::array<std::string, 6> contents;
    std::string source_path;  // empty for a folder of tables
    std::array<std::vector<int>, 6> source_lines;
    TableTexts texts() const;
    // "story.story:12" for line `line` of table `table` compiled from a
    // source; empty for tables read as they are.
    std::string source_of(std::size_t table, int line) const;
};

// Reads the whole of `path` into `contents` when it is a regular file of
// fewer than `limit` bytes. Anything else (a folder, a FIFO, a device, a
// larger file) is refused without blocking on it or reading it. Returns the
// reason it could not be read, if it could not.
std::optional<std::string> read_regular_file(const std::string& path, std::size_t limit,
                                             std::string& contents);

// Reads the six files from the folder `path`, or compiles the story source
// that `path` names (a regular file). On failure (a missing or unreadable
// file, one that is not a regular file, one of kTableFileLimit bytes or
// more, a source with errors) returns nothing and sets `error` to a message
// naming the file and the reason: for a source, its errors, one a line.
std::optional<TableFiles> read_table_files(const std::string& path, std::string& error);
