// Opening the window on the real graphics library, which itself writes only a warning when no
// window opens, and crashes in InitWindow when there is no display at all: so the display is
// looked for first, and a failure is said on standard error as the SDL2 adapter says it.
#include <cstdio>
#include <cstdlib>

#include "platform/open_window.hpp"
#include "platform/platform.hpp"

bool open_window(int width, int height, const char* title) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::fputs("ERROR: No window could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                   stderr);
        return false;
    }
    InitWindow(width, height, title);
    if (IsWindowReady()) {
        return true;
    }
    std::fputs("ERROR: No window could be opened: the graphics library could not create it\n",
               stderr);
    return false;
}
