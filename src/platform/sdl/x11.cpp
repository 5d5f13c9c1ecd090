// The adapter's dealings with the X server itself, when SDL shows the window through its X11
// video driver: a connection to the server that breaks ends the game at once, saying why; and
// the raw key events, with the server's auto-repeat made detectable where it can be.
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "sdl_internal.hpp"

#if !defined(SDL_VIDEO_DRIVER_X11)
#error "The SDL2 adapter needs an SDL2 built with its X11 video driver"
#endif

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

Display* display_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

}  // namespace

void watch_x_connection() {
    XSetIOErrorHandler(end_on_lost_connection);
}

bool ask_for_detectable_auto_repeat(SDL_Window* window) {
    Display* display = display_of(window);
    Bool supported = False;
    return display != nullptr && XkbSetDetectableAutoRepeat(display, True, &supported) == True &&
           supported == True;
}

std::optional<RawKeyEvent> raw_key_event(const SDL_SysWMmsg* message) {
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    const XEvent& event = message->msg.x11.event;
    if (event.type != KeyPress && event.type != KeyRelease) {
        return std::nullopt;
    }
    return RawKeyEvent{event.type == KeyPress, event.xkey.keycode, event.xkey.time};
}

bool key_held_on_server(unsigned int keycode) {
    Display* display = display_of(state.window.get());
    char keymap[32] = {};  // one bit per key code
    if (display == nullptr || keycode >= 8 * sizeof keymap) {
        return false;
    }
    XQueryKeymap(display, keymap);
    return ((static_cast<unsigned char>(keymap[keycode / 8]) >> (keycode % 8)) & 1U) != 0;
}

}  // namespace sdl_adapter
