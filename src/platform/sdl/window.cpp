// The window of the SDL2 adapter: which video driver SDL may use, starting and stopping SDL and
// its helper libraries, the one window and its software renderer, its clock and render size,
// and the one line that says why no window could be opened. Also the adapter's record, which
// lives as long as the process.
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/open_window.hpp"
#include "sdl_internal.hpp"

namespace sdl_adapter {

namespace {

// Storage whose destructor leaves the adapter alone.
union NeverDestroyed {
    Adapter adapter;
    NeverDestroyed() : adapter() {}
    ~NeverDestroyed() {}
};

NeverDestroyed storage;

}  // namespace

Adapter& state = storage.adapter;

bool window_open() {
    return state.renderer != nullptr;
}

namespace {

// One log line per message; text is always an argument, never a format.
void log_line(std::FILE* stream, const char* prefix, const std::string& message) {
    std::string line = message;
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    std::fprintf(stream, "%s%s\n", prefix, line.c_str());
}

}  // namespace

void info(const std::string& message) {
    log_line(stdout, "INFO: ", message);
}
void warning(const std::string& message) {
    log_line(stdout, "WARNING: ", message);
}

std::string sdl_error() {
    return SDL_GetError();
}

namespace {

std::string env_or_empty(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// SDL_VIDEODRIVER may hold one driver name or a comma-separated list of them.
bool driver_requested(std::string_view driver) {
    const std::string requested = env_or_empty("SDL_VIDEODRIVER");
    std::string_view rest = requested;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        if (same_name(rest.substr(0, comma), driver)) {
            return true;
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return false;
}

std::string current_video_driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr ? std::string() : std::string(driver);
}

bool on_x11() {
    return same_name(current_video_driver(), "x11");
}

// Empty when the video driver SDL picked shows a window; otherwise why it does not: SDL falls
// back to a driver without a screen when it finds no display.
std::string windowless_driver_reason() {
    const std::string driver = current_video_driver();
    const bool windowless = same_name(driver, "offscreen") || same_name(driver, "dummy");
    if (!windowless || driver_requested(driver)) {
        return {};
    }
    return "no display could be reached (SDL fell back to its " + driver +
           " video driver, which shows nothing)";
}

// Unless SDL_VIDEODRIVER chooses, SDL is offered only the desktop drivers whose display is
// named in the environment: probing the others is slow, prints on standard error, or ends in
// a driver that shows nothing. Empty when there is none to offer.
std::string desktop_drivers() {
    std::string drivers;
    if (!env_or_empty("DISPLAY").empty()) {
        drivers = "x11";
    }
    if (!env_or_empty("WAYLAND_DISPLAY").empty()) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    return drivers;
}

// Which displays were tried, for the ERROR line.
std::string displays_tried() {
    const std::string x11 = env_or_empty("DISPLAY");
    const std::string wayland = env_or_empty("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty()) {
        return "neither DISPLAY nor WAYLAND_DISPLAY is set: there is no display to show it on";
    }
    std::string tried = "the display could not be reached (";
    tried += x11.empty() ? "" : "DISPLAY=" + x11;
    tried += !x11.empty() && !wayland.empty() ? ", " : "";
    tried += wayland.empty() ? "" : "WAYLAND_DISPLAY=" + wayland;
    return tried + ")";
}

bool choose_video_drivers() {
    if (!env_or_empty("SDL_VIDEODRIVER").empty()) {
        return true;
    }
    const std::string drivers = desktop_drivers();
    if (drivers.empty()) {
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return true;
}

void fail_to_open(const std::string& reason) {
    std::fprintf(stderr, "ERROR: No window could be opened: %s\n", reason.c_str());
}

// With no session bus, SDL's input-method probe makes the D-Bus library
// autolaunch one through the X server, and that connection's buffer is never
// freed. The game types only letters, digits and spaces, so it needs no input
// method: without a bus to use, D-Bus is told there is none.
void keep_dbus_from_autolaunching() {
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

bool start_libraries() {
    keep_dbus_from_autolaunching();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!choose_video_drivers()) {
        fail_to_open(displays_tried());
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fail_to_open(displays_tried() + ": " + sdl_error());
        return false;
    }
    if (const std::string reason = windowless_driver_reason(); !reason.empty()) {
        fail_to_open(reason);
        SDL_Quit();
        return false;
    }
    if (TTF_Init() != 0) {
        fail_to_open("SDL_ttf could not start: " + std::string(TTF_GetError()));
        SDL_Quit();
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    if (on_x11()) {
        watch_x_connection();
    }
    state.libraries_started = true;
    return true;
}

void stop_libraries() {
    if (!state.libraries_started) {
        return;
    }
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    state.libraries_started = false;
}

bool create_window(int width, int height, const char* title) {
    state.window.reset(SDL_CreateWindow(title == nullptr ? "" : title, SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN));
    if (!state.window) {
        fail_to_open("SDL_CreateWindow failed: " + sdl_error());
        return false;
    }
    state.renderer.reset(SDL_CreateRenderer(state.window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!state.renderer) {
        fail_to_open("SDL_CreateRenderer failed: " + sdl_error());
        state.window.reset();
        return false;
    }
    SDL_StopTextInput();  // key-downs are all the adapter reads
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (on_x11()) {
        state.detectable_auto_repeat = ask_for_detectable_auto_repeat(state.window.get());
    }
    return true;
}

}  // namespace

}  // namespace sdl_adapter

using namespace sdl_adapter;

extern "C" {

void InitWindow(int width, int height, const char* title) {
    if (window_open() || !start_libraries()) {
        return;
    }
    if (!create_window(width, height, title)) {
        stop_libraries();
        return;
    }
    state.opened_at = Clock::now();
    state.opened_once = true;
    state.close_requested = false;
    start_pacing();
    info("Initializing window: " + std::to_string(width) + " x " + std::to_string(height) + ", " +
         current_video_driver() + " video driver, software renderer");
    choose_font();
}

bool IsWindowReady(void) {
    return window_open();
}

bool WindowShouldClose(void) {
    return !window_open() || state.close_requested;
}

void CloseWindow(void) {
    state.commands.clear();
    state.shown.clear();
    state.must_redraw = true;
    state.texts.clear();
    state.textures.clear();
    state.fonts.clear();
    state.keys.clear();
    state.next_key = 0;
    state.raw = RawKeys{};
    state.detectable_auto_repeat = false;
    state.press_pending = false;
    const bool was_open = window_open();
    state.renderer.reset();
    state.window.reset();
    stop_libraries();
    if (was_open) {
        info("Window closed");
    }
}

double GetTime(void) {
    return state.opened_once ? Seconds(Clock::now() - state.opened_at).count() : 0.0;
}

int GetRenderWidth(void) {
    int width = 0;
    if (window_open()) {
        SDL_GetRendererOutputSize(state.renderer.get(), &width, nullptr);
    }
    return width;
}

int GetRenderHeight(void) {
    int height = 0;
    if (window_open()) {
        SDL_GetRendererOutputSize(state.renderer.get(), nullptr, &height);
    }
    return height;
}

}  // extern "C"

// The adapter has said why on standard error when no window opened.
bool open_window(int width, int height, const char* title) {
    InitWindow(width, height, title);
    return IsWindowReady();
}
