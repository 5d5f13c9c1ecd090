// Reading an author's six table files from a folder, for the terminal tools.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "tables.hpp"

// The contents of the six files, in the order of kTableKinds; `texts()` views
// them.
struct TableFiles {
    std::array<std::string, 6> contents;
    TableTexts texts() const;
};

// Reads the six files from `folder`. On failure returns nothing and sets
// `error` to a message naming the file that could not be read.
std::optional<TableFiles> read_table_files(const std::string& folder, std::string& error);
