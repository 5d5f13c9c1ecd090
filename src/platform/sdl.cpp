// The SDL2 adapter: the graphics-library subset of platform.hpp on SDL2, SDL2_ttf, SDL2_image
// and fontconfig. It owns the one window and its software renderer, the frame pacing, the key
// queue, the monospace font at each size in use, the cache of rendered text and the texture table.
// Drawing calls are recorded and carried out in EndDrawing; a frame that clears the window and
// repeats the frame on show call for call is not drawn again (the player reading costs ~nothing).
#include "platform.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Keys without a code of their own in the subset: a code the command line ignores (never 0,
// which ends the queue, nor a letter, digit, space, Enter or Backspace).
constexpr int kUnmappedKey = 1000;
// The image format the decoded pixels are kept in (8-bit RGBA, the library's format 7).
constexpr int kImageFormatRgba = 7;
// Rendered text unused for this many frames is dropped from the cache.
constexpr std::uint64_t kTextCacheFrames = 120;
constexpr std::string_view kExpectedFontFamily = "DejaVu Sans Mono";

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

// What the X server itself said about the keys. SDL's X11 driver takes a key release for
// auto-repeat whenever a press of the same key within 2 ms waits anywhere in the queue, so in a
// burst of typed keys (a paste, a tool) a letter that comes again soon is lost. The adapter
// reads the raw X events and calls a press auto-repeat only when the key is still down (server
// with detectable auto-repeat) or when its own release came just before, within 2 ms (the
// release-press pair the server sends for a held key).
struct RawKeys {
    std::array<bool, 256> down{};  // by X key code
    bool last_was_release = false;
    unsigned int last_keycode = 0;
    unsigned long last_time = 0;
    bool press_pending = false;  // a raw press whose SDL key-down is still to come
    bool press_repeats = false;
};

// Frames are due at anchor + k / fps; the anchor moves only when a frame is more than one
// frame late, so SDL_Delay's rounding down never adds up to drift.
struct Pacing {
    int fps = 0;
    Clock::time_point anchor{};
    std::int64_t frames = 0;
};

// Members are destroyed in reverse order: everything made by the renderer goes before it.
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
    RawKeys raw;
    std::vector<DrawCommand> commands;  // this frame's, in call order
    std::vector<DrawCommand> shown;     // those of the frame the window shows
    bool must_redraw = true;            // the window may no longer show `shown`
    std::string font_path;
    std::map<int, FontPtr> fonts;  // by DrawText font size
    std::unordered_map<std::string, RenderedText> texts;
    std::vector<TexturePtr> textures;  // texture id = index + 1
};

Adapter state;

bool window_open() {
    return state.renderer != nullptr;
}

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

void info(const std::string& message) {
    log_line(stdout, "INFO: ", message);
}
void warning(const std::string& message) {
    log_line(stdout, "WARNING: ", message);
}

std::string sdl_error() {
    return SDL_GetError();
}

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

// The file and family of fontconfig's best match for "monospace"; empty when there is none.
struct FontMatch {
    std::string file;
    std::string family;
};

FontMatch match_monospace_font() {
    FontMatch found;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return found;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("monospace"));
    if (pattern != nullptr) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                found.file = reinterpret_cast<const char*>(file);
            }
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
                found.family = reinterpret_cast<const char*>(family);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}

