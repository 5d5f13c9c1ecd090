// The checker's search units in process: the transition cache against the
// engine, the state store through growth and batches, the drop reduction,
// and the soundness of the reachable values and the lower bound on random
// stories.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <random>

#include "fixture_tables.hpp"
#include "model/goal_condition.hpp"
#include "model/loaded_tables.hpp"
#include "model/reach.hpp"
#include "model/state_codec.hpp"
#include "random_story.hpp"
#include "search/bound.hpp"
#include "search/projection.hpp"
#include "search/search.hpp"
#include "search/transitions.hpp"
#include "search_fixture.hpp"
#include "snapshot.hpp"

namespace check_test {
namespace {

// Values that hold every state of the game: every room, every 32-bit flag
// value, every place.
ReachableValues everything(const Game& game) {
    ReachableValues values;
    values.rooms.assign(static_cast<std::size_t>(game.rooms->count), true);
    values.flags.assign(static_cast<std::size_t>(game.flags->count), ValueSet{true, {}});
    values.items.assign(static_cast<std::size_t>(game.items->count),
                        std::vector<bool>(static_cast<std::size_t>(game.rooms->count) + 2, true));
    return values;
}

// A working fixture with more to change: a lamp to light and count, a key
// to drop anywhere.
Tables busy_fixture() {
    Tables t;
    t.words += "DROP|DROP\nLAMP|LAMP\nLIGHT|LIGHT\n";
    t.flags += "LAMP_LIT|0\nTURNS|0\n";
    t.items += "LAMP|a lamp|true|A lamp.|GARDEN\n";
    t.actions +=
        "DROP KEY|HAS_ITEM(KEY)|10|You drop the key.|DROP(KEY)\n"
        "TAKE LAMP|ITEM_HERE(LAMP)|10|You take the lamp.|TAKE(LAMP) & INCREMENT(TURNS)\n"
        "LIGHT LAMP|HAS_ITEM(LAMP) & ITEM_NOT_HERE(KEY)|10|It glows.|ENABLE(LAMP_LIT) & "
        "DECREMENT(TURNS)\n"
        "LIGHT LAMP|HAS_ITEM(LAMP) & ENABLED(LAMP_LIT)|20|It is lit.|DISABLE(LAMP_LIT) & "
        "DROP(LAMP)\n"
        "SOUTH|IN(GARDEN) & HAS_ITEM(LAMP)|20|You bring light.|GOTO(HALL) & QUIT_GAME()\n";
    return t;
}

// A random room, flag values from -1 to 2 and item places.
void scramble(Snapshot& state, std::uint32_t rooms, std::mt19937& random) {
    state.current_room = static_cast<std::int32_t>(random() % rooms);
    for (std::int32_t& value : state.flags) {
        value = static_cast<std::int32_t>(random() % 4) - 1;
    }
    for (ItemPlace& place : state.items) {
        place = place_of(static_cast<std::int32_t>(random() % (rooms + 2)));
    }
}

TEST(TransitionsTest, CachedOutcomeAgreesWithTheEngineOnRandomStates) {
    const Tables tables = busy_fixture();
    std::unique_ptr<Game> game = quiet_game(texts_of(tables));
    std::unique_ptr<Game> engine = quiet_game(texts_of(tables));
    const std::vector<Move> moves = collect_moves(*game);
    const StateCodec codec(everything(*game));
    const MoveModel model(*game, moves, codec);
    Transitions cached(model, quiet_game(texts_of(tables)));
    std::mt19937 random(5);
    Snapshot state = take_snapshot(*engine);
    std::vector<std::uint64_t> key(codec.words());
    std::vector<std::uint64_t> expected(codec.words());
    const auto rooms = static_cast<std::uint32_t>(game->rooms->count);
    for (int trial = 0; trial < 3000; ++trial) {
        scramble(state, rooms, random);
        std::fill(state.visited.begin(), state.visited.end(), true);
        state.quit = false;
        ASSERT_TRUE(codec.encode(state, key.data()));
        for (std::uint32_t m = 0; m < moves.size(); ++m) {
            restore_snapshot(*engine, state);
            const Action* winner = find_action(*engine, moves[m].command);
            if (winner != nullptr) {
                carry_out_action(*engine, *winner);
            }
            ASSERT_TRUE(codec.encode(take_snapshot(*engine), expected.data()));
            int outcomes = 0;
            cached.play(key.data(), m, [&](const ::Outcome& o) {
                ++outcomes;
                ASSERT_EQ(o.rule, winner == nullptr ? -1
                                                    : static_cast<std::int32_t>(
                                                          winner - engine->actions->entries.data()))
                    << moves[m].command;
                if (winner != nullptr) {
                    EXPECT_EQ(o.quits, engine->quit) << moves[m].command;
                    EXPECT_EQ(std::vector<std::uint64_t>(o.key, o.key + codec.words()), expected)
                        << moves[m].command << " in trial " << trial;
                }
            });
            EXPECT_EQ(outcomes, 1);
        }
    }
    EXPECT_LT(cached.engine_calls(), 3000u * moves.size() / 2) << "the cache hardly helped";
}

// A goal condition tested on state keys agrees with the engine's own
// predicates on the same states; on a codec blind to an item, a key meets
// the goal whenever some placement of the item would.
TEST(GoalConditionTest, KeysMeetTheGoalExactlyWhenTheEngineSaysSo) {
    const Tables tables = busy_fixture();
    std::unique_ptr<Game> game = quiet_game(texts_of(tables));
    const StateCodec codec(everything(*game));
    BlindItems blind(static_cast<std::size_t>(game->items->count), false);
    blind[1] = true;  // LAMP
    const StateCodec blind_codec(everything(*game), blind);
    std::vector<GoalCondition> goals;
    for (const char* text :
         {"ENABLED(LAMP_LIT)", "HAS_ITEM(KEY) & IN(GARDEN)", "ITEM_HERE(LAMP) & ENABLED(TURNS)",
          "ITEM_NOT_HERE(KEY) & IN(HALL)", "ITEM_NOT_HERE(LAMP)", "*"}) {
        std::string error;
        std::optional<GoalCondition> goal = GoalCondition::parse(*game, text, error);
        ASSERT_TRUE(goal) << text << ": " << error;
        goals.push_back(std::move(*goal));
    }
    std::mt19937 random(11);
    Snapshot state = take_snapshot(*game);
    std::vector<std::uint64_t> key(codec.words());
    std::vector<std::uint64_t> blind_key(blind_codec.words());
    const auto rooms = static_cast<std::uint32_t>(game->rooms->count);
    std::size_t met = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        scramble(state, rooms, random);
        ASSERT_TRUE(codec.encode(state, key.data()));
        ASSERT_TRUE(blind_codec.encode(state, blind_key.data()));
        restore_snapshot(*game, state);
        for (const GoalCondition& goal : goals) {
            const bool engine = goal.reached(*game);
            EXPECT_EQ(goal.reached(codec, key.data()), engine) << goal.text();
            if (engine) {
                EXPECT_TRUE(goal.reached(blind_codec, blind_key.data())) << goal.text();
            }
            met += engine ? 1 : 0;
        }
    }
    EXPECT_GT(met, 2000u) << "the trials hardly met any goal";
}

TEST(GoalConditionTest, NamesAreCheckedAndSuggested) {
    std::unique_ptr<Game> game = quiet_game(texts_of(busy_fixture()));
    const std::pair<const char*, const char*> cases[] = {
        {"ENABLED(LAMP_LT)",
         "the goal's ENABLED(LAMP_LT) names 'LAMP_LT', which is no flag of flags.txt; did you "
         "mean 'LAMP_LIT'?"},
        {"IN(garden)",
         "the goal's IN(garden) names 'garden', which is no room of rooms.txt; did you mean "
         "'GARDEN'?"},
        {"HAS(KEY)",
         "the goal's 'HAS' is no predicate of the table language; did you mean HAS_ITEM?"},
        {" & ", "the goal holds no predicate"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(GoalCondition::parse(*game, text, error)) << text;
        EXPECT_EQ(error, expected);
    }
}

// Masks of every shape a codec makes: none, single bits, stretches that
// meet at word edges, whole words, and enough bits to spill into a second
// output word.
TEST(ProjectionTest, KeysProjectAlikeExactlyWhenTheyAgreeOnTheMask) {
    constexpr std::size_t kWords = 3;
    const std::vector<std::array<std::uint64_t, kWords>> masks{
        {0, 0, 0},
        {1, 0, 0},
        {0x8000000000000000ULL, 1, 0},
        {0xff00ff00ff00ff00ULL, 0, 0x00000000fffff000ULL},
        {~0ULL, 0, 0x5555555555555555ULL},
        {~0ULL, ~0ULL, ~0ULL},
    };
    std::mt19937_64 random(17);
    for (const auto& mask : masks) {
        for (const std::size_t choice_bits : {0u, 1u, 5u}) {
            const Projection projection(mask.data(), kWords, choice_bits);
            std::size_t set = 0;
            for (const std::uint64_t word : mask) {
                set += static_cast<std::size_t>(std::popcount(word));
            }
            ASSERT_EQ(projection.bits(), set + choice_bits);
            ASSERT_EQ(projection.words(), std::max<std::size_t>(1, (set + choice_bits + 63) / 64));
            std::vector<std::uint64_t> a(projection.words());
            std::vector<std::uint64_t> b(projection.words());
            for (int trial = 0; trial < 2000; ++trial) {
                std::array<std::uint64_t, kWords> key{random(), random(), random()};
                std::array<std::uint64_t, kWords> other = key;
                // Flip one bit, in the mask or outside it.
                const std::size_t bit = random() % (64 * kWords);
                other[bit / 64] ^= 1ULL << (bit % 64);
                const std::uint64_t choice = random() & ((1ULL << choice_bits) - 1);
                projection.project(key.data(), choice, a.data());
                projection.project(other.data(), choice, b.data());
                const bool masked = ((mask[bit / 64] >> (bit % 64)) & 1) != 0;
                ASSERT_EQ(a != b, masked) << "bit " << bit;
                ASSERT_EQ(a[0] & ((1ULL << choice_bits) - 1), choice);
                if (projection.words() == 1) {
                    ASSERT_EQ(projection.project_word(key.data(), choice), a[0]);
                }
                if (projection.bits() % 64 != 0) {
                    ASSERT_EQ(a.back() >> (projection.bits() % 64), 0u) << "stray high bits";
                }
            }
        }
    }
}

// Each word below `distinct`: small, so that keys repeat.
std::vector<std::uint64_t> random_key(std::mt19937_64& random, std::size_t words,
                                      std::uint64_t distinct = 5000) {
    std::vector<std::uint64_t> key(words);
    for (std::uint64_t& word : key) {
        word = random() % distinct;
    }
    return key;
}

TEST(StateStoreTest, FindsEveryKeyAfterItGrows) {
    constexpr std::size_t kWords = 2;
    StateStore store(kWords);
    std::vector<std::vector<std::uint64_t>> keys;
    std::mt19937_64 random(9);
    for (int i = 0; i < 300000; ++i) {
        keys.push_back(random_key(random, kWords));
        const auto [id, added] = store.insert(keys.back().data());
        ASSERT_LE(id, store.size());
        (void)added;
    }
    for (const auto& key : keys) {
        const auto id = store.find(key.data());
        ASSERT_TRUE(id);
        EXPECT_TRUE(std::equal(key.begin(), key.end(), store.key(*id)));
    }
    const std::vector<std::uint64_t> absent{7000, 7000};
    EXPECT_FALSE(store.find(absent.data()));
}

// A batch numbers its new keys as inserting them one by one in order does,
// and leaves out the optional ones that nothing else adds: with keys that
// repeat often, and with so many new ones that the shards grow within a
// batch; with keys of one word and of two.
TEST(StateStoreTest, BatchesNumberKeysAsOneByOneInsertionDoes) {
    struct Case {
        std::size_t words;
        std::uint64_t distinct;  // per word
        int batch;
        int rounds;
    };
    for (const Case& test : {Case{1, 5000, 20000, 20}, Case{1, 1u << 30, 60000, 4},
                             Case{2, 300, 30000, 6}, Case{2, 1u << 30, 50000, 3}}) {
        SCOPED_TRACE(testing::Message() << test.words << " words, " << test.distinct);
        StateStore batched(test.words);
        StateStore single(test.words);
        JobPool pool(4);
        std::mt19937_64 random(3);
        for (int round = 0; round < test.rounds; ++round) {
            StateStore::Batch batch(test.words);
            std::vector<std::vector<std::uint64_t>> keys;
            for (int i = 0; i < test.batch; ++i) {
                keys.push_back(random_key(random, test.words, test.distinct));
                batch.add(keys.back().data(), batched.hash(keys.back().data()), random() % 4 == 0);
            }
            // In three segments of uneven sizes.
            const std::size_t third = keys.size() / 3;
            StateStore::Inserted inserted;
            batched.insert_batch({batch.segment(0, third), batch.segment(third, 1),
                                  batch.segment(third + 1, keys.size() - third - 1)},
                                 pool, inserted);
            for (std::size_t c = 0; c < keys.size(); ++c) {
                const auto known = single.find(keys[c].data());
                if (batch.optional[c] && !known) {
                    ASSERT_EQ(inserted.ids[c], StateStore::kLeftOut);
                    continue;
                }
                const auto [id, added] = single.insert(keys[c].data());
                ASSERT_EQ(inserted.ids[c], id);
                ASSERT_EQ(inserted.added[c] != 0, added);
            }
            ASSERT_EQ(batched.size(), single.size());
        }
        for (std::uint32_t id = 0; id < single.size(); ++id) {
            ASSERT_TRUE(std::equal(single.key(id), single.key(id) + test.words, batched.key(id)));
            ASSERT_EQ(batched.find(single.key(id)), id);
        }
    }
}

// The only solution puts the key down and leaves it: the reduction does not
// follow that drop at first, and follows it once nothing else gets through.
TEST(SearchTest, FindsTheSolutionThatLeavesADroppedItemBehind) {
    Tables tables;
    tables.words += "DROP|DROP\n";
    tables.actions +=
        "DROP KEY|HAS_ITEM(KEY)|10|You drop the key.|DROP(KEY)\n"
        "NORTH|IN(HALL) & ENABLED(DOOR_OPEN) & HAS_ITEM(KEY)|20|The key will not fit.|\n";
    const auto s = prepare(tables);
    const SearchResult result = run_search(*s, false);
    ASSERT_GE(result.first_goal, 0);
    EXPECT_FALSE(result.first_goal_shortest);
    EXPECT_GT(result.followed_later, 0u);
    EXPECT_EQ(path_to(result, s->moves, static_cast<std::uint32_t>(result.first_goal)),
              (std::vector<std::string>{"TAKE KEY", "OPEN DOOR", "DROP KEY", "NORTH"}));
}

// On random stories: every state the exhaustive search meets lies within
// the reachable values; the values' verdict and both lower bounds never
// exceed the true shortest length; the reduced search never finds a
// solution shorter than the truth, and finds one whenever one exists.
TEST(BoundTest, ReachableValuesAndLowerBoundsAreSoundOnRandomStories) {
    std::mt19937 random(2024);
    int solvable = 0;
    int loose = 0;
    for (int story = 0; story < kRandomStories; ++story) {
        const Tables tables = random_story(random);
        const auto s = prepare(tables);
        ASSERT_NE(s, nullptr);
        const SearchResult exact = run_search(*s, true, 50000);
        ASSERT_FALSE(exact.analysis_gap) << tables.actions;
        if (exact.stopped()) {
            continue;
        }
        const std::int32_t goal = s->game->rooms->count - 1;
        BoundOptions options;
        options.goal = GoalCondition::room(*s->game, goal);
        options.max_states = 50000;
        options.jobs = 2;
        const LowerBound bound =
            solution_lower_bound(texts_of(tables), *s->game, s->moves, s->reach, options);
        const SearchResult reduced = run_search(*s, false);
        if (exact.first_goal < 0) {
            EXPECT_LT(reduced.first_goal, 0) << tables.actions;
            continue;
        }
        ++solvable;
        const auto shortest = static_cast<std::int32_t>(
            path_to(exact, s->moves, static_cast<std::uint32_t>(exact.first_goal)).size());
        EXPECT_GE(s->reach.goal_commands, 0) << tables.actions;
        EXPECT_LE(s->reach.goal_commands, shortest) << tables.actions;
        EXPECT_FALSE(bound.unreachable) << tables.actions;
        EXPECT_LE(bound.commands, shortest) << bound.source << "\n" << tables.actions;
        ASSERT_GE(reduced.first_goal, 0) << tables.actions;
        const auto found =
            path_to(reduced, s->moves, static_cast<std::uint32_t>(reduced.first_goal)).size();
        EXPECT_GE(found, static_cast<std::size_t>(shortest)) << tables.actions;
        loose += bound.commands < shortest ? 1 : 0;
    }
    EXPECT_GT(solvable, kRandomStories / 8)
        << "too few random stories could be won to test anything";
    RecordProperty("loose_bounds", loose);
}

}  // namespace
}  // namespace check_test
