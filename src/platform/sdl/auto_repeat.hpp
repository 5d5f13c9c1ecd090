// Telling X's own auto-repeat from keys pressed again, by the raw key events the X server sends:
// the one rule by which the adapter leaves presses out of the key queue. Plain values, no SDL
// and no X, so the rule is tested on its own.
#pragma once

#include <array>

namespace sdl_adapter {

// A KeyPress or KeyRelease as the X server sent it.
struct RawKeyEvent {
    bool press = false;
    unsigned int keycode = 0;  // X key code
    unsigned long time = 0;    // server time, in milliseconds
};

// What the raw events have said about the keys so far.
struct RawKeys {
    std::array<bool, 256> down{};  // by X key code
    bool last_was_release = false;
    unsigned int last_keycode = 0;
    unsigned long last_time = 0;
};

// Notes one raw key event and says whether it is a press the server made up for a key held
// down. With detectable auto-repeat the server sends no release while a key is held, so such
// a press comes for a key that is down. Without it the server sends a release and a press with
// the very same timestamp; `held_on_server(keycode)`, asked for such a pair only, tells it from
// a key released and pressed again within one millisecond (a tool typing a doubled letter).
// Every other press is a key pressed, however soon after the last one.
template <class HeldOnServer>
bool note_raw_key(RawKeys& keys, const RawKeyEvent& event, bool detectable_auto_repeat,
                  HeldOnServer held_on_server) {
    const std::size_t key = event.keycode % keys.down.size();
    bool repeats = false;
    if (event.press) {
        const bool same_time_pair = keys.last_was_release && keys.last_keycode == event.keycode &&
                                    keys.last_time == event.time;
        repeats = keys.down[key] ||
                  (!detectable_auto_repeat && same_time_pair && held_on_server(event.keycode));
    }
    keys.down[key] = event.press;
    keys.last_was_release = !event.press;
    keys.last_keycode = event.keycode;
    keys.last_time = event.time;
    return repeats;
}

}  // namespace sdl_adapter
