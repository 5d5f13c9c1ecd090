// What every terminal tool answers the same way: --help and --version.
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

// Exit status 0 after printing the usage or the version line for "--help"
// or "--version"; nothing for any other argument.
inline std::optional<int> answer_help_or_version(std::string_view arg, const char* usage,
                                                 const char* version_line) {
    if (arg == "--help") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (arg == "--version") {
        std::fputs(version_line, stdout);
        return 0;
    }
    return std::nullopt;
}
