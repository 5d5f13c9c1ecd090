// The interpreters' warning that the story can no longer be won, against the
// checker's exact analysis (every drop followed, every state stored): on
// fixtures and random small stories it warns in every dead state whose
// states ahead fit its budget, never in a state that can still win, and
// says the same whatever it judged before.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "search_fixture.hpp"
#include "winnable.hpp"

namespace check_test {
namespace {

// Larger stories make the exact judgement of every state slow to test.
constexpr std::size_t kMostStates = 2000;

struct Exact {
    std::vector<Snapshot> states;  // every state reachable from the start
    std::vector<bool> dead;        // by state: the goal cannot be reached
};

// The exhaustive search with every drop followed and the backward analysis
// that --dead-ends --all-drops prints; nothing when it stopped.
std::optional<Exact> exact_analysis(const Tables& tables) {
    const auto s = prepare(tables);
    if (s == nullptr) {
        return std::nullopt;
    }
    const std::int32_t goal = s->game->rooms->count - 1;
    SearchOptions options;
    options.goal_room = goal;
    options.max_states = kMostStates;
    options.stop_at_goal = false;
    options.follow_all_drops = true;
    const SearchResult result = search(*s->model, s->workers, *s->pool, s->start.data(), options);
    if (result.stopped()) {
        return std::nullopt;
    }
    const auto alive = can_reach_goal(result, *s->model, s->workers, *s->pool, goal, SIZE_MAX);
    Exact exact;
    for (std::uint32_t id = 0; id < result.states.size(); ++id) {
        Snapshot state = take_snapshot(*s->game);
        s->codec->decode(result.states.key(id), state);
        exact.states.push_back(std::move(state));
        exact.dead.push_back(alive[id] == 0);
    }
    return exact;
}

std::size_t dead_count(const Exact& exact) {
    return static_cast<std::size_t>(std::count(exact.dead.begin(), exact.dead.end(), true));
}

std::vector<Winnable> judge_all(const Tables& tables, const Exact& exact, std::size_t budget,
                                bool backwards) {
    WinnableAnalysis analysis(texts_of(tables), {-1, budget});
    std::vector<Winnable> verdicts(exact.states.size());
    for (std::size_t n = 0; n < exact.states.size(); ++n) {
        const std::size_t i = backwards ? exact.states.size() - 1 - n : n;
        verdicts[i] = analysis.judge(exact.states[i]);
    }
    return verdicts;
}

// With a budget above the number of states, the analysis is exact; with a
// tiny one it warns of less, never wrongly, and of the same states in either
// order of asking (what it kept only settles sooner that a state can win).
void expect_agrees(const Tables& tables, const Exact& exact) {
    const auto full = judge_all(tables, exact, exact.states.size() + 1, false);
    for (std::size_t i = 0; i < exact.states.size(); ++i) {
        ASSERT_EQ(full[i] == Winnable::lost, exact.dead[i])
            << "state " << i << " room " << exact.states[i].current_room << " verdict "
            << static_cast<int>(full[i]) << "\n"
            << tables.actions;
        ASSERT_EQ(full[i] == Winnable::unknown, false) << tables.actions;
    }
    for (const std::size_t budget : {std::size_t{1}, std::size_t{3}}) {
        const auto forwards = judge_all(tables, exact, budget, false);
        const auto backwards = judge_all(tables, exact, budget, true);
        for (std::size_t i = 0; i < exact.states.size(); ++i) {
            ASSERT_FALSE(forwards[i] == Winnable::lost && !exact.dead[i]) << tables.actions;
            ASSERT_FALSE(forwards[i] == Winnable::winnable && exact.dead[i]) << tables.actions;
            ASSERT_EQ(backwards[i] == Winnable::lost, forwards[i] == Winnable::lost)
                << tables.actions;
        }
    }
}

TEST(WinnableTest, WarnsExactlyInTheDeadStatesOfFixtures) {
    Tables eaten;  // EAT KEY leaves the garden out of reach for good
    eaten.words += "EAT|EAT\n";
    eaten.actions += "EAT KEY|HAS_ITEM(KEY)|10|You swallow the key.|DESTROY(KEY)\n";
    const auto exact = exact_analysis(eaten);
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(dead_count(*exact), 1u);  // key eaten before the door was opened
    expect_agrees(eaten, *exact);
    EXPECT_EQ(WinnableAnalysis(texts_of(eaten)).goal_room(), 1);  // the last room
    const auto none = exact_analysis(Tables{});
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(dead_count(*none), 0u);
    expect_agrees(Tables{}, *none);
}

// Stories with dead ends to test, and random stories to draw them from.
constexpr int kStories = kSanitized ? 4 : 20;
constexpr int kAttempts = 3000;

TEST(WinnableTest, WarnsExactlyInTheDeadStatesOfRandomStories) {
    std::mt19937 random(27);
    int with_dead_ends = 0;
    for (int attempt = 0; attempt < kAttempts && with_dead_ends < kStories; ++attempt) {
        const Tables tables = random_story(random);
        const auto exact = exact_analysis(tables);
        if (!exact.has_value() || dead_count(*exact) == 0 || exact->dead[0]) {
            continue;
        }
        ++with_dead_ends;
        expect_agrees(tables, *exact);
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_EQ(with_dead_ends, kStories) << "too few random stories had dead ends";
}

}  // namespace
}  // namespace check_test