void choose_font() {
    const FontMatch match = match_monospace_font();
    state.font_path = match.file;
    if (match.file.empty()) {
        warning("FONT: fontconfig found no monospace font; text will not be drawn");
        return;
    }
    info("FONT: " + match.family + " (" + match.file + ")");
    if (match.family != kExpectedFontFamily) {
        warning("FONT: expected " + std::string(kExpectedFontFamily) +
                " (package fonts-dejavu-core); line widths may differ");
    }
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

bool open_window(int width, int height, const char* title) {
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
    return true;
}

void start_pacing() {
    state.pacing.anchor = Clock::now();
    state.pacing.frames = 0;
}

void wait_for_next_frame() {
    Pacing& pacing = state.pacing;
    if (pacing.fps <= 0) {
        return;
    }
    const Seconds period(1.0 / pacing.fps);
    ++pacing.frames;
    const Clock::time_point due = pacing.anchor + std::chrono::duration_cast<Clock::duration>(
                                                      period * static_cast<double>(pacing.frames));
    const Clock::time_point now = Clock::now();
    if (now > due + std::chrono::duration_cast<Clock::duration>(period)) {
        start_pacing();  // more than a frame behind: do not rush to catch up
        return;
    }
    if (now < due) {
        const double ms = std::floor(Seconds(due - now).count() * 1000.0);
        if (ms >= 1.0) {
            SDL_Delay(static_cast<Uint32>(ms));
        }
    }
}

// The library's codes of keys that are neither letters, digits nor function keys, by SDL
// key symbol; the keypad goes by physical key (so Num Lock does not turn it into digits).
struct SymbolCode {
    SDL_Keycode sym;
    int code;
};
struct ScancodeCode {
    SDL_Scancode scancode;
    int code;
};

constexpr SymbolCode kSymbolCodes[] = {
    {SDLK_SPACE, KEY_SPACE},   {SDLK_QUOTE, 39},
    {SDLK_COMMA, 44},          {SDLK_MINUS, 45},
    {SDLK_PERIOD, 46},         {SDLK_SLASH, 47},
    {SDLK_SEMICOLON, 59},      {SDLK_EQUALS, 61},
    {SDLK_LEFTBRACKET, 91},    {SDLK_BACKSLASH, 92},
    {SDLK_RIGHTBRACKET, 93},   {SDLK_BACKQUOTE, 96},
    {SDLK_ESCAPE, KEY_ESCAPE}, {SDLK_RETURN, KEY_ENTER},
    {SDLK_TAB, KEY_TAB},       {SDLK_BACKSPACE, KEY_BACKSPACE},
    {SDLK_INSERT, KEY_INSERT}, {SDLK_DELETE, KEY_DELETE},
    {SDLK_RIGHT, KEY_RIGHT},   {SDLK_LEFT, KEY_LEFT},
    {SDLK_DOWN, KEY_DOWN},     {SDLK_UP, KEY_UP},
    {SDLK_PAGEUP, 266},        {SDLK_PAGEDOWN, 267},
    {SDLK_HOME, 268},          {SDLK_END, 269},
    {SDLK_CAPSLOCK, 280},      {SDLK_SCROLLLOCK, 281},
    {SDLK_NUMLOCKCLEAR, 282},  {SDLK_PRINTSCREEN, 283},
    {SDLK_PAUSE, 284},         {SDLK_LSHIFT, KEY_LEFT_SHIFT},
    {SDLK_LCTRL, 341},         {SDLK_LALT, 342},
    {SDLK_LGUI, 343},          {SDLK_RSHIFT, 344},
    {SDLK_RCTRL, 345},         {SDLK_RALT, 346},
    {SDLK_RGUI, 347},          {SDLK_MENU, 348},
};

constexpr ScancodeCode kKeypadCodes[] = {
    {SDL_SCANCODE_KP_0, KEY_KP_0},   {SDL_SCANCODE_KP_1, 321},
    {SDL_SCANCODE_KP_2, 322},        {SDL_SCANCODE_KP_3, 323},
    {SDL_SCANCODE_KP_4, 324},        {SDL_SCANCODE_KP_5, 325},
    {SDL_SCANCODE_KP_6, 326},        {SDL_SCANCODE_KP_7, 327},
    {SDL_SCANCODE_KP_8, 328},        {SDL_SCANCODE_KP_9, KEY_KP_9},
    {SDL_SCANCODE_KP_PERIOD, 330},   {SDL_SCANCODE_KP_DIVIDE, 331},
    {SDL_SCANCODE_KP_MULTIPLY, 332}, {SDL_SCANCODE_KP_MINUS, 333},
    {SDL_SCANCODE_KP_PLUS, 334},     {SDL_SCANCODE_KP_ENTER, KEY_KP_ENTER},
    {SDL_SCANCODE_KP_EQUALS, 336},
};

// Letters go by key symbol, so Shift and Caps Lock do not matter.
int key_code(const SDL_Keysym& key) {
    for (const ScancodeCode& keypad : kKeypadCodes) {
        if (keypad.scancode == key.scancode) {
            return keypad.code;
        }
    }
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        return KEY_A + (sym - SDLK_a);
    }
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        return KEY_ZERO + (sym - SDLK_0);
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        return 290 + (sym - SDLK_F1);
    }
    for (const SymbolCode& entry : kSymbolCodes) {
        if (entry.sym == sym) {
            return entry.code;
        }
    }
    return kUnmappedKey;
}

