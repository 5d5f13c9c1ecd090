// The keys of the SDL2 adapter: SDL's event queue, read once a frame after the frame is shown.
// Key presses are queued in the library's key codes, X's own auto-repeat left out; close
// requests and window events are noted for the window and the frame.
#include "sdl_internal.hpp"

namespace sdl_adapter {

namespace {

// Keys without a code of their own in the subset: a code the command line ignores (never 0,
// which ends the queue, nor a letter, digit, space, Enter or Backspace).
constexpr int kUnmappedKey = 1000;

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

// SDL's X11 driver takes a key release for auto-repeat whenever a press of the same key within
// 2 ms waits in the queue, and flags that press a repeat: a tool typing a doubled letter would
// lose it. So on X11 the raw events say which press is the server's own auto-repeat
// (auto_repeat.hpp); each SDL key-down follows the raw press it came from.
void note_raw_key_event(const RawKeyEvent& event) {
    const bool repeats =
        note_raw_key(state.raw, event, state.detectable_auto_repeat, key_held_on_server);
    state.press_pending = event.press;
    state.press_repeats = repeats;
}

// A key-down with no raw press before it (another video driver, keys SDL makes up itself):
// SDL's own repeat flag decides.
bool is_auto_repeat(const SDL_KeyboardEvent& key) {
    if (state.press_pending) {
        state.press_pending = false;
        return state.press_repeats;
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
                state.press_pending = false;
            }
            break;
        case SDL_SYSWMEVENT:
            if (const std::optional<RawKeyEvent> raw = raw_key_event(event.syswm.msg)) {
                note_raw_key_event(*raw);
            }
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

}  // namespace

void poll_input() {
    state.keys.clear();
    state.next_key = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle_event(event);
    }
}

}  // namespace sdl_adapter

using namespace sdl_adapter;

extern "C" {

int GetKeyPressed(void) {
    if (state.next_key >= state.keys.size()) {
        return 0;
    }
    return state.keys[state.next_key++];
}

}  // extern "C"
