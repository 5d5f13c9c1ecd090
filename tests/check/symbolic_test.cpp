// The symbolic search in process: the dead states of small stories exactly,
// their text form, a look-up of the engine's own states in them, and its
// verdicts against the explicit search's and the engine's on random stories.
#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

#include "fixture_tables.hpp"
#include "model/goal_condition.hpp"
#include "model/loaded_tables.hpp"
#include "model/reach.hpp"
#include "random_story.hpp"
#include "search/search.hpp"
#include "symbolic/dead_states.hpp"
#include "symbolic/symbolic_search.hpp"
#include "symbolic/symbolic_verdicts.hpp"

namespace check_test {
namespace {

TableTexts texts_of(const Tables& t) {
    return TableTexts{t.words, t.flags, t.actions, t.rooms, t.room_ins, t.items};
}

// The state the engine is in after `commands`.
Snapshot after(const Tables& tables, const std::vector<std::string>& commands) {
    const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
    for (const std::string& command : commands) {
        game_handle_command(*game, command);
    }
    return take_snapshot(*game);
}

bool is_dead(const DeadStates& dead, const Snapshot& state) {
    return std::any_of(dead.states.begin(), dead.states.end(),
                       [&](const DeadState& d) { return dead_state_matches(d, state); });
}

TEST(DeadStatesTest, LampStoryHasOneDeadStateEnteredByClimbing) {
    const Tables tables = lamp_story();
    const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
    const DeadStates dead = find_dead_states(*game, 2, std::size_t{64} << 20);
    ASSERT_EQ(dead.unavailable, "");
    // Start, carried, dropped on the shelf, carried and dropped in the
    // cellar, left on the shelf from the cellar, and daylight.
    EXPECT_EQ(static_cast<std::uint64_t>(dead.reachable), 7u);
    EXPECT_EQ(dead.entering_rules, std::vector<std::int32_t>{2});
    EXPECT_EQ(dead_states_text(*game, dead),
              "greenhold-dead-states 1\ngoal DAYLIGHT\nflags LIT\nitems LAMP\nstates 1\n"
              "CELLAR|1|SHELF_ROOM\n");
    EXPECT_TRUE(is_dead(dead, after(tables, {"TAKE LAMP", "DROP LAMP", "CLIMB"})));
    EXPECT_FALSE(is_dead(dead, after(tables, {"TAKE LAMP", "CLIMB"})));
    EXPECT_FALSE(is_dead(dead, after(tables, {"TAKE LAMP", "DROP LAMP"})));
    EXPECT_FALSE(is_dead(dead, after(tables, {"TAKE LAMP", "CLIMB", "DROP LAMP"})));
}

// A counter raised without end and tested by no rule leaves the state: the
// text says any value, and every value the engine reaches matches.
TEST(DeadStatesTest, AnUntestedCounterMatchesAnyValue) {
    Tables tables = lamp_story();
    tables.words += "PUSH|PUSH\n";
    tables.flags += "F0|0\n";
    tables.actions += "PUSH|*|1|Click.|INCREMENT(F0)\n";
    const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
    const DeadStates dead = find_dead_states(*game, 2, std::size_t{64} << 20);
    ASSERT_EQ(dead.unavailable, "");
    EXPECT_EQ(dead_states_text(*game, dead),
              "greenhold-dead-states 1\ngoal DAYLIGHT\nflags LIT,F0\nitems LAMP\nstates 1\n"
              "CELLAR|1,*|SHELF_ROOM\n");
    EXPECT_TRUE(
        is_dead(dead, after(tables, {"PUSH", "TAKE LAMP", "DROP LAMP", "CLIMB", "PUSH", "PUSH"})));
    EXPECT_FALSE(is_dead(dead, after(tables, {"PUSH", "TAKE LAMP", "CLIMB", "PUSH"})));
}

// A goal that is a condition: the lamp carried into the cellar. Dropping it
// on the shelf and climbing down loses it as before; the text names the
// condition, so no reader takes it for a room.
TEST(DeadStatesTest, AConditionGoalIsNamedInTheText) {
    const Tables tables = lamp_story();
    const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
    std::string error;
    const std::optional<GoalCondition> goal =
        GoalCondition::parse(*game, "HAS_ITEM(LAMP) & IN(CELLAR)", error);
    ASSERT_TRUE(goal.has_value()) << error;
    const DeadStates dead = find_dead_states(*game, *goal, std::size_t{64} << 20);
    ASSERT_EQ(dead.unavailable, "");
    EXPECT_EQ(dead.goal_room, -1);
    EXPECT_EQ(dead_states_text(*game, dead),
              "greenhold-dead-states 1\ngoal-condition HAS_ITEM(LAMP) & IN(CELLAR)\nflags "
              "LIT\nitems LAMP\nstates 1\nCELLAR|1|SHELF_ROOM\n");
    EXPECT_TRUE(is_dead(dead, after(tables, {"TAKE LAMP", "DROP LAMP", "CLIMB"})));
    EXPECT_FALSE(is_dead(dead, after(tables, {"TAKE LAMP", "DROP LAMP"})));
}

// Counted up and down without end and tested: no exact encoding, said so.
TEST(DeadStatesTest, AnUnboundedTestedCounterIsRefusedWithTheReason) {
    Tables tables = lamp_story();
    tables.words += "PUSH|PUSH\nPULL|PULL\n";
    tables.flags += "F0|0\n";
    tables.actions +=
        "PUSH|*|1|Click.|INCREMENT(F0)\nPULL|*|1|Clack.|DECREMENT(F0)\n"
        "OPEN|IN(SHELF_ROOM) & ENABLED(F0)|1|Up.|GOTO(DAYLIGHT)\n";
    const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
    const DeadStates dead = find_dead_states(*game, 2, std::size_t{64} << 20);
    EXPECT_NE(dead.unavailable.find("F0"), std::string::npos) << dead.unavailable;
    EXPECT_TRUE(dead.states.empty());
}

// The explicit search following every drop, exhaustively.
struct ExplicitVerdicts {
    bool finished = false;
    std::size_t states = 0;
    std::size_t dead = 0;
    std::int64_t shortest = -1;
    std::set<std::int32_t> dead_end_rules;
};

// The goal of a random story: the last room, or a condition.
GoalCondition goal_of(const Game& game, const std::string& condition) {
    if (condition.empty()) {
        return GoalCondition::room(game, game.rooms->count - 1);
    }
    std::string error;
    const std::optional<GoalCondition> goal = GoalCondition::parse(game, condition, error);
    EXPECT_TRUE(goal.has_value()) << error;
    return goal.value_or(GoalCondition::room(game, game.rooms->count - 1));
}

// The explicit search following every drop on two threads, over every
// state it reaches (it goes on past the first goal state), within `most`
// states.
struct ExplicitSearch {
    ExplicitSearch(const Tables& tables, Game& game, const std::vector<Move>& moves,
                   const GoalCondition& goal, const ReachableValues& reach, std::size_t most)
        : codec(reach),
          model(game, moves, codec),
          pool(2),
          workers(workers_for(tables)),
          result(run(game, goal, most)) {}

