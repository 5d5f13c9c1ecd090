// The symbolic search in process: the dead states of small stories exactly,
// their text form, and a look-up of the engine's own states in them.
#include <gtest/gtest.h>

#include "dead_states.hpp"
#include "fixture_tables.hpp"
#include "loaded_tables.hpp"

namespace check_test {
namespace {

TableTexts texts_of(const Tables& t) {
    return TableTexts{t.words, t.flags, t.actions, t.rooms, t.room_ins, t.items};
}

// A lamp on a shelf, lit for good once taken: dropping it and climbing down
// leaves it behind, and the cellar's way out needs it.
Tables lamp_story() {
    Tables t;
    t.words = "TAKE|TAKE\nDROP|DROP\nLAMP|LAMP\nCLIMB|CLIMB\nOPEN|OPEN\n";
    t.flags = "LIT|0\n";
    t.actions =
        "TAKE LAMP|ITEM_HERE(LAMP)|1|Taken.|TAKE(LAMP) & ENABLE(LIT)\n"
        "DROP LAMP|HAS_ITEM(LAMP)|1|Dropped.|DROP(LAMP)\n"
        "CLIMB|IN(SHELF_ROOM) & ENABLED(LIT)|1|You climb down.|GOTO(CELLAR)\n"
        "OPEN|IN(CELLAR) & HAS_ITEM(LAMP)|1|Out.|GOTO(DAYLIGHT)\n";
    t.rooms = "SHELF_ROOM\nCELLAR\nDAYLIGHT\n";
    t.room_ins = "SHELF_ROOM|*|1|A shelf.\nCELLAR|*|1|A cellar.\nDAYLIGHT|*|1|Daylight.\n";
    t.items = "LAMP|a lamp|true|A lamp.|SHELF_ROOM\n";
    return t;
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

}  // namespace
}  // namespace check_test
