// What the units of the SDL2 adapter share: the one adapter record (window, frame, keys, text,
// textures), the handles that own SDL objects, and the helpers one unit offers the others. The
// graphics API itself (platform.hpp) is defined across the units, each for its own subject.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "auto_repeat.hpp"
#include "platform/platform.hpp"

namespace sdl_adapter {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// One line of text rendered in its colour on transparent.
struct RenderedText {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    std::uint64_t last_frame = 0;
};

// One drawing call of a frame. Text refers to its rendered texture in the cache, a texture to
// its id (looked up when drawn, so one unloaded meanwhile draws nothing).
struct DrawCommand {
    enum class Kind { clear, text, rectangle, texture };
    Kind kind = Kind::clear;
    SDL_Texture* text = nullptr;
    unsigned int texture_id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t rgba = 0;
    bool operator==(const DrawCommand&) const = default;
};

// Frames are due at anchor + k / fps; the anchor moves only when a frame is more than one
// frame late, so SDL_Delay's rounding down never adds up to drift.
struct Pacing {
    int fps = 0;
    Clock::time_point anchor{};
    std::int64_t frames = 0;
};

// CloseWindow releases everything the window made, everything made by the renderer before it;
// nothing else ever does (see `state`).
struct Adapter {
    bool libraries_started = false;
    WindowPtr window;
    RendererPtr renderer;
    Clock::time_point opened_at{};
    bool opened_once = false;
    bool close_requested = false;
    Pacing pacing;
    std::uint64_t frame = 0;
    std::vector<int> keys;
    std::size_t next_key = 0;
    RawKeys raw;                          // what the X server said about the keys
    bool detectable_auto_repeat = false;  // the server sends no release for a held key
    bool press_pending = false;           // a raw press whose SDL key-down is still to come
    bool press_repeats = false;           // whether that press is the server's auto-repeat
    std::vector<DrawCommand> commands;    // this frame's, in call order
    std::vector<DrawCommand> shown;       // those of the frame the window shows
    bool must_redraw = true;              // the window may no longer show `shown`
    std::string font_path;
    std::map<int, FontPtr> fonts;  // by DrawText font size
    std::unordered_map<std::string, RenderedText> texts;
    std::vector<TexturePtr> textures;  // texture id = index + 1
};

// The adapter's one record (window.cpp). It is never destroyed: a process that ends with the
// window open must not tear SDL down in its exit handlers, on a display that may be gone.
extern Adapter& state;

// --- window.cpp ---
bool window_open();
// One line on standard output with raylib's prefixes, "INFO: " and "WARNING: ".
void info(const std::string& message);
void warning(const std::string& message);
std::string sdl_error();

// --- frame.cpp ---
void start_pacing();
void wait_for_next_frame();
std::uint32_t pack(Color color);
void record(const DrawCommand& command);

// --- keys.cpp ---
// Empties the key queue and fills it with this poll's presses; notes close requests and
// window events.
void poll_input();

// --- text.cpp ---
// Finds the monospace font and says which on standard output.
void choose_font();
// Drops rendered text unused for a while (every so many frames).
void forget_unused_texts();

// --- x11.cpp ---
// Ends the game, saying why on standard error, when the connection to the X server breaks.
void watch_x_connection();
// Asks the server of the window's display to send no release while a key is held; says
// whether it does.
bool ask_for_detectable_auto_repeat(SDL_Window* window);
// The X key press or release a window-system message carries, if it carries one.
std::optional<RawKeyEvent> raw_key_event(const SDL_SysWMmsg* message);
// Whether the key is down on the server of the window's display now.
bool key_held_on_server(unsigned int keycode);

// --- textures.cpp ---
SDL_Texture* texture_by_id(unsigned int id);

}  // namespace sdl_adapter
