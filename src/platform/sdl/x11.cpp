// The adapter's dealings with the X server itself, when SDL shows the window through its X11
// video driver: a connection to the server that breaks ends the game at once, saying why.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "sdl_internal.hpp"

namespace sdl_adapter {

namespace {

// Xlib calls this when the connection to the server breaks (the server ended, or it closed the
// connection, as `xdotool windowkill` makes it do) and ends the process should it return. Its
// own handler calls exit(), whose exit handlers would go on to use the dead connection. This
// one says why, keeps what the game has written, and ends the process there and then.
[[noreturn]] int end_on_lost_connection(Display* display) {
    std::fprintf(stderr,
                 "ERROR: The window is gone: the connection to the X server \"%s\" was lost\n",
                 DisplayString(display));
    std::fflush(stdout);
    std::_Exit(1);
}

}  // namespace

void watch_x_connection() {
    XSetIOErrorHandler(end_on_lost_connection);
}

}  // namespace sdl_adapter