void note_raw_key(bool press, unsigned int keycode, unsigned long time) {
    RawKeys& raw = state.raw;
    const std::size_t key = keycode % raw.down.size();
    if (press) {
        const bool repeat_pair =
            raw.last_was_release && raw.last_keycode == keycode && time - raw.last_time < 2;
        raw.press_repeats = raw.down[key] || repeat_pair;
        raw.press_pending = true;
    } else {
        raw.press_pending = false;
    }
    raw.down[key] = press;
    raw.last_was_release = !press;
    raw.last_keycode = keycode;
    raw.last_time = time;
}

void note_window_system_event(const SDL_SysWMmsg* message) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11) {
        return;
    }
    const XEvent& event = message->msg.x11.event;
    if (event.type == KeyPress || event.type == KeyRelease) {
        note_raw_key(event.type == KeyPress, event.xkey.keycode, event.xkey.time);
    }
#else
    (void)message;
#endif
}

// A key-down of SDL's follows the raw press it came from; without one (another video driver,
// keys SDL makes up itself) SDL's own repeat flag decides.
bool is_auto_repeat(const SDL_KeyboardEvent& key) {
    if (state.raw.press_pending) {
        state.raw.press_pending = false;
        return state.raw.press_repeats;
    }
    return key.repeat != 0;
}

void handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            state.close_requested = true;
            break;
        case SDL_WINDOWEVENT:
            state.must_redraw = true;  // exposed, shown, moved, ...: draw the next frame in full
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                state.close_requested = true;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                state.raw = RawKeys{};  // releases now go to another window
            }
            break;
        case SDL_SYSWMEVENT:
            note_window_system_event(event.syswm.msg);
            break;
        case SDL_KEYDOWN:
            if (!is_auto_repeat(event.key)) {
                const int code = key_code(event.key.keysym);
                state.keys.push_back(code);
                if (code == KEY_ESCAPE) {
                    state.close_requested = true;  // the exit key, still queued
                }
            }
            break;
        default:
            break;
    }
}

void poll_input() {
    state.keys.clear();
    state.next_key = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle_event(event);
    }
}

// The largest point size whose line height fits the DrawText font size.
FontPtr open_font_for_size(int size) {
    FontPtr font(TTF_OpenFont(state.font_path.c_str(), size));
    if (!font) {
        warning("FONT: could not open " + state.font_path + ": " + TTF_GetError());
        return font;
    }
    for (int point = size; point > 1 && TTF_FontLineSkip(font.get()) > size; --point) {
        TTF_SetFontSize(font.get(), point - 1);
    }
    return font;
}

TTF_Font* font_for_size(int size) {
    if (size <= 0 || state.font_path.empty()) {
        return nullptr;
    }
    auto found = state.fonts.find(size);
    if (found == state.fonts.end()) {
        found = state.fonts.emplace(size, open_font_for_size(size)).first;
    }
    return found->second.get();
}

// Text is rendered in its colour, and only its alpha is applied as a mod when drawn: tinting a
// white texture with a colour mod takes SDL's slow blit path, about three times the cost.
std::string text_key(const char* text, int size, Color color) {
    std::string key = std::to_string(size);
    for (const unsigned char channel : {color.r, color.g, color.b}) {
        key += ',';
        key += std::to_string(channel);
    }
    key += ':';
    key += text;
    return key;
}

