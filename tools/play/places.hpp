// Where greenhold-play keeps its files, after the XDG base directory rules:
// the history in $XDG_STATE_HOME/greenhold/history and saves in
// $XDG_DATA_HOME/greenhold/saves/<story>.save, each variable taken only when
// it holds an absolute path, else ~/.local/state and ~/.local/share.
#pragma once

#include <optional>
#include <string>

std::optional<std::string> history_path();
std::optional<std::string> default_save_path(const std::string& story);

// `path` with a leading "~/" (or a lone "~") made the home folder.
std::string expand_home(const std::string& path);

// Makes the folders leading to `path` that are missing, private to the user,
// all but the home folder: when that is missing, nothing is made (ENOENT).
// Returns 0, or the errno of the failure.
int make_parent_folders(const std::string& path);