    std::vector<Transitions> workers_for(const Tables& tables) const {
        std::vector<Transitions> all;
        for (unsigned j = 0; j < pool.size(); ++j) {
            all.emplace_back(model, quiet_game(texts_of(tables)));
        }
        return all;
    }
    SearchResult run(Game& game, const GoalCondition& goal, std::size_t most) {
        std::vector<std::uint64_t> start(codec.words());
        EXPECT_TRUE(codec.encode(take_snapshot(game), start.data()));
        SearchOptions options;
        options.goal = goal;
        options.follow_all_drops = true;
        options.stop_at_goal = false;
        options.max_states = most;
        return search(model, workers, pool, start.data(), options);
    }

    const StateCodec codec;
    const MoveModel model;
    JobPool pool;
    std::vector<Transitions> workers;
    const SearchResult result;
};

// A state wider than any machine word counts exactly: 130 flags, each set
// by a command of its own anywhere, beside the lamp story's 7 states, make
// every one of the 2^130 sets of flags reachable with each of them. The
// expected count is worked out in decimal here, digit by digit.
TEST(SymbolicCountTest, CountsStatesWiderThanAMachineWordExactly) {
    constexpr int kFlags = 130;
    Tables tables = lamp_story();
    for (int f = 0; f < kFlags; ++f) {
        const std::string number = std::to_string(f);
        const std::string name = std::string("F").append(number);
        const std::string word = std::string("SET").append(number);
        tables.flags.append(name).append("|0\n");
        tables.words.append(word).append("|").append(word).append("\n");
        tables.actions.append(word).append("|*|1|Set.|ENABLE(").append(name).append(")\n");
    }
    std::vector<int> digits{7};  // lowest first
    for (int f = 0; f < kFlags; ++f) {
        int carry = 0;
        for (int& digit : digits) {
            const int doubled = 2 * digit + carry;
            digit = doubled % 10;
            carry = doubled / 10;
        }
        if (carry != 0) {
            digits.push_back(carry);
        }
    }
    std::string expected;
    for (std::size_t i = digits.size(); i-- > 0;) {
        expected.push_back(static_cast<char>('0' + digits[i]));
        if (i != 0 && i % 3 == 0) {
            expected.push_back(',');
        }
    }
    const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
    const std::vector<Move> moves = collect_moves(*game);
    const GoalCondition goal = goal_of(*game, "");
    const SymbolicSetup setup = build_symbolic(*game, moves, goal, {std::size_t{64} << 20});
    ASSERT_EQ(setup.model->unavailable(), "");
    ASSERT_TRUE(setup.reached.has_value());
    EXPECT_GT(setup.model->present_bits(), 128u);
    EXPECT_EQ(count_text(setup.model->count(*setup.reached)), expected);
    EXPECT_EQ(static_cast<std::uint64_t>(setup.model->count(*setup.reached)),
              std::numeric_limits<std::uint64_t>::max());
}

ExplicitVerdicts explicit_verdicts(const Tables& tables, const std::string& condition) {
    const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
    const std::vector<Move> moves = collect_moves(*game);
    const GoalCondition goal = goal_of(*game, condition);
    const ReachableValues reach = over_approximate(*game, moves, goal);
    ExplicitVerdicts verdicts;
    if (reach.goal_commands < 0) {
        return verdicts;  // proved without a search; not what is compared here
    }
    ExplicitSearch explicit_search(tables, *game, moves, goal, reach, 50000);
    const SearchResult& result = explicit_search.result;
    if (result.stopped()) {
        return verdicts;
    }
    verdicts.finished = true;
    verdicts.states = result.states.size();
    if (result.first_goal >= 0) {
        verdicts.shortest = static_cast<std::int64_t>(
            path_to(result, moves, static_cast<std::uint32_t>(result.first_goal)).size());
    }
    const std::vector<std::uint8_t> alive =
        can_reach_goal(result, explicit_search.model, explicit_search.workers, explicit_search.pool,
                       goal, SIZE_MAX);
    verdicts.dead = static_cast<std::size_t>(std::count(alive.begin(), alive.end(), 0));
    if (alive[0] != 0) {
        for (const DeadEndEntry& entry :
             dead_end_entries(result, explicit_search.model, explicit_search.workers,
                              explicit_search.pool, alive, goal)) {
            verdicts.dead_end_rules.insert(entry.rule);
        }
    }
    return verdicts;
}

// Whether the engine, playing the path's commands from the start, ends
// meeting the goal.
bool wins(const Tables& tables, const std::vector<Move>& moves, const SymbolicPath& path,
          const std::string& condition) {
    const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
    for (const SymbolicStep& step : path.steps) {
        game_handle_command(*game, moves[step.move].command);
    }
    return goal_of(*game, condition).reached(*game);
}

// A story whose rooms form three components of the room graph, listed in
// rooms.txt out of their topological order (A, D, C, B, E: the room codes
// of {A, B} are 0 and 3, of {C, D} 1 and 2): A and B lead to each other,
// B drops to C, C and D lead to each other, D opens to E, and a flag set
// in B opens a way from A straight to D. The key and the lamp are carried
// over the one-way steps and dropped anywhere. The room search takes the
// components in order, each once, and finds the states the explicit search
// finds, room by room.
Tables components_story() {
    Tables t;
    t.words = "GO|GO\nBACK|BACK\nJUMP|JUMP\nUSE|USE\nTAKE|TAKE\nDROP|DROP\nKEY|KEY\nLAMP|LAMP\n";
    t.flags = "PULLED|0\n";
    t.actions =
        "GO|IN(A)|1|To B.|GOTO(B)\n"
        "BACK|IN(B)|1|To A.|GOTO(A)\n"
        "USE|IN(B)|1|Pulled.|ENABLE(PULLED)\n"
        "JUMP|IN(B)|1|Down.|GOTO(C)\n"
        "JUMP|IN(A) & ENABLED(PULLED)|1|Through.|GOTO(D) & DISABLE(PULLED)\n"
        "GO|IN(C)|1|To D.|GOTO(D)\n"
        "BACK|IN(D)|1|To C.|GOTO(C)\n"
        "JUMP|IN(D) & HAS_ITEM(KEY)|1|Out.|GOTO(E)\n"
        "TAKE KEY|ITEM_HERE(KEY)|1|Taken.|TAKE(KEY)\n"
        "DROP KEY|HAS_ITEM(KEY)|1|Dropped.|DROP(KEY)\n"
        "TAKE LAMP|ITEM_HERE(LAMP)|1|Taken.|TAKE(LAMP)\n"
        "DROP LAMP|HAS_ITEM(LAMP)|1|Dropped.|DROP(LAMP)\n";
    t.rooms = "A\nD\nC\nB\nE\n";
    t.room_ins = "A|*|1|A.\nD|*|1|D.\nC|*|1|C.\nB|*|1|B.\nE|*|1|E.\n";
    t.items = "KEY|a key|true|A key.|B\nLAMP|a lamp|true|A lamp.|C\n";
    return t;
}

TEST(RoomReachTest, TakesTheRoomGraphsComponentsInOrderAndFindsEveryState) {
    const Tables tables = components_story();
    const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
    const std::vector<Move> moves = collect_moves(*game);
    const GoalCondition goal = goal_of(*game, "");
    const SymbolicSetup setup = build_symbolic(*game, moves, goal, {std::size_t{64} << 20});
    const SymbolicModel& model = *setup.model;
    ASSERT_EQ(model.unavailable(), "");
    ASSERT_TRUE(setup.reached.has_value());
    EXPECT_EQ(room_components(model),
              (std::vector<std::vector<std::uint32_t>>{{0, 3}, {1, 2}, {4}}));

    const ExplicitVerdicts expected = explicit_verdicts(tables, "");
    ASSERT_TRUE(expected.finished);
    EXPECT_EQ(static_cast<std::uint64_t>(model.count(*setup.reached)), expected.states);
    const bdd alive = *alive_states(model, *setup.reached);
    EXPECT_EQ(static_cast<std::uint64_t>(model.count(*setup.reached & !alive)), expected.dead);
    // The reached set is closed under every command, and holds the start.
    EXPECT_TRUE((model.image(*setup.reached) & !*setup.reached) == bddfalse);
    EXPECT_TRUE((model.start() & !*setup.reached) == bddfalse);
    // From states in the second component alone, none of the first is found.
    const bdd in_c = *setup.reached & model.room_is(2);
    const std::optional<bdd> from_c = reachable_states(model, in_c);
    ASSERT_TRUE(from_c.has_value());
    EXPECT_TRUE((*from_c & (model.room_is(0) | model.room_is(3))) == bddfalse);
    EXPECT_TRUE((*from_c & model.room_is(1)) != bddfalse);
}

// The layers of the shortest paths into `target` against the breadth-first
// layers: as deep as the first of those to meet it, each inside the
// breadth-first layer of its depth, the last meeting the target in the
// same states, and the path read back from either the same.
void expect_same_shortest_paths(const SymbolicModel& model, const bdd& reached, const bdd& target,
                                const std::string& story) {
    SymbolicSearchOptions options;
    options.targets.push_back(target);
    const SymbolicSearch breadth_first = search_symbolic(model, options);
    const ShortestLayers shortest = shortest_layers(model, reached, target);
    ASSERT_FALSE(shortest.out_of_memory);
    const std::int32_t depth = breadth_first.target_depths[0];
    ASSERT_EQ(static_cast<std::int64_t>(shortest.layers.size()) - 1, depth) << story;
    if (depth < 0) {
        return;
    }
    for (std::int32_t k = 0; k <= depth; ++k) {
        const auto at = static_cast<std::size_t>(k);
        EXPECT_TRUE((shortest.layers[at] & !breadth_first.layers[at]) == bddfalse) << story;
        EXPECT_TRUE(shortest.layers[at] != bddfalse) << story;
    }
    const auto last = static_cast<std::size_t>(depth);
    EXPECT_TRUE((shortest.layers[last] & target) == (breadth_first.layers[last] & target)) << story;
    const std::optional<SymbolicPath> read = shortest_path(model, shortest.layers, target);
    const std::optional<SymbolicPath> expected = shortest_path(model, breadth_first.layers, target);
    ASSERT_TRUE(read.has_value() && expected.has_value()) << story;
    EXPECT_EQ(read->end, expected->end) << story;
    ASSERT_EQ(read->steps.size(), expected->steps.size()) << story;
    for (std::size_t i = 0; i < read->steps.size(); ++i) {
        EXPECT_EQ(read->steps[i].move, expected->steps[i].move) << story;
        EXPECT_EQ(read->steps[i].rule, expected->steps[i].rule) << story;
    }
}

// Into the goal and into the sources of every rule that enters dead
// states, on the story of several room components and on random stories.
TEST(ShortestLayersTest, ReadBackTheBreadthFirstLayersPathIntoEveryTarget) {
    std::mt19937 random(2027);
    std::vector<Tables> stories{components_story()};
    for (int story = 0; story < 120; ++story) {
        stories.push_back(random_story(random));
    }
    int goals = 0;
    int dead_ends = 0;
    for (const Tables& tables : stories) {
        const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
        const std::vector<Move> moves = collect_moves(*game);
        const GoalCondition goal = goal_of(*game, "");
        const SymbolicSetup setup = build_symbolic(*game, moves, goal, {std::size_t{64} << 20});
        const SymbolicModel& model = *setup.model;
        if (!model.unavailable().empty() || !setup.reached) {
            continue;
        }
        const bdd reached = *setup.reached;
        expect_same_shortest_paths(model, reached, reached & model.goal(), tables.actions);
        ++goals;
        const bdd alive = *alive_states(model, reached);
        if ((alive & model.start()) == bddfalse) {
            continue;
        }
        for (const SymbolicDeadRule& entry : dead_rules(model, alive, reached & !alive)) {
            expect_same_shortest_paths(model, reached, entry.sources, tables.actions);
            ++dead_ends;
        }
    }
    EXPECT_GT(goals, 60);
    EXPECT_GT(dead_ends, 10);
    RecordProperty("goals", goals);
    RecordProperty("dead_ends", dead_ends);
}

// On random stories the symbolic verdicts equal those of the explicit
// search that follows every drop, wherever that finishes: the number of
// states and of dead states (where no reduction merged states), the
// shortest solution's length, and the rules that lead into dead states;
// every shortest solution replays through the engine into the goal. The
// goal is the last room, or a condition of the table language: one on an
// item and a flag, one on an item not lying in the room.
struct RandomGoal {
    const char* condition;  // empty: the last room
    // At least one story in this many has dead ends towards the goal, so
    // that the comparison covers them; fewer do towards the conditions.
    int stories_per_dead_end;
};

// Test names show the goal.
void PrintTo(const RandomGoal& goal, std::ostream* out) {
    *out << (*goal.condition == '\0' ? "the last room" : goal.condition);
}

class SymbolicVersusExplicit : public testing::TestWithParam<RandomGoal> {};

TEST_P(SymbolicVersusExplicit, VerdictsEqualTheExplicitSearchOnRandomStories) {
    const std::string condition = GetParam().condition;
    std::mt19937 random(2031);
    int compared = 0;
    int with_dead_ends = 0;
    for (int story = 0; story < kRandomStories; ++story) {
        const Tables tables = random_story(random);
        const ExplicitVerdicts expected = explicit_verdicts(tables, condition);
        if (!expected.finished) {
            continue;
        }
        const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
        const std::vector<Move> moves = collect_moves(*game);
        const GoalCondition goal = goal_of(*game, condition);
        const SymbolicSetup setup = build_symbolic(*game, moves, goal, {std::size_t{64} << 20});
        const SymbolicModel& model = *setup.model;
        ASSERT_EQ(model.unavailable(), "") << tables.actions;
        const bdd reached = *setup.reached;
        const bdd alive = *alive_states(model, reached);
        const bdd dead = reached & !alive;
        if (model.reductions().empty()) {
            EXPECT_EQ(static_cast<std::uint64_t>(model.count(reached)), expected.states)
                << tables.actions;
            EXPECT_EQ(static_cast<std::uint64_t>(model.count(dead)), expected.dead)
                << tables.actions;
        }
        SymbolicSearchOptions options;
        options.targets.push_back(reached & model.goal());
        const SymbolicSearch layers = search_symbolic(model, options);
        EXPECT_EQ(layers.target_depths[0], expected.shortest) << tables.actions;
        const ShortestLayers shortest = shortest_layers(model, reached, reached & model.goal());
        EXPECT_FALSE(shortest.out_of_memory);
        EXPECT_EQ(static_cast<std::int64_t>(shortest.layers.size()) - 1, expected.shortest)
            << tables.actions;
        if (expected.shortest >= 0) {
            const std::optional<SymbolicPath> path =
                shortest_path(model, layers.layers, reached & model.goal());
            ASSERT_TRUE(path.has_value()) << tables.actions;
            EXPECT_EQ(static_cast<std::int64_t>(path->steps.size()), expected.shortest);
            EXPECT_TRUE(wins(tables, moves, *path, condition)) << tables.actions;
        }
        std::set<std::int32_t> rules;
        if ((alive & model.start()) != bddfalse) {
            for (const SymbolicDeadRule& entry : dead_rules(model, alive, dead)) {
                rules.insert(entry.rule);
            }
        }
        EXPECT_EQ(rules, expected.dead_end_rules) << tables.actions;
        ++compared;
        with_dead_ends += expected.dead_end_rules.empty() ? 0 : 1;
    }
    EXPECT_GT(compared, kRandomStories / 8) << "too few random stories finished to compare";
    EXPECT_GT(with_dead_ends, kRandomStories / GetParam().stories_per_dead_end)
        << "too few random stories have dead ends";
    RecordProperty("compared", compared);
    RecordProperty("with_dead_ends", with_dead_ends);
}

std::string goal_name(const testing::TestParamInfo<RandomGoal>& info) {
    const char* const names[] = {"LastRoom", "ItemAndFlag", "ItemNotHere"};
    return names[info.index];
}

// ---- play past any goal: what ever wins, is shown and is entered

// The rules that win some move in some state of play (a goal no state meets,
// so play ends only by a rule that ends the game), as the explicit search
// following every drop stores them; none when it stops at its budget.
std::optional<std::vector<bool>> explicit_rules_won(const Tables& tables) {
    const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
    const std::vector<Move> moves = collect_moves(*game);
    const GoalCondition goal = GoalCondition::never();
    ExplicitSearch explicit_search(tables, *game, moves, goal, over_approximate(*game, moves, goal),
                                   5000);
    const SearchResult& result = explicit_search.result;
    if (result.stopped()) {
        return std::nullopt;
    }
    std::vector<bool> won(static_cast<std::size_t>(game->actions->count), false);
    for (std::uint32_t id = 0; id < result.states.size(); ++id) {
        for (std::uint32_t move = 0; move < moves.size(); ++move) {
            explicit_search.workers[0].play(result.states.key(id), move, [&](const Outcome& o) {
                if (o.rule >= 0) {
                    won[static_cast<std::size_t>(o.rule)] = true;
                }
            });
        }
    }
    return won;
}

// Hears which descriptions the engine shows, by their texts.
class DescriptionsHeard final : public Narrator {
  public:
    explicit DescriptionsHeard(const Game& game) {
        for (std::int32_t d = 0; d < game.room_ins->count; ++d) {
            texts_.emplace_back(game.room_ins->entries[static_cast<std::size_t>(d)].description);
        }
        shown.assign(texts_.size(), false);
    }
    void say(std::string_view text) override {
        const auto at = std::find(texts_.begin(), texts_.end(), text);
        if (at != texts_.end()) {
            shown[static_cast<std::size_t>(at - texts_.begin())] = true;
        }
    }
    std::vector<bool> shown;