const RenderedText* render_text(const char* text, int size, Color color, TTF_Font* font) {
    std::string key = text_key(text, size, color);
    auto found = state.texts.find(key);
    if (found == state.texts.end()) {
        const SDL_Color ink{color.r, color.g, color.b, 255};
        const SurfacePtr surface(TTF_RenderUTF8_Blended(font, text, ink));
        if (!surface) {
            return nullptr;
        }
        RenderedText rendered;
        rendered.texture.reset(SDL_CreateTextureFromSurface(state.renderer.get(), surface.get()));
        if (!rendered.texture) {
            return nullptr;
        }
        SDL_SetTextureBlendMode(rendered.texture.get(), SDL_BLENDMODE_BLEND);
        rendered.width = surface->w;
        rendered.height = surface->h;
        found = state.texts.emplace(std::move(key), std::move(rendered)).first;
    }
    found->second.last_frame = state.frame;
    return &found->second;
}

// A freed texture's address may come back for other text, so a frame that looks the same
// after a sweep is drawn all the same.
void forget_unused_texts() {
    if (state.frame % kTextCacheFrames != 0) {
        return;
    }
    const std::size_t removed = std::erase_if(state.texts, [](const auto& entry) {
        return state.frame - entry.second.last_frame > kTextCacheFrames;
    });
    if (removed > 0) {
        state.must_redraw = true;
    }
}

std::uint32_t pack(Color color) {
    return std::uint32_t{color.r} << 24 | std::uint32_t{color.g} << 16 |
           std::uint32_t{color.b} << 8 | std::uint32_t{color.a};
}

Color unpack(std::uint32_t rgba) {
    return Color{static_cast<unsigned char>(rgba >> 24), static_cast<unsigned char>(rgba >> 16),
                 static_cast<unsigned char>(rgba >> 8), static_cast<unsigned char>(rgba)};
}

void record(const DrawCommand& command) {
    state.commands.push_back(command);
}

void draw_tinted(SDL_Texture* texture, const SDL_Rect& where, Color tint) {
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopy(state.renderer.get(), texture, nullptr, &where);
}

// A line of text at (x, y) that cannot reach the render area: drawing it would change no pixel.
// The margin covers glyphs that reach below the font's height.
bool outside_render_area(int x, int y, int line_height) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(state.renderer.get(), &width, &height);
    return x >= width || y >= height || y <= -2 * (line_height + 1);
}

SDL_Texture* texture_by_id(unsigned int id) {
    if (id == 0 || id > state.textures.size()) {
        return nullptr;
    }
    return state.textures[id - 1].get();
}

void fill(const DrawCommand& command) {
    SDL_Renderer* renderer = state.renderer.get();
    const Color color = unpack(command.rgba);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    if (command.kind == DrawCommand::Kind::clear) {
        SDL_RenderClear(renderer);
        return;
    }
    const SDL_Rect rect{command.x, command.y, command.width, command.height};
    SDL_RenderFillRect(renderer, &rect);
}

void carry_out(const DrawCommand& command) {
    const SDL_Rect where{command.x, command.y, command.width, command.height};
    switch (command.kind) {
        case DrawCommand::Kind::clear:
        case DrawCommand::Kind::rectangle:
            fill(command);
            break;
        case DrawCommand::Kind::text:
            draw_tinted(command.text, where, unpack(command.rgba));
            break;
        case DrawCommand::Kind::texture:
            if (SDL_Texture* texture = texture_by_id(command.texture_id); texture != nullptr) {
                draw_tinted(texture, where, unpack(command.rgba));
            }
            break;
    }
}

// Only a frame that starts by clearing depends on nothing but its own calls.
bool frame_already_shown() {
    return !state.must_redraw && !state.commands.empty() &&
           state.commands.front().kind == DrawCommand::Kind::clear && state.commands == state.shown;
}

void draw_frame() {
    for (const DrawCommand& command : state.commands) {
        carry_out(command);
    }
    SDL_RenderPresent(state.renderer.get());
    state.shown.swap(state.commands);
    state.must_redraw = false;
}

SDL_Surface* image_surface(const Image& image) {
    return static_cast<SDL_Surface*>(image.data);
}

}  // namespace

