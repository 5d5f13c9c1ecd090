// The XDG places of the history and the saves.
#include "places.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Builds the paths of the history and the default save from the environment, and makes the folders
// above a path. Each path starts from an XDG variable or, failing that, from the home folder: HOME
// when absolute, else the user's password entry. When none of these gives an absolute path the
// result is empty, and callers must allow for that.
std::optional<std::string> home_folder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid());
        entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return entry->pw_dir;
    }
    return std::nullopt;
}

// The base folder named by `variable`, or `fallback` below the home folder.
std::optional<std::string> base_folder(const char* variable, const char* fallback) {
    // An unset, empty or relative value falls through to the home folder.
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    std::optional<std::string> home = home_folder();
    if (!home) {
        return std::nullopt;
    }
    return *home + "/" + fallback;
}

}  // namespace

std::optional<std::string> history_path() {
    std::optional<std::string> base = base_folder("XDG_STATE_HOME", ".local/state");
    if (!base) {
        return std::nullopt;
    }
    return *base + "/greenhold/history";
}

std::optional<std::string> default_save_path(const std::string& story) {
    std::optional<std::string> base = base_folder("XDG_DATA_HOME", ".local/share");
    if (!base) {
        return std::nullopt;
    }
    return *base + "/greenhold/saves/" + story + ".save";
}

std::string expand_home(const std::string& path) {
    // Only "~" and "~/..." are expanded; a form such as "~other/x" comes back unchanged.
    if (path != "~" && path.rfind("~/", 0) != 0) {
        return path;
    }
    std::optional<std::string> home = home_folder();
    // Dropping just the "~" keeps the slash: with home "/h", "~/a" becomes "/h/a". Without a home
    // folder the path stays as typed.
    return home ? *home + path.substr(1) : path;
}

// Works from the top down, since mkdir makes one level at a time: "/a/b/c" makes "/a", then
// "/a/b", and leaves "c" to the caller. The search starts at 1 to pass over the root slash.
int make_parent_folders(const std::string& path) {
    const std::optional<std::string> home = home_folder();
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        // The home folder is the system's to make; a missing one stays so.
        if (home && (folder == *home || folder + "/" == *home) &&
            ::access(folder.c_str(), F_OK) != 0) {
            return ENOENT;
        }
        // A folder that is already there is the usual case, so EEXIST does not stop the walk.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
    }
    return 0;
}