  private:
    std::vector<std::string> texts_;
};

struct SnapshotHash {
    std::size_t operator()(const Snapshot& s) const { return snapshot_hash(s); }
};

// Play through the engine itself, visited marks and all: every state the
// moves reach from the start until a rule ends the game, each move played
// with find_action and carry_out_action. The random stories' counters are
// kept as the rules tell them apart: F0 is only raised, so its values from
// 1 up act alike, and F1 only lowered, so its values up to 0 do. None past
// `most` states.
struct EnginePlay {
    std::vector<bool> rules, descriptions, rooms;
};
std::optional<EnginePlay> engine_play(const Tables& tables, std::size_t most) {
    const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
    const std::vector<Move> moves = collect_moves(*game);
    auto narrator = std::make_unique<DescriptionsHeard>(*game);
    DescriptionsHeard& heard = *narrator;
    game->narrator = std::move(narrator);
    EnginePlay play;
    play.rules.assign(static_cast<std::size_t>(game->actions->count), false);
    play.rooms.assign(static_cast<std::size_t>(game->rooms->count), false);
    if (const RoomIn* first = find_room_in(*game)) {  // shown as the game started
        heard.shown[static_cast<std::size_t>(first - game->room_ins->entries.data())] = true;
    }
    std::unordered_set<Snapshot, SnapshotHash> seen{take_snapshot(*game)};
    std::vector<Snapshot> todo{take_snapshot(*game)};
    while (!todo.empty()) {
        const Snapshot state = std::move(todo.back());
        todo.pop_back();
        for (std::size_t r = 0; r < state.visited.size(); ++r) {
            play.rooms[r] = play.rooms[r] || state.visited[r];
        }
        for (const Move& move : moves) {
            restore_snapshot(*game, state);
            const Action* winner = find_action(*game, move.command);
            if (winner == nullptr) {
                continue;
            }
            play.rules[static_cast<std::size_t>(winner - game->actions->entries.data())] = true;
            carry_out_action(*game, *winner);
            Snapshot next = take_snapshot(*game);
            for (std::size_t r = 0; r < next.visited.size(); ++r) {
                play.rooms[r] = play.rooms[r] || next.visited[r];
            }
            next.flags[0] = std::min(next.flags[0], 1);
            next.flags[1] = std::max(next.flags[1], 0);
            if (!next.quit && seen.insert(next).second) {
                if (seen.size() > most) {
                    return std::nullopt;
                }
                todo.push_back(std::move(next));
            }
        }
    }
    play.descriptions = heard.shown;
    return play;
}

// On random stories, the rules that ever win are those the explicit search
// over all of play sees win, and the rules, descriptions and rooms that win,
// are shown and are entered are those the engine's own play shows, visited
// marks and all, wherever the explicit play finishes.
TEST(PlayVerdictsTest, EqualTheExplicitSearchAndTheEngineOnRandomStories) {
    std::mt19937 random(2047);
    int compared = 0;
    int never_shown = 0;
    int never_won = 0;
    for (int story = 0; story < kRandomStories; ++story) {
        const Tables tables = random_story(random, true);
        const std::optional<EnginePlay> play = engine_play(tables, 20000);
        const std::optional<std::vector<bool>> won =
            play ? explicit_rules_won(tables) : std::nullopt;
        if (!won) {
            continue;
        }
        const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
        const PlayVerdicts verdicts =
            play_verdicts(*game, collect_moves(*game), std::size_t{64} << 20);
        ASSERT_TRUE(verdicts.exact()) << verdicts.unavailable << "\n" << tables.actions;
        EXPECT_EQ(verdicts.rule_wins, *won) << tables.actions;
        EXPECT_EQ(verdicts.rule_wins, play->rules) << tables.actions;
        EXPECT_EQ(verdicts.room_entered, play->rooms) << tables.actions;
        EXPECT_EQ(verdicts.description_shown, play->descriptions)
            << tables.actions << tables.room_ins;
        ++compared;
        never_won += std::count(won->begin(), won->end(), false) > 0 ? 1 : 0;
        never_shown += std::count(play->descriptions.begin(), play->descriptions.end(), false) > 0;
    }
    EXPECT_GT(compared, kRandomStories / 4) << "too few random stories finished to compare";
    EXPECT_GT(never_won, compared / 4) << "too few random stories have rules that never win";
    EXPECT_GT(never_shown, compared / 4) << "too few random stories have descriptions never shown";
    RecordProperty("compared", compared);
}

void expect_same_reasons(const std::vector<NeverReason>& past, const std::vector<NeverReason>& own,
                         const std::string& story) {
    ASSERT_EQ(past.size(), own.size()) << story;
    for (std::size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(past[i].kind, own[i].kind) << i << "\n" << story;
        EXPECT_EQ(past[i].predicate, own[i].predicate) << i << "\n" << story;
        EXPECT_EQ(past[i].by, own[i].by) << i << "\n" << story;
    }
}

// On random stories, with a rule that ends the game in the goal room (or
// elsewhere, for the goals that are not a room), the verdicts continued
// past the goal on the goal's model are those of play's own model, counts,
// reductions and reasons too; they are refused exactly when the goal keeps
// a flag play leaves out, or play leaves a flag's window.
TEST(PlayVerdictsTest, PastTheGoalOnTheGoalsModelEqualPlaysOwnOnRandomStories) {
    std::mt19937 random(2053);
    int compared = 0;
    int refused = 0;
    for (int story = 0; story < kRandomStories; ++story) {
        Tables tables = random_story(random, true);
        tables.actions += "HIT I0|HAS_ITEM(I0)|15|It ends.|GOTO(R3) & QUIT_GAME()\n";
        const std::unique_ptr<Game> game = quiet_game(texts_of(tables));
        const std::vector<Move> moves = collect_moves(*game);
        const PlayVerdicts own = play_verdicts(*game, moves, std::size_t{64} << 20);
        for (const char* condition : {"", "HAS_ITEM(I0) & ENABLED(F1)", "ENABLED(F0)"}) {
            const GoalCondition goal = goal_of(*game, condition);
            const SymbolicSetup setup = build_symbolic(*game, moves, goal, {std::size_t{64} << 20});
            const std::optional<PlayVerdicts> past =
                setup.reached ? play_verdicts_past(*game, moves, *setup.model, *setup.reached)
                              : std::nullopt;
            if (!own.exact()) {  // a flag counted up and down past what is encoded
                EXPECT_FALSE(past.has_value()) << condition << "\n" << tables.actions;
                continue;
            }
            if (!past) {
                EXPECT_TRUE(setup.model->goal_keeps_flags() || (setup.model->escapes() != bddfalse))
                    << condition << "\n"
                    << tables.actions;
                ++refused;
                continue;
            }
            EXPECT_FALSE(setup.model->goal_keeps_flags());
            const std::string story = std::string(condition) + "\n" + tables.actions;
            EXPECT_EQ(past->states, own.states) << story;
            EXPECT_EQ(past->reductions, own.reductions) << story;
            EXPECT_EQ(past->rule_wins, own.rule_wins) << story;
            EXPECT_EQ(past->room_entered, own.room_entered) << story;
            EXPECT_EQ(past->description_shown, own.description_shown) << story;
            expect_same_reasons(past->rule_reasons, own.rule_reasons, story);
            expect_same_reasons(past->room_reasons, own.room_reasons, story);
            expect_same_reasons(past->description_reasons, own.description_reasons, story);
            // The model is the goal's again: its reached set is as built.
            EXPECT_TRUE(*reachable_states(*setup.model) == *setup.reached) << story;
            ++compared;
        }
    }
    EXPECT_GT(compared, kRandomStories) << "too few goals' models continued past the goal";
    EXPECT_GT(refused, 0) << "no goal kept a flag play leaves out";
    RecordProperty("compared", compared);
}

INSTANTIATE_TEST_SUITE_P(Goals, SymbolicVersusExplicit,
                         testing::Values(RandomGoal{"", 20},
                                         RandomGoal{"HAS_ITEM(I0) & ENABLED(F1)", 40},
                                         RandomGoal{"ITEM_NOT_HERE(I1) & IN(R3)", 20}),
                         goal_name);

}  // namespace
}  // namespace check_test