extern "C" {

void InitWindow(int width, int height, const char* title) {
    if (window_open() || !start_libraries()) {
        return;
    }
    if (!open_window(width, height, title)) {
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

void SetTargetFPS(int fps) {
    state.pacing.fps = fps > 0 ? fps : 0;
    start_pacing();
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
    const bool was_open = window_open();
    state.renderer.reset();
    state.window.reset();
    stop_libraries();
    if (was_open) {
        info("Window closed");
    }
}

void BeginDrawing(void) {}

void EndDrawing(void) {
    if (!window_open()) {
        return;
    }
    if (!frame_already_shown()) {
        draw_frame();
    }
    state.commands.clear();
    ++state.frame;
    forget_unused_texts();
    wait_for_next_frame();
    poll_input();
}

void ClearBackground(Color color) {
    if (!window_open()) {
        return;
    }
    DrawCommand clear;
    clear.kind = DrawCommand::Kind::clear;
    clear.rgba = pack(color);
    record(clear);
}

void DrawText(const char* text, int posX, int posY, int fontSize, Color color) {
    if (!window_open() || text == nullptr || text[0] == '\0') {
        return;
    }
    TTF_Font* font = font_for_size(fontSize);
    if (font == nullptr || outside_render_area(posX, posY, TTF_FontHeight(font))) {
        return;
    }
    const RenderedText* rendered = render_text(text, fontSize, color, font);
    if (rendered != nullptr) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::text;
        command.text = rendered->texture.get();
        command.x = posX;
        command.y = posY;
        command.width = rendered->width;
        command.height = rendered->height;
        command.rgba = pack(Color{255, 255, 255, color.a});
        record(command);
    }
}

int MeasureText(const char* text, int fontSize) {
    if (!window_open() || text == nullptr || text[0] == '\0') {
        return 0;
    }
    TTF_Font* font = font_for_size(fontSize);
    int width = 0;
    if (font == nullptr || TTF_SizeUTF8(font, text, &width, nullptr) != 0) {
        return 0;
    }
    return width;
}

void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    if (!window_open() || width <= 0 || height <= 0) {
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::rectangle;
    command.x = posX;
    command.y = posY;
    command.width = width;
    command.height = height;
    command.rgba = pack(color);
    record(command);
}

void DrawTexture(Texture2D texture, int posX, int posY, Color tint) {
    if (!window_open() || texture_by_id(texture.id) == nullptr) {
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::texture;
    command.texture_id = texture.id;
    command.x = posX;
    command.y = posY;
    command.width = texture.width;
    command.height = texture.height;
    command.rgba = pack(tint);
    record(command);
}

Image LoadImage(const char* fileName) {
    Image image{};
    const std::string name = fileName == nullptr ? std::string() : std::string(fileName);
    if (name.empty()) {
        warning("IMAGE: could not load an image: no file name given");
        return image;
    }
    const SurfacePtr loaded(IMG_Load(name.c_str()));
    if (!loaded) {
        warning("IMAGE: could not load \"" + name + "\": " + IMG_GetError());
        return image;
    }
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0);
    if (pixels == nullptr) {
        warning("IMAGE: could not convert \"" + name + "\": " + sdl_error());
        return image;
    }
    image.data = pixels;  // owned by the Image until UnloadImage
    image.width = pixels->w;
    image.height = pixels->h;
    image.mipmaps = 1;
    image.format = kImageFormatRgba;
    return image;
}

Texture2D LoadTextureFromImage(Image image) {
    Texture2D texture{};
    SDL_Surface* pixels = image_surface(image);
    if (!window_open() || pixels == nullptr) {
        return texture;
    }
    TexturePtr made(SDL_CreateTextureFromSurface(state.renderer.get(), pixels));
    if (!made) {
        warning("TEXTURE: could not create a texture: " + sdl_error());
        return texture;
    }
    SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
    state.textures.push_back(std::move(made));
    state.must_redraw = true;
    texture.id = static_cast<unsigned int>(state.textures.size());
    texture.width = pixels->w;
    texture.height = pixels->h;
    texture.mipmaps = 1;
    texture.format = kImageFormatRgba;
    return texture;
}

void UnloadImage(Image image) {
    SDL_FreeSurface(image_surface(image));
}

void UnloadTexture(Texture2D texture) {
    if (texture_by_id(texture.id) != nullptr) {
        state.textures[texture.id - 1].reset();
        state.must_redraw = true;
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

int GetKeyPressed(void) {
    if (state.next_key >= state.keys.size()) {
        return 0;
    }
    return state.keys[state.next_key++];
}

}  // extern "C"
