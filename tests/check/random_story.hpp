// Random stories for the checker's soundness tests: a few rooms, items and
// flags, rules over them, and a way through that may or may not exist.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "fixture_tables.hpp"

namespace check_test {

// A random story of a few rooms, items and flags, rules over them, and a
// way through that may or may not exist. With `descriptions`, rooms have
// descriptions under conditions (some none that always holds) and effects
// look around too; each description's text is its own.
inline Tables random_story(std::mt19937& random, bool descriptions = false) {
    const auto pick = [&](std::uint32_t n) { return random() % n; };
    const std::vector<std::string> rooms{"R0", "R1", "R2", "R3"};
    const std::vector<std::string> items{"I0", "I1", "I2"};
    const std::vector<std::string> flags{"F0", "F1"};
    const std::vector<std::string> verbs{"GO", "GET", "PUT", "USE", "HIT"};
    Tables t;
    t.words = "GO|GO\nGET|GET\nPUT|PUT\nUSE|USE\nHIT|HIT\nNORTH|NORTH\nI0|I0\nI1|I1\nI2|I2\n";
    t.flags = "F0|0\nF1|" + std::to_string(pick(2)) + "\n";
    t.rooms = "R0\nR1\nR2\nR3\n";
    t.room_ins = "R0|*|1|Room 0.\nR1|*|1|Room 1.\nR2|*|1|Room 2.\nR3|*|1|Room 3.\n";
    t.items.clear();
    for (const std::string& item : items) {
        t.items += item + "|an item|true|An item.|" +
                   (pick(3) == 0 ? std::string("*") : rooms[pick(3)]) + "\n";
    }
    const auto predicate = [&]() -> std::string {
        switch (pick(6)) {
            case 0:
                return "IN(" + rooms[pick(4)] + ")";
            case 1:
                return "ITEM_HERE(" + items[pick(3)] + ")";
            case 2:
                return "ITEM_NOT_HERE(" + items[pick(3)] + ")";
            case 3:
                return "HAS_ITEM(" + items[pick(3)] + ")";
            case 4:
                return "ENABLED(" + flags[pick(2)] + ")";
            default:
                return "*";
        }
    };
    const auto effect = [&]() -> std::string {
        switch (pick(descriptions ? 9 : 8)) {
            case 0:
            case 1:
                return "GOTO(" + rooms[pick(4)] + ")";
            case 8:
                return "LOOK_ROOM()";
            case 2:
                return "TAKE(" + items[pick(3)] + ")";
            case 3:
                return "DROP(" + items[pick(3)] + ")";
            case 4:
                return "DESTROY(" + items[pick(3)] + ")";
            case 5:
                return "ENABLE(" + flags[pick(2)] + ")";
            case 6:
                return "DISABLE(" + flags[pick(2)] + ")";
            default:
                return pick(2) == 0 ? "INCREMENT(F0)" : "DECREMENT(F1)";
        }
    };
    t.actions = "NORTH|IN(R0)|1|North.|GOTO(R1)\n";
    for (int rule = 0; rule < 14; ++rule) {
        std::string words = verbs[pick(5)];
        if (pick(2) == 0) {
            words += " " + items[pick(3)];
        }
        std::string predicates = predicate();
        for (std::uint32_t n = pick(3); n > 0; --n) {
            predicates += " & " + predicate();
        }
        std::string effects = effect();
        for (std::uint32_t n = pick(3); n > 0; --n) {
            effects += " & " + effect();
        }
        t.actions += words + "|" + predicates + "|" + std::to_string(pick(4) * 5) + "|Done.|" +
                     effects + "\n";
    }
    if (descriptions) {
        t.room_ins.clear();
        for (std::size_t r = 0; r < rooms.size(); ++r) {
            const std::string room = rooms[r];
            if (pick(3) != 0 || r == 0) {  // the table is never empty
                t.room_ins += room + "|*|1|Room " + room + ".\n";
            }
            for (std::uint32_t v = pick(3); v > 0; --v) {
                t.room_ins += room + "|" + predicate() + "|" +
                              std::to_string(static_cast<int>(pick(5)) - 2) + "|Room " + room +
                              ", variant " + std::to_string(v) + ".\n";
            }
        }
    }
    return t;
}

#ifdef GREENHOLD_SANITIZED
constexpr int kRandomStories = 40;  // the sanitizers make each one ten times slower
#else
constexpr int kRandomStories = 150;
#endif

}  // namespace check_test
