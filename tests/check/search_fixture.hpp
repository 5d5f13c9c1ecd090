// What the checker's in-process tests search: the tables of a fixture as
// texts and everything a search of them needs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fixture_tables.hpp"
#include "model/goal_condition.hpp"
#include "model/loaded_tables.hpp"
#include "model/reach.hpp"
#include "model/state_codec.hpp"
#include "random_story.hpp"
#include "search/search.hpp"
#include "search/transitions.hpp"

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
    options.goal = GoalCondition::room(*s.game, s.game->rooms->count - 1);
    options.follow_all_drops = all_drops;
    options.max_states = budget;
    return search(*s.model, s.workers, *s.pool, s.start.data(), options);
}

}  // namespace check_test
