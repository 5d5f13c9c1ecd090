// Telling X's own auto-repeat from keys pressed again: sequences of raw key events as servers
// with and without detectable auto-repeat send them, for keys held down and for keys a tool
// types faster than a millisecond apart.
#include "platform/sdl/auto_repeat.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sdl_adapter::note_raw_key;
using sdl_adapter::RawKeyEvent;
using sdl_adapter::RawKeys;

constexpr unsigned int kA = 38;  // X key codes of A and B on a US layout
constexpr unsigned int kB = 56;

RawKeyEvent press(unsigned int key, unsigned long time) {
    return {true, key, time};
}
RawKeyEvent release(unsigned int key, unsigned long time) {
    return {false, key, time};
}

struct Case {
    std::string name;
    bool detectable;      // the server has detectable auto-repeat
    bool held_on_server;  // what the server says when asked whether the key is down
    std::vector<RawKeyEvent> events;
    std::string presses;  // one letter per press: k a key pressed, r the server's auto-repeat
};

// The presses of the events as k (pressed) and r (auto-repeat), and how often the server was
// asked whether a key is held.
struct Outcome {
    std::string presses;
    int questions = 0;
};

Outcome run(const Case& c) {
    RawKeys keys;
    Outcome outcome;
    const auto held = [&](unsigned int) {
        ++outcome.questions;
        return c.held_on_server;
    };
    for (const RawKeyEvent& event : c.events) {
        const bool repeats = note_raw_key(keys, event, c.detectable, held);
        if (event.press) {
            outcome.presses += repeats ? 'r' : 'k';
        } else {
            EXPECT_FALSE(repeats) << c.name << ": a release is never a repeat";
        }
    }
    return outcome;
}

TEST(AutoRepeat, TellsTheServersOwnRepeatsFromKeysPressedAgain) {
    const std::vector<Case> cases = {
        {"detectable: a held key sends presses only, the first is the key's",
         true,
         true,
         {press(kA, 100), press(kA, 760), press(kA, 800), press(kA, 840), release(kA, 850)},
         "krrr"},
        {"detectable: a tool typing AAA within one millisecond",
         true,
         true,
         {press(kA, 100), release(kA, 100), press(kA, 100), release(kA, 100), press(kA, 101),
          release(kA, 101)},
         "kkk"},
        {"detectable: released and pressed again at once after being held",
         true,
         true,
         {press(kA, 100), press(kA, 760), release(kA, 790), press(kA, 790), release(kA, 800)},
         "krk"},
        {"detectable: other keys between presses of a held key",
         true,
         true,
         {press(kA, 100), press(kB, 200), release(kB, 210), press(kA, 760), release(kA, 770)},
         "kkr"},
        {"not detectable: a held key sends release-press pairs with one timestamp",
         false,
         true,
         {press(kA, 100), release(kA, 760), press(kA, 760), release(kA, 800), press(kA, 800),
          release(kA, 850)},
         "krr"},
        {"not detectable: a pair with one timestamp of a key no longer down",
         false,
         false,
         {press(kA, 100), release(kA, 100), press(kA, 100), release(kA, 100), press(kA, 100),
          release(kA, 101)},
         "kkk"},
        {"not detectable: a release and a press a millisecond apart, key down or not",
         false,
         true,
         {press(kA, 100), release(kA, 101), press(kA, 102), release(kA, 102), press(kA, 103)},
         "kkk"},
        {"not detectable: a release of one key and a press of another at one time",
         false,
         true,
         {press(kA, 100), release(kA, 100), press(kB, 100), release(kB, 100), press(kA, 100)},
         "kkk"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c).presses, c.presses) << c.name;
    }
}

TEST(AutoRepeat, AsksTheServerOnlyAboutPairsWithOneTimestampWhenRepeatsAreNotDetectable) {
    const std::vector<RawKeyEvent> events = {press(kA, 100),   release(kA, 100), press(kA, 100),
                                             release(kA, 120), press(kA, 130),   release(kB, 140),
                                             press(kA, 140)};
    EXPECT_EQ(run({"not detectable", false, false, events, ""}).questions, 1);
    EXPECT_EQ(run({"detectable", true, true, events, ""}).questions, 0);
}

}  // namespace
