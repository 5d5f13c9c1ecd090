// What the checker's in-process tests search: the tables of a fixture as
// texts, everything a search of them needs, and random small stories.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fixture_tables.hpp"
#include "loaded_tables.hpp"
#include "reach.hpp"
#include "search.hpp"
#include "state_codec.hpp"
#include "transitions.hpp"

namespace check_test {

// The sanitizers make each search about ten times slower: tests run fewer.
#ifdef GREENHOLD_SANITIZED
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

inline TableTexts texts_of(const Tables& t) {
    return TableTexts{t.words, t.flags, t.actions, t.rooms, t.room_ins, t.items};
}

struct Searched {
    std::unique_ptr<Game> game;
    std::vector<Move> moves;
    ReachableValues reach;
    std::unique_ptr<StateCodec> codec;
    std::unique_ptr<MoveModel> model;
    std::unique_ptr<JobPool> pool;
    std::vector<Transitions> workers;
    std::vector<std::uint64_t> start;
};

// Everything a search of `tables` needs, the goal being the last room.
inline std::unique_ptr<Searched> prepare(const Tables& tables, unsigned jobs = 2) {
    auto s = std::make_unique<Searched>();
    s->game = quiet_game(texts_of(tables));
    if (s->game == nullptr) {
        return nullptr;
    }
    s->moves = collect_moves(*s->game);
    s->reach = over_approximate(*s->game, s->moves, s->game->rooms->count - 1);
    s->codec = std::make_unique<StateCodec>(s->reach);
    s->model = std::make_unique<MoveModel>(*s->game, s->moves, *s->codec);
    s->pool = std::make_unique<JobPool>(jobs);
    for (unsigned j = 0; j < s->pool->size(); ++j) {
        s->workers.emplace_back(*s->model, quiet_game(texts_of(tables)));
    }
    s->start.resize(s->codec->words());
    EXPECT_TRUE(s->codec->encode(take_snapshot(*s->game), s->start.data()));
    return s;
}

inline SearchResult run_search(Searched& s, bool all_drops, std::size_t budget = 1000000) {
    SearchOptions options;
    options.goal_room = s.game->rooms->count - 1;
    options.follow_all_drops = all_drops;
    options.max_states = budget;
    return search(*s.model, s.workers, *s.pool, s.start.data(), options);
}

// A random story of a few rooms, items and flags, rules over them, and a
// way through that may or may not exist.
inline Tables random_story(std::mt19937& random) {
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
        switch (pick(8)) {
            case 0:
            case 1:
                return "GOTO(" + rooms[pick(4)] + ")";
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
    return t;
}

}  // namespace check_test
