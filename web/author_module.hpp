// What the page's author tools keep between calls: the input buffer the page
// writes into, the result buffer it reads, and the story they work on, which
// is the source last compiled (story_source.cpp: its tables, its name and
// the source line of every table line) or the six tables staged since
// (story_check.cpp), which the checker's plain check and the map read.
#pragma once

#include <string>

#include "table_files.hpp"

struct AuthorModule {
    std::string input;
    std::string result;
    TableFiles story;
};

AuthorModule& author_module();
