// --explore, --solve and --dead-ends on small fixtures with known answers,
// and --solve on the shipped story, whose solution greenhold-play replays.
#include <functional>

#include "check_runner.hpp"
#include "walkthrough.hpp"

namespace check_test {
namespace {

// Fixture variants, each a small change to the working fixture.
Tables with_dead_end() {
    Tables t;
    t.words += "EAT|EAT\n";
    t.actions += "EAT KEY|HAS_ITEM(KEY)|10|You swallow the key.|DESTROY(KEY)\n";  // line 7
    return t;
}

// As with_dead_end, with nine switches that can be thrown at any time: 512
// states lie beyond the swallowed key, more than the interpreters search.
Tables with_wide_dead_end() {
    Tables t = with_dead_end();
    t.words += "FLIP|FLIP\n";
    for (char s = 'A'; s < 'A' + 9; ++s) {
        const std::string name(1, s);
        t.words += name + "|" + name + "\n";
        t.flags += "SWITCH_" + name + "|0\n";
        t.actions += "FLIP " + name + "|*|10|Click.|ENABLE(SWITCH_" + name + ")\n" + "FLIP " +
                     name + "|ENABLED(SWITCH_" + name + ")|20|Clack.|DISABLE(SWITCH_" + name +
                     ")\n";
    }
    return t;
}

// The key opens the door but does not fit through it: the only solution
// puts the key down, where TAKE KEY could pick it up again.
Tables needing_a_put_down() {
    Tables t;
    t.words += "DROP|DROP\n";
    t.actions +=
        "DROP KEY|HAS_ITEM(KEY)|10|You drop the key.|DROP(KEY)\n"
        "NORTH|IN(HALL) & ENABLED(DOOR_OPEN) & HAS_ITEM(KEY)|20|The key will not fit through.|\n";
    return t;
}

// As needing_a_put_down, and a gate three rooms east lets a key holder into
// the garden: the reduction leaves the put-down unfollowed and finds the
// detour, one command longer than the shortest solution.
Tables detour_or_put_down() {
    Tables t = needing_a_put_down();
    t.words += "EAST|EAST,E\n";
    t.rooms = "HALL\nSHED\nBARN\nYARD\nGARDEN\n";
    t.room_ins += "SHED|*|1|A shed.\nBARN|*|1|A barn.\nYARD|*|1|A yard.\n";
    t.actions +=
        "EAST|IN(HALL)|10|You go east.|GOTO(SHED)\n"
        "EAST|IN(SHED)|10|You go east.|GOTO(BARN)\n"
        "EAST|IN(BARN)|10|You go east.|GOTO(YARD)\n"
        "NORTH|IN(YARD) & HAS_ITEM(KEY)|10|The key opens the gate.|GOTO(GARDEN)\n";
    return t;
}

TEST(SolveTest, FindsAndProvesTheKnownShortestSolution) {
    const Outcome run = run_check_on(Tables{}, "--solve");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(lines_starting(run, "solve: proved shortest: 3 commands:").size(), 1u);
    EXPECT_EQ(solution_commands(run), (std::vector<std::string>{"TAKE KEY", "OPEN DOOR", "NORTH"}));
}

// Each word's first synonym has 30 characters, its second one: a player
// types A B C, and the search plays it.
TEST(SolveTest, TypesEachWordWithItsShortestSynonymWhereTheFirstOnesDoNotFit) {
    Tables tables;
    tables.words = "LONGA|" + std::string(30, 'X') + ",A\nLONGB|" + std::string(30, 'Y') +
                   ",B\nLONGC|" + std::string(30, 'Z') + ",C\n";
    tables.flags = "";
    tables.actions = "A B C|IN(START)|1|You win.|GOTO(GOAL)\n";
    tables.rooms = "START\nGOAL\n";
    tables.room_ins = "START|*|1|Start.\nGOAL|*|1|Goal.\n";
    tables.items = "";
    const Outcome run = run_check_on(tables, "--solve");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{
                  "verdicts: exact: which rules win, which descriptions are shown and which "
                  "rooms are entered, over all 2 states play can reach, past the goal too",
                  "search: goal room GOAL (rooms.txt:2), 1 moves, every state",
                  "search: symbolic, over every state: 2 states reachable (1-bit states)",
                  "solve: proved shortest: 1 command:",
                  "  A B C",
                  "solve: exhaustive: no state fewer commands away is in GOAL; the "
                  "commands replay through the engine",
                  "greenhold-check: 0 errors, 0 warnings",
              }));
    // The explicit search types the move the same way.
    const Outcome explicit_run = run_check_on(tables, "--solve --explicit");
    EXPECT_EQ(explicit_run.status, 0) << explicit_run.errors;
    EXPECT_EQ(solution_commands(explicit_run), (std::vector<std::string>{"A B C"}));
}

TEST(SolveTest, GoalRoomCanBeChosen) {
    Tables tables;
    tables.rooms = "HALL\nGARDEN\nSHED\n";
    tables.room_ins += "SHED|*|1|A shed.\n";
    const Outcome run = run_check_on(tables, "--solve --goal-room GARDEN");
    EXPECT_EQ(solution_commands(run), (std::vector<std::string>{"TAKE KEY", "OPEN DOOR", "NORTH"}));
    EXPECT_EQ(run_check_on(tables, "--solve --goal-room CELLAR").status, 2);
}

TEST(SolveTest, ProvesAnUnreachableGoalAnErrorWithoutSearching) {
    Tables tables;
    tables.actions = tables.actions.substr(0, tables.actions.find("NORTH|"));
    for (const char* analysis : {"--solve", "--dead-ends"}) {
        const Outcome run = run_check_on(tables, analysis);
        EXPECT_EQ(run.status, 1) << analysis;
        EXPECT_EQ(
            lines_starting(run, "rooms.txt:2: error: "),
            (std::vector<std::string>{
                "rooms.txt:2: error: the goal room 'GARDEN' can never be reached, so the story "
                "cannot be won: no rule "
                "leads there (no GOTO(GARDEN) in actions.txt)"}))
            << analysis;
        EXPECT_TRUE(lines_starting(run, "search: 1 state").empty()) << analysis;
    }
}

// What each rule into the goal room lacks, said of every one of them.
TEST(SolveTest, SaysWhyEachRuleIntoTheGoalNeverApplies) {
    Tables tables;
    tables.flags += "BRIDGE_BUILT|0\n";
    const std::string north = "NORTH|IN(HALL)";
    tables.actions.replace(tables.actions.find(north), north.size(), "NORTH|IN(GARDEN)");
    tables.actions +=
        "NORTH|IN(HALL) & ENABLED(BRIDGE_BUILT)|20|You cross the bridge.|GOTO(GARDEN)\n";
    const Outcome run = run_check_on(tables, "--solve");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines_starting(run, "rooms.txt:2: error: "),
              (std::vector<std::string>{
                  "rooms.txt:2: error: the goal room 'GARDEN' can never be reached, so the story "
                  "cannot be won: none of the 2 "
                  "rules that lead there ever applies: actions.txt:5 (NORTH): it needs "
                  "IN(GARDEN), but room GARDEN is never entered; actions.txt:7 (NORTH): it "
                  "needs ENABLED(BRIDGE_BUILT), but flag BRIDGE_BUILT never rises above 0"}));
    EXPECT_EQ(lines_starting(run, "solve: "),
              (std::vector<std::string>{"solve: no solution, proved without a search"}));
}

Tables with_replaced(const std::string& from, const std::string& to) {
    Tables tables;
    tables.actions.replace(tables.actions.find(from), from.size(), to);
    return tables;
}

// The reason follows the rules that would provide what is lacking back to
// the misspelt name that keeps the door shut, or to the one that leads
// elsewhere.
TEST(SolveTest, TracesAnUnreachableGoalBackToTheFindingItFollowsFrom) {
    struct Case {
        Tables tables;
        std::string goal_line;  // the goal, the last room
        std::string reason;
    };
    Tables duplicate_room;
    duplicate_room.rooms = "HALL\nGARDEN\nHALL\n";
    // A misspelt GOTO of another room is no reason: only slips of the goal's name are.
    Tables two_slips = with_replaced("GOTO(GARDEN)", "GOTO(GARDN)");
    two_slips.actions.replace(two_slips.actions.find("GOTO(HALL)"), 10, "GOTO(HAL)");
    const Case cases[] = {
        {with_replaced("TAKE(KEY)", "TAKE(KY)"), "rooms.txt:2",
         "the one rule that leads there never applies: actions.txt:5 (NORTH): it needs "
         "ENABLED(DOOR_OPEN), but flag DOOR_OPEN never rises above 0, as the one rule that "
         "raises it never applies: actions.txt:4 (OPEN DOOR): it needs HAS_ITEM(KEY), but item "
         "KEY is never carried; no rule takes it; this follows from actions.txt:3 (TAKE KEY), "
         "whose TAKE(KY) names no item"},
        {with_replaced("GOTO(GARDEN)", "GOTO(GARDN)"), "rooms.txt:2",
         "no rule leads there; this follows from actions.txt:5 (NORTH), whose GOTO(GARDN) "
         "names no room"},
        {two_slips, "rooms.txt:2",
         "no rule leads there; this follows from actions.txt:5 (NORTH), whose GOTO(GARDN) "
         "names no room"},
        {with_replaced("GOTO(GARDEN)", "GOTO(PATIO)"), "rooms.txt:2",
         "no rule leads there (no GOTO(GARDEN) in actions.txt)"},
        {duplicate_room, "rooms.txt:3",
         "no rule leads there, as each GOTO(HALL) leads to the first room of that name, "
         "rooms.txt:1"},
    };
    for (const Case& c : cases) {
        const Outcome run = run_check_on(c.tables, "--solve");
        EXPECT_EQ(run.status, 1);
        const std::string goal =
            c.tables.rooms.substr(c.tables.rooms.rfind('\n', c.tables.rooms.size() - 2) + 1);
        const std::string prefix =
            c.goal_line + ": error: the goal room '" + goal.substr(0, goal.size() - 1) + "'";
        EXPECT_EQ(lines_starting(run, prefix),
                  (std::vector<std::string>{
                      prefix + " can never be reached, so the story cannot be won: " + c.reason}));
    }
}

// Each flag may be set, so the sets of reachable values allow the goal; but
// pulling the lever shuts the door, and the lever up holds it shut: only the
// search proves that no play gets through.
TEST(SolveTest, ProvesAnUnreachableGoalAnErrorBySearching) {
    Tables tables;
    tables.words += "PULL|PULL\nLEVER|LEVER\n";
    tables.flags += "LEVER_UP|0\n";
    tables.actions = tables.actions.substr(0, tables.actions.find("NORTH|")) +
                     "OPEN DOOR|IN(HALL) & HAS_ITEM(KEY) & ENABLED(LEVER_UP)|20|The lever "
                     "holds the door shut.|\n"
                     "PULL LEVER|*|10|The lever goes up, and the door falls shut.|"
                     "ENABLE(LEVER_UP) & DISABLE(DOOR_OPEN)\n"
                     "NORTH|IN(HALL) & ENABLED(DOOR_OPEN) & ENABLED(LEVER_UP)|10|North.|"
                     "GOTO(GARDEN)\n";
    const Outcome run = run_check_on(tables, "--solve");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines_starting(run, "solve: "),
              (std::vector<std::string>{
                  "solve: no solution: none of the 5 states reachable is in GARDEN"}));
    EXPECT_EQ(lines_starting(run, "rooms.txt:2: error: "),
              (std::vector<std::string>{
                  "rooms.txt:2: error: the goal room 'GARDEN' cannot be reached from the start"}));
    const Outcome explicit_run = run_check_on(tables, "--solve --explicit");
    EXPECT_EQ(explicit_run.status, 1);
    EXPECT_EQ(lines_starting(explicit_run, "solve: "),
              (std::vector<std::string>{"solve: no solution; 5 states explored, exhaustive: "
                                        "every reachable state was explored"}));
}

// In the explicit search, a put-down that one command takes back is not
// followed at first; when nothing else reaches the goal it is followed after
// all. The lower bound still proves that solution shortest. --all-drops
// follows every drop, and the symbolic search every move.
TEST(SolveTest, DropReductionFollowsPutDownsOnlyWhenStuck) {
    const std::vector<std::string> solution{"TAKE KEY", "OPEN DOOR", "DROP KEY", "NORTH"};
    const Outcome symbolic = run_check_on(needing_a_put_down(), "--solve");
    EXPECT_EQ(lines_starting(symbolic, "solve: proved shortest: 4 commands:").size(), 1u);
    EXPECT_EQ(solution_commands(symbolic), solution);
    const Outcome reduced = run_check_on(needing_a_put_down(), "--solve --explicit");
    EXPECT_EQ(lines_starting(reduced, "solve: proved shortest: 4 commands:").size(), 1u);
    EXPECT_EQ(lines_starting(reduced,
                             "solve: 5 states explored; found only by following drops "
                             "that could be taken back")
                  .size(),
              1u);
    EXPECT_EQ(solution_commands(reduced), solution);
    const Outcome all = run_check_on(needing_a_put_down(), "--solve --all-drops");
    EXPECT_EQ(lines_starting(all, "solve: proved shortest: 4 commands:").size(), 1u);
    EXPECT_EQ(solution_commands(all), solution);
}

// Where the explicit search's reduction misses the shortest solution, the
// bound stays at the true shortest length, below the length found, and
// "shortest" is not claimed; --all-drops and the default symbolic search
// find the shortest and prove it.
TEST(SolveTest, BoundStaysBelowTheFoundLengthWhereTheReductionMissesTheShortest) {
    const Outcome symbolic = run_check_on(detour_or_put_down(), "--solve");
    EXPECT_EQ(lines_starting(symbolic, "solve: "),
              (std::vector<std::string>{"solve: proved shortest: 4 commands:",
                                        "solve: exhaustive: no state fewer commands away is in "
                                        "GARDEN; the commands replay through the engine"}));
    EXPECT_EQ(solution_commands(symbolic),
              (std::vector<std::string>{"TAKE KEY", "OPEN DOOR", "DROP KEY", "NORTH"}));
    const Outcome reduced = run_check_on(detour_or_put_down(), "--solve --explicit");
    EXPECT_EQ(lines_starting(reduced, "solve: "),
              (std::vector<std::string>{
                  "solve: shortest found, 5 commands; no solution is shorter than 4:",
                  "solve: 13 states explored; exhaustive within the reduction below; the lower "
                  "bound of 4 commands comes from a search that keeps where KEY lies and "
                  "forgets where the other items lie"}));
    EXPECT_EQ(solution_commands(reduced),
              (std::vector<std::string>{"TAKE KEY", "EAST", "EAST", "EAST", "NORTH"}));
    const Outcome all = run_check_on(detour_or_put_down(), "--solve --all-drops");
    EXPECT_EQ(lines_starting(all, "solve: proved shortest: 4 commands:").size(), 1u);
    EXPECT_EQ(solution_commands(all),
              (std::vector<std::string>{"TAKE KEY", "OPEN DOOR", "DROP KEY", "NORTH"}));
}

TEST(SolveTest, SameOutputOnAnyNumberOfThreads) {
    const Outcome one = run_check("--solve --dead-ends --jobs 1");
    for (const char* jobs : {"--jobs 2", "--jobs 7"}) {
        EXPECT_EQ(run_check(std::string("--solve --dead-ends ") + jobs).lines, one.lines) << jobs;
    }
    const Outcome all = run_check_on(detour_or_put_down(), "--dead-ends --all-drops --jobs 1");
    EXPECT_EQ(run_check_on(detour_or_put_down(), "--dead-ends --all-drops --jobs 3").lines,
              all.lines);
}

TEST(SolveTest, BudgetsStopTheSearchAndSaySo) {
    // The budget bounds the searches behind the lower bound too, so the
    // bound is weaker, but still a bound.
    const Outcome states = run_check("--solve --all-drops --budget 5000");
    const std::string stopped =
        "solve: no solution within the budget; 5,000 states explored, "
        "not exhaustive (--budget raises the limit); no solution is "
        "shorter than ";
    ASSERT_EQ(lines_starting(states, stopped).size(), 1u);
    const int bound = std::stoi(lines_starting(states, stopped)[0].substr(stopped.size()));
    EXPECT_GT(bound, 0);
    EXPECT_LE(bound, 43);
    const Outcome bytes = run_check("--solve --all-drops --budget 100000000 --memory 8M");
    EXPECT_EQ(lines_starting(bytes, "solve: no solution within the budget; ").size(), 1u);
    EXPECT_NE(lines_starting(bytes, "solve: no solution")[0].find("(--memory raises the limit)"),
              std::string::npos);
    EXPECT_EQ(bytes.status, 0);
}

TEST(DeadEndsTest, FindsThePlantedDeadEndAndNoneWithoutIt) {
    const Outcome planted = run_check_on(with_dead_end(), "--dead-ends");
    EXPECT_EQ(
        lines_starting(planted, "actions.txt:"),
        (std::vector<std::string>{
            "actions.txt:7: warning: dead end: after EAT KEY (here in HALL) the goal 'GARDEN' "
            "can no longer be reached; it enters 1 of those states itself; shortest: "
            "TAKE KEY, EAT KEY (2 commands)"}));
    EXPECT_EQ(lines_starting(planted, "dead-ends: EAT KEY: "),
              (std::vector<std::string>{
                  "dead-ends: EAT KEY: greenhold-play and the page warn at once after it: their "
                  "search from there finds every state left, and none is in 'GARDEN'"}));
    EXPECT_EQ(planted.status, 0);
    EXPECT_EQ(run_check_on(with_dead_end(), "--dead-ends --strict").status, 1);
    EXPECT_EQ(lines_starting(run_check_on(with_wide_dead_end(), "--dead-ends --all-drops"),
                             "dead-ends: EAT KEY: "),
              (std::vector<std::string>{
                  "dead-ends: EAT KEY: greenhold-play and the page do not warn of it: more than "
                  "256 states lie beyond it, more than their search visits in a turn"}));
    for (const Tables& tables : {Tables{}, needing_a_put_down()}) {
        const Outcome none = run_check_on(tables, "--dead-ends");
        EXPECT_TRUE(lines_starting(none, "actions.txt:").empty());
        EXPECT_EQ(lines_starting(none, "dead-ends: none:").size(), 1u);
    }
}

// The shipped story's dead end over every state: 120 dead states, 40 of
// them entered by the drop itself and the rest walked to from those.
TEST(DeadEndsTest, ShippedStoryHasOneRuleIntoDeadEnds) {
    const Outcome run = run_check("--dead-ends");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(lines_starting(run, "search: symbolic"),
              (std::vector<std::string>{"search: symbolic, over every state: 1,790,365,520 "
                                        "states reachable (57-bit states)"}));
    EXPECT_EQ(lines_starting(run, "dead-ends: "),
              (std::vector<std::string>{
                  "dead-ends: 120 of the 1,790,365,520 states reachable "
                  "cannot reach END_OF_GAME; the rules that lead into "
                  "them:",
                  "dead-ends: DROP BARREL: greenhold-play and the page warn at once after it: "
                  "their search from there finds every state left, and none is in 'END_OF_GAME'"}));
    // The lint's findings sorted by line, then the dead end. Watering the
    // plants destroys the full barrel before the gate out of the compound
    // opens, and the gloves lie in the cabin, behind its robot.
    EXPECT_EQ(lines_starting(run, "data/actions.txt:"),
              (std::vector<std::string>{
                  "data/actions.txt:103: warning: the rule never wins (exact, over every state "
                  "play can reach): its predicates never hold together",
                  "data/actions.txt:107: warning: the rule never wins (exact, over every state "
                  "play can reach): its predicates never hold together",
                  "data/actions.txt:141: warning: the rule never wins (exact, over every state "
                  "play can reach): whenever it holds, a rule of higher rank holds too: one of "
                  "those on lines 142 and 143",
                  "data/actions.txt:57: warning: dead end: after DROP BARREL (here in HUT) the "
                  "goal 'END_OF_GAME' can no longer be reached; it enters 40 of those states "
                  "itself; shortest: WEST, TAKE BARREL, EAST, DROP BARREL (4 commands)"}));
}

TEST(DeadEndsTest, LampStoryDeadEndIsFoundByDefault) {
    const Outcome run = run_check_on(lamp_story(), "--dead-ends");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{
                  // Past the goal too: the lamp taken back in daylight.
                  "verdicts: exact: which rules win, which descriptions are shown and which "
                  "rooms are entered, over all 8 states play can reach, past the goal too",
                  "search: goal room DAYLIGHT (rooms.txt:3), 4 moves, every state",
                  "search: symbolic, over every state: 7 states reachable (5-bit states)",
                  "dead-ends: 1 of the 7 states reachable cannot reach DAYLIGHT; the rules that "
                  "lead into them:",
                  "actions.txt:3: warning: dead end: after CLIMB (here in CELLAR) the goal "
                  "'DAYLIGHT' can no longer be reached; it enters 1 of those states itself; "
                  "shortest: TAKE LAMP, DROP LAMP, CLIMB (3 commands)",
                  "dead-ends: CLIMB: greenhold-play and the page warn at once after it: their "
                  "search from there finds every state left, and none is in 'DAYLIGHT'",
                  "greenhold-check: 0 errors, 1 warning"}));
    // The explicit search's reduction misses it, and says so rather than
    // "none".
    const Outcome reduced = run_check_on(lamp_story(), "--dead-ends --explicit");
    EXPECT_EQ(lines_starting(reduced, "dead-ends: "),
              (std::vector<std::string>{
                  "dead-ends: none found within the reduction below: DAYLIGHT can still be "
                  "reached from every one of the 4 states reached"}));
}

// --dead-states writes the dead states towards the goal the options name,
// a room or a condition; a goal that names nothing is a usage error before
// anything is searched.
TEST(DeadStatesFileTest, WritesTheStatesTowardsTheChosenGoal) {
    const struct {
        const char* goal;
        const char* said;
        const char* second_line;
    } cases[] = {
        {"", "7 reachable states cannot reach DAYLIGHT", "goal DAYLIGHT"},
        // Play ends in the cellar with the lamp: daylight is never reached.
        {" --goal 'HAS_ITEM(LAMP) & IN(CELLAR)'",
         "5 reachable states cannot reach HAS_ITEM(LAMP) & IN(CELLAR)",
         "goal-condition HAS_ITEM(LAMP) & IN(CELLAR)"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = scratch_folder() / "dead.txt";
        const Outcome run =
            run_check_on(lamp_story(), "--dead-states '" + file.string() + "'" + c.goal);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(lines_starting(run, "dead-states: "),
                  (std::vector<std::string>{std::string("dead-states: 1 of the ") + c.said +
                                                "; written to " + file.string(),
                                            "dead-states: entered by actions.txt:3 (CLIMB)"}))
            << c.goal;
        EXPECT_EQ(read_file(file), std::string("greenhold-dead-states 1\n") + c.second_line +
                                       "\nflags LIT\nitems LAMP\nstates 1\nCELLAR|1|SHELF_ROOM\n");
    }
    const Outcome bad =
        run_check_on(lamp_story(), "--dead-states '" + (scratch_folder() / "x.txt").string() +
                                       "' --goal-room ATTIC");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.errors, "greenhold-check: no room named 'ATTIC' in rooms.txt\n");
}

// The explicit search filling its budget exactly has explored everything;
// one state fewer and it has not.
TEST(DeadEndsTest, ABudgetOfExactlyTheStatesIsExhaustive) {
    const struct {
        const char* budget;
        const char* verdict;
    } cases[] = {
        {"7",
         "dead-ends: 1 of the 7 states reached cannot reach DAYLIGHT; the rules that lead "
         "into them:"},
        {"6",
         "dead-ends: not claimed: the exploration stopped at 6 states, not exhaustive "
         "(--budget raises the limit)"},
    };
    for (const auto& c : cases) {
        const Outcome run =
            run_check_on(lamp_story(), std::string("--dead-ends --all-drops --budget ") + c.budget);
        // The verdict, without the line after it on whether the interpreters warn.
        std::vector<std::string> verdicts = lines_starting(run, "dead-ends: ");
        std::erase_if(verdicts, [](const std::string& line) {
            return line.starts_with("dead-ends: CLIMB: ");
        });
        EXPECT_EQ(verdicts, std::vector<std::string>{c.verdict}) << c.budget;
    }
}

// A count-only run, over every state or layer by layer to a depth.
TEST(CountTest, CountsEveryStateOrThoseWithinADepth) {
    const Outcome all = run_check_on(lamp_story(), "--count");
    EXPECT_EQ(all.status, 0) << all.errors;
    EXPECT_EQ(lines_starting(all, "count: "),
              (std::vector<std::string>{"count: 7 states reachable (5-bit states)"}));
    const Outcome near = run_check_on(lamp_story(), "--count --max-depth 2");
    EXPECT_EQ(lines_starting(near, "count: "),
              (std::vector<std::string>{"count: layer 0: 1 state first reached after 0 commands",
                                        "count: layer 1: 1 state first reached after 1 command",
                                        "count: layer 2: 2 states first reached after 2 commands",
                                        "count: 4 states at most 2 commands away"}));
    const Outcome far = run_check_on(lamp_story(), "--count --max-depth 9");
    EXPECT_EQ(lines_starting(far,
                             "count: 7 states at most 9 commands away, which is every "
                             "reachable state")
                  .size(),
              1u);
    // A goal ends a play, so the count is of the states towards it: one in
    // the cellar with the lamp ends it before daylight.
    const Outcome towards =
        run_check_on(lamp_story(), "--count --goal 'HAS_ITEM(LAMP) & IN(CELLAR)'");
    EXPECT_EQ(towards.status, 0) << towards.errors;
    EXPECT_EQ(lines_starting(towards, "count: "),
              (std::vector<std::string>{"count: 5 states reachable (5-bit states)"}));
    EXPECT_EQ(run_check_on(lamp_story(), "--count --goal-room ATTIC").errors,
              "greenhold-check: no room named 'ATTIC' in rooms.txt\n");
}

// Pairs of flags, each pair set together by a command of its own, the first
// of each pair listed before every second one: the 2^pairs reachable
// states, every pair equal, take a BDD of some 2^pairs nodes in that
// order, while each rule's relation is small.
Tables paired_flags_story(int pairs) {
    Tables t;
    t.rooms = "START\nEND\n";
    t.room_ins = "START|*|1|A start.\nEND|*|1|The end.\n";
    std::string seconds;
    for (int p = 0; p < pairs; ++p) {
        const std::string n = std::to_string(p);
        t.flags += "A" + n + "|0\n";
        seconds += "B" + n + "|0\n";
        t.words += "SET" + n + "|SET" + n + "\n";
        t.actions += "SET" + n + "|*|1|Set.|ENABLE(A" + n + ") & ENABLE(B" + n + ")\n";
    }
    t.flags += seconds;
    return t;
}

// A count the memory budget stops says what it found, exactly, and no
// more: the full count a lower bound below the true one, the layered count
// its whole layers, which add up to its total.
TEST(CountTest, AMemoryBudgetStopsTheCountWithWhatIsKnown) {
    const auto number = [](const std::string& text) {
        std::string digits;
        std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                     [](char c) { return c >= '0' && c <= '9'; });
        return std::stoull(digits);
    };
    // Stopped midway, within one room's set: what it found, of the 2^17.
    const Outcome full = run_check_on(paired_flags_story(17), "--count --memory 24M");
    EXPECT_EQ(full.status, 1);
    const std::vector<std::string> bound = lines_starting(full, "count: at least ");
    ASSERT_EQ(bound.size(), 1u) << full.errors;
    const std::string found = bound[0].substr(16, bound[0].find(" states") - 16);
    EXPECT_GT(number(found), 1u);
    EXPECT_LT(number(found), 131072u);
    EXPECT_NE(full.errors.find("no exact count: the search ran out of its memory budget"),
              std::string::npos);

    const Outcome layered = run_check("--count --max-depth 80 --memory 24M");
    EXPECT_EQ(layered.status, 1);
    const std::vector<std::string> layers = lines_starting(layered, "count: layer ");
    const std::vector<std::string> total = lines_starting(layered, "count: ");
    ASSERT_FALSE(layers.empty());
    ASSERT_EQ(total.size(), layers.size() + 1) << layered.errors;
    std::uint64_t sum = 0;
    for (const std::string& line : layers) {
        const std::size_t colon = line.find(": ", 7);
        sum += number(line.substr(colon, line.find(" state", colon) - colon));
    }
    const std::string& last = total.back();
    const std::string rest = " states at most " + std::to_string(layers.size() - 1) +
                             " commands away; the search stopped at its memory budget of 24 MB "
                             "(--memory raises it)";
    ASSERT_TRUE(last.ends_with(rest)) << last;
    EXPECT_EQ(number(last.substr(0, last.size() - rest.size())), sum) << last;
}

// One counter raised without end and tested nowhere: it leaves the state,
// and the shortest solution is proved as before.
TEST(SolveTest, AnUntestedCounterDoesNotDefeatTheSolver) {
    Tables tables;
    tables.words += "PUSH|PUSH\n";
    tables.flags += "F0|0\n";
    tables.actions += "PUSH|*|1|Click.|INCREMENT(F0)\n";
    const Outcome run = run_check_on(tables, "--solve --dead-ends");
    EXPECT_EQ(run.status, 0) << run.errors;
    // The states of play past the garden, the counter left out: no number
    // of them is claimed without saying so.
    EXPECT_EQ(lines_starting(run, "verdicts: "),
              (std::vector<std::string>{
                  "verdicts: exact: which rules win, which descriptions are shown and which "
                  "rooms are entered, over every state play can reach, past the goal too (4 "
                  "once reduced exactly: the flag F0 is counted without bound but tested by no "
                  "rule or description, so it leaves the state)"}));
    ASSERT_GE(run.lines.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(run.lines.end() - 10, run.lines.end()),
              (std::vector<std::string>{
                  "search: goal room GARDEN (rooms.txt:2), 7 moves, every state",
                  "search: symbolic, over every state: 4 states reachable (3-bit states)",
                  "search: exact reduction: the flag F0 is counted without bound but tested by "
                  "no rule or description, so it leaves the state",
                  "solve: proved shortest: 3 commands:", "  TAKE KEY", "  OPEN DOOR", "  NORTH",
                  "solve: exhaustive: no state fewer commands away is in GARDEN; the commands "
                  "replay through the engine",
                  "dead-ends: none: GARDEN can still be reached from every one of the 4 states "
                  "reachable",
                  "greenhold-check: 0 errors, 1 warning"}));
    // As the goal, the counter stays in the goal's states (raised only, its
    // values from 1 up as one) but still leaves play's: the verdicts, found
    // on play's own model, are the same, and each line names its own
    // model's reduction.
    const Outcome goal = run_check_on(tables, "--solve --dead-ends --goal 'ENABLED(F0)'");
    EXPECT_EQ(lines_starting(goal, "verdicts: "), lines_starting(run, "verdicts: "));
    EXPECT_EQ(lines_starting(goal, "search: exact reduction: "),
              (std::vector<std::string>{"search: exact reduction: the flag F0 is only ever "
                                        "raised and tested as set, so its values from 1 up count "
                                        "as one"}));
    EXPECT_EQ(lines_starting(goal, "solve: proved shortest: "),
              (std::vector<std::string>{"solve: proved shortest: 1 command:"}));
}

// A hall, a garden with a key rule that never holds, and the goal, a shed:
// random play starts over at the shed and never quits.
Tables for_random_play() {
    Tables t;
    t.words += "EAST|EAST\n";
    t.rooms = "HALL\nGARDEN\nSHED\n";
    t.room_ins += "SHED|*|1|A shed.\n";
    t.actions +=
        "EAST|IN(GARDEN)|10|You go east.|GOTO(SHED)\n"
        "LOOK KEY|IN(SHED)|10|No key here.|\n"
        // The key never reaches the garden, so this rule never holds.
        "TAKE KEY|IN(GARDEN) & ITEM_HERE(KEY)|20|You take the key.|TAKE(KEY)\n"
        // Whenever the door is open the player is in a room whose own rule
        // ranks higher.
        "LOOK DOOR|ENABLED(DOOR_OPEN)|5|It is open.|\n"
        "LOOK DOOR|IN(HALL)|10|A door.|\n"
        "LOOK DOOR|IN(GARDEN)|10|A door.|\n";
    return t;
}

TEST(ExploreTest, GroupsTheRulesThatNeverWonByWhy) {
    const Outcome run = run_check_on(for_random_play(), "--explore 2000 --seed 7");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(lines_starting(run, "explore: 2000 random commands (seed 7) over 9 moves: ").size(),
              1u);
    EXPECT_EQ(lines_starting(run, "explore: 5 distinct states seen").size(), 1u);
    EXPECT_EQ(std::vector<std::string>(run.lines.begin() + 2, run.lines.end() - 1),
              (std::vector<std::string>{
                  "explore: 8 of 12 rules won at least once; these never won:",
                  "explore: never typed (no command that ends the game is played):",
                  "actions.txt:1: note: QUIT (priority 1000) never won",
                  "explore: they apply only once SHED is reached, where each play ends:",
                  "actions.txt:8: note: LOOK KEY (priority 10) never won",
                  "explore: typed, but their predicates never held together then:",
                  "actions.txt:9: note: TAKE KEY (priority 20) never won",
                  "explore: their predicates held, but a rule of higher rank won each time:",
                  "actions.txt:10: note: LOOK DOOR (priority 5) never won"}));
    EXPECT_EQ(run.lines, run_check_on(for_random_play(), "--explore 2000 --seed 7").lines);
    EXPECT_NE(run.errors.find("commands per second"), std::string::npos);
}

// WAVE holds once the shed has been seen: after the goal, where random play
// starts over, so its predicates never hold in play although they can.
TEST(ExploreTest, SaysThatARuleForAfterTheGoalWaitsForIt) {
    Tables tables = for_random_play();
    tables.words += "WAVE|WAVE\n";
    tables.flags += "SHED_SEEN|0\n";
    const std::string east = "GOTO(SHED)";
    tables.actions.replace(tables.actions.find(east), east.size(),
                           "GOTO(SHED) & ENABLE(SHED_SEEN)");
    tables.actions += "WAVE|ENABLED(SHED_SEEN)|10|You wave at the shed.|\n";  // line 13
    const Outcome run = run_check_on(tables, "--explore 2000 --seed 7");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> groups = {
        "explore: never typed (no command that ends the game is played):",
        "actions.txt:1: note: QUIT (priority 1000) never won",
        "explore: they apply only once SHED is reached, where each play ends:",
        "actions.txt:8: note: LOOK KEY (priority 10) never won",
        "actions.txt:13: note: WAVE (priority 10) never won",
        "explore: typed, but their predicates never held together then:",
        "actions.txt:9: note: TAKE KEY (priority 20) never won",
        "explore: their predicates held, but a rule of higher rank won each time:",
        "actions.txt:10: note: LOOK DOOR (priority 5) never won"};
    ASSERT_GE(run.lines.size(), groups.size() + 1);
    EXPECT_EQ(std::vector<std::string>(run.lines.end() - 1 - groups.size(), run.lines.end() - 1),
              groups);
}

// Play ends when the whole condition holds, not on entering a room, so no
// rule is said to wait for the goal.
TEST(ExploreTest, HoldsBackNoRuleForAGoalThatIsNotARoomAlone) {
    const Outcome run = run_check_on(for_random_play(),
                                     "--explore 2000 --seed 7 --goal 'HAS_ITEM(KEY) & IN(SHED)'");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(lines_starting(run, "explore: never typed").size(), 1u);
    EXPECT_TRUE(lines_starting(run, "explore: they apply only once").empty());
}

// A rule counts as covered when the solver's search made it win: here every
// rule but the one that never holds in a reachable state. (In the shed, which
// random play leaves at once, LOOK DOOR of priority 5 wins.)
TEST(ExploreTest, CountsTheSearchsWinsToo) {
    const Outcome run = run_check_on(for_random_play(), "--explore 2000 --seed 7 --solve");
    EXPECT_EQ(lines_starting(run,
                             "explore: 11 of 12 rules won at least once, in random play "
                             "or in the search; these never won:")
                  .size(),
              1u);
    EXPECT_EQ(lines_starting(run, "actions.txt:"),
              (std::vector<std::string>{
                  "actions.txt:9: warning: the rule never wins (exact, over every state play can "
                  "reach): its predicates never hold together",
                  "actions.txt:9: note: TAKE KEY (priority 20) never won"}));
}

// ---- exact verdicts over play

// Each case changes the working fixture so that a rule never wins, a
// description is never shown or a room is never entered in play: the
// findings of those kinds in the plain check (the tables alone) and with
// --solve (every state play can reach, exactly).
struct VerdictCase {
    const char* name;
    std::function<void(Tables&)> edit;
    std::vector<std::string> plain;
    std::vector<std::string> exact;
};

const std::string kExact = " (exact, over every state play can reach): ";
const std::string kDescribed =
    " as the room is described (on entering it for the first time, or looking around)";

const VerdictCase kVerdictCases[] = {
    // The key lies in the hall and is only ever carried from there.
    {"rule_whose_predicates_never_hold_together_in_play",
     [](Tables& t) { t.actions += "TAKE KEY|IN(GARDEN) & ITEM_HERE(KEY)|20|Taken.|TAKE(KEY)\n"; },
     {},
     {"actions.txt:7: warning: the rule never wins" + kExact +
      "its predicates never hold together"}},
    // The door is open only in the hall and the garden, whose own rules
    // rank higher.
    {"rule_outranked_wherever_it_holds",
     [](Tables& t) {
         t.actions +=
             "LOOK DOOR|ENABLED(DOOR_OPEN)|5|It is open.|\nLOOK DOOR|IN(HALL)|10|A door.|\n"
             "LOOK DOOR|IN(GARDEN)|10|A door.|\n";
     },
     {},
     {"actions.txt:7: warning: the rule never wins" + kExact +
      "whenever it holds, a rule of higher rank holds too: one of those on lines 8 and 9"}},
    {"rule_the_lint_finds_is_judged_exactly_instead",
     [](Tables& t) { t.actions += "LOOK KEY|*|-2|A key.|\n"; },
     {"actions.txt:7: warning: the rule never wins: its priority -2 is below -1"},
     {"actions.txt:7: warning: the rule never wins" + kExact + "its priority -2 is below -1"}},
    {"description_whose_predicate_never_holds_there",
     [](Tables& t) { t.room_ins += "GARDEN|ITEM_HERE(KEY)|2|A key on the grass.\n"; },
     {},
     {"room_ins.txt:3: warning: the description is never shown" + kExact +
      "ITEM_HERE(KEY) never holds" + kDescribed}},
    // With no rule that looks around, a room is described on its first
    // entry only, before the player has been back in the hall.
    {"description_that_would_need_a_second_entry",
     [](Tables& t) {
         t.actions.replace(t.actions.find("LOOK|*|1|*|LOOK_ROOM()"), 22, "LOOK|*|1|You look.|");
         t.actions.replace(t.actions.find("GOTO(HALL)"), 10, "GOTO(HALL) & ENABLE(BEEN_BACK)");
         t.flags += "BEEN_BACK|0\n";
         t.room_ins += "GARDEN|ENABLED(BEEN_BACK)|2|The garden again.\n";
     },
     {},
     {"room_ins.txt:3: warning: the description is never shown" + kExact +
      "ENABLED(BEEN_BACK) never holds" + kDescribed}},
    // Entering describes the garden before the flag is set, looking around
    // after: both descriptions are shown.
    {"descriptions_shown_midway_through_a_rule_and_after_it",
     [](Tables& t) {
         t.actions.replace(t.actions.find("GOTO(GARDEN)"), 12, "GOTO(GARDEN) & ENABLE(SEEN)");
         t.flags += "SEEN|0\n";
         t.room_ins += "GARDEN|ENABLED(SEEN)|2|The garden, seen.\n";
     },
     {},
     {}},
    {"room_whose_only_way_in_never_wins",
     [](Tables& t) {
         t.words += "DOWN|DOWN\n";
         t.rooms = "HALL\nCELLAR\nGARDEN\n";
         t.room_ins += "CELLAR|*|1|A cellar.\n";
         t.actions += "DOWN|IN(GARDEN) & ITEM_HERE(KEY)|10|Down.|GOTO(CELLAR)\n";
     },
     {},
     {"actions.txt:7: warning: the rule never wins" + kExact + "its predicates never hold together",
      "rooms.txt:2: warning: room 'CELLAR' is never entered" + kExact +
          "the one rule that leads to it never wins: actions.txt:7",
      "room_ins.txt:3: warning: the description is never shown" + kExact +
          "its room 'CELLAR' is never entered"}},
    {"room_no_goto_leads_to",
     [](Tables& t) {
         t.rooms = "HALL\nCELLAR\nGARDEN\n";
         t.room_ins += "CELLAR|*|1|A cellar.\n";
     },
     {"rooms.txt:2: warning: no GOTO leads to room 'CELLAR', so it is never entered"},
     {"rooms.txt:2: warning: room 'CELLAR' is never entered" + kExact + "no GOTO leads to it",
      "room_ins.txt:3: warning: the description is never shown" + kExact +
          "its room 'CELLAR' is never entered"}},
};

// The findings about the actions, rooms and descriptions tables, in order.
std::vector<std::string> verdict_findings(const Outcome& run) {
    std::vector<std::string> found;
    for (const std::string& line : run.lines) {
        if (line.rfind("actions.txt:", 0) == 0 || line.rfind("rooms.txt:", 0) == 0 ||
            line.rfind("room_ins.txt:", 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

class VerdictTest : public testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, ThePlainCheckTellsFromTheTablesAndSolveExactly) {
    Tables tables;
    GetParam().edit(tables);
    const Outcome plain = run_check_on(tables);
    EXPECT_EQ(verdict_findings(plain), GetParam().plain);
    EXPECT_TRUE(lines_starting(plain, "verdicts: ").empty());
    const Outcome solved = run_check_on(tables, "--solve");
    EXPECT_EQ(solved.status, 0) << solved.errors;
    EXPECT_EQ(verdict_findings(solved), GetParam().exact);
    EXPECT_EQ(lines_starting(solved, "verdicts: exact: ").size(), 1u);
    EXPECT_EQ(solution_commands(solved),
              (std::vector<std::string>{"TAKE KEY", "OPEN DOOR", "NORTH"}));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, VerdictTest, testing::ValuesIn(kVerdictCases),
                         [](const testing::TestParamInfo<VerdictCase>& info) {
                             return std::string(info.param.name);
                         });

// Where the exact verdicts are not found, the lint's stay, and the run
// says that they are the tables' alone.
TEST(VerdictTest, WithoutTheSymbolicSearchTheLintsFindingsStayAndSaySo) {
    Tables tables;
    tables.words += "PUSH|PUSH\nPULL|PULL\n";
    tables.flags += "COUNT|0\n";
    tables.actions +=
        "PUSH|*|1|Click.|INCREMENT(COUNT)\nPULL|*|1|Clack.|DECREMENT(COUNT)\n"
        "LOOK KEY|*|-2|A key.|\nLOOK DOOR|ENABLED(COUNT)|5|A door.|\n";
    const std::string approximate =
        ": the rules that never win, descriptions never shown and rooms never entered found "
        "above are certain, but there may be more";
    const Outcome unbounded = run_check_on(tables, "--solve");
    EXPECT_EQ(verdict_findings(unbounded),
              (std::vector<std::string>{
                  "actions.txt:9: warning: the rule never wins: its priority -2 is below -1"}));
    EXPECT_EQ(lines_starting(unbounded, "verdicts: "),
              (std::vector<std::string>{
                  "verdicts: from the tables alone, as the flag COUNT is counted up and down "
                  "past 4096 values and tested, which the symbolic search cannot encode" +
                  approximate}));
    const Outcome state_by_state = run_check_on(Tables{}, "--solve --explicit");
    EXPECT_EQ(lines_starting(state_by_state, "verdicts: "),
              (std::vector<std::string>{
                  "verdicts: from the tables alone, as the search runs state by state "
                  "(--explicit, --all-drops)" +
                  approximate}));
}

TEST(ExploreTest, BudgetBoundsTheStatesCounted) {
    const Outcome run = run_check("--explore 20000 --budget 50");
    EXPECT_EQ(lines_starting(run,
                             "explore: at least 50 distinct states seen (room, flag values, "
                             "item places); the budget stopped the count")
                  .size(),
              1u);
}

TEST(ExploreTest, LeavesTheStartStateForTheSearch) {
    const Outcome alone = run_check_on(Tables{}, "--solve");
    const Outcome after = run_check_on(Tables{}, "--explore 500 --solve");
    EXPECT_EQ(solution_commands(after), solution_commands(alone));
}

// The description of the last room, as room_ins.txt gives it.
std::string last_room_description() {
    const std::string rooms = read_file(std::string(GREENHOLD_DATA) + "/rooms.txt");
    const std::string body = rooms.substr(0, rooms.size() - 1);
    const std::string last = body.substr(body.rfind('\n') + 1);
    const std::string room_ins = read_file(std::string(GREENHOLD_DATA) + "/room_ins.txt");
    const std::size_t line = room_ins.find("\n" + last + "|*|") + 1;
    const std::string entry = room_ins.substr(line, room_ins.find('\n', line) - line);
    return entry.substr(entry.rfind('|') + 1);
}

// The play's standard output, its lines joined by spaces.
std::string played(const std::vector<std::string>& commands) {
    std::string input;
    for (const std::string& command : commands) {
        input += command + "\n";
    }
    const std::filesystem::path script = scratch_folder() / "solution.txt";
    write_file(script, input);
    const Outcome play =
        run_command(std::string("'") + GREENHOLD_PLAY + "' --quiet < '" + script.string() + "'");
    std::string shown;
    for (const std::string& line : play.lines) {
        shown += (shown.empty() ? "" : " ") + line;
    }
    return shown;
}

TEST(SolveTest, ShippedStorySolutionIsProvedShortestAndReachesTheEndInPlay) {
    const Outcome solve = run_check("--solve");
    EXPECT_EQ(lines_starting(solve, "solve: proved shortest: 43 commands:").size(), 1u)
        << solve.errors;
    const std::vector<std::string> commands = solution_commands(solve);
    ASSERT_EQ(commands.size(), 43u) << solve.errors;
    EXPECT_LE(commands.size(), walkthrough_commands().size());
    const std::string shown = played(commands);
    const std::string end = last_room_description();
    ASSERT_GE(shown.size(), end.size());
    EXPECT_EQ(shown.substr(shown.size() - end.size()), end);
}

// The guide's example story: no finding at all, even counting warnings as
// errors, no dead end, every rule covered, and its proved solution wins it
// in play.
TEST(ExampleTest, LighthousePassesEveryCheckAndItsSolutionWinsIt) {
    const std::string folder = std::string(GREENHOLD_EXAMPLES) + "/lighthouse";
    const Outcome run =
        run_check("--tables '" + folder + "' --strict --solve --dead-ends --explore 20000");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.lines.back(), "greenhold-check: 0 errors, 0 warnings");
    EXPECT_TRUE(lines_starting(run, folder).empty()) << lines_starting(run, folder)[0];
    EXPECT_EQ(lines_starting(run, "solve: proved shortest: 10 commands:").size(), 1u);
    EXPECT_EQ(lines_starting(run, "dead-ends: none: ").size(), 1u);
    EXPECT_EQ(lines_starting(run, "explore: 37 of 37 rules won at least once").size(), 1u);
    std::string input;
    for (const std::string& command : solution_commands(run)) {
        input += command + "\n";
    }
    const std::filesystem::path script = scratch_folder() / "solution.txt";
    write_file(script, input);
    const Outcome play = run_command(std::string("'") + GREENHOLD_PLAY + "' --tables '" + folder +
                                     "' --quiet < '" + script.string() + "'");
    EXPECT_EQ(play.status, 0);
    ASSERT_FALSE(play.lines.empty());
    EXPECT_EQ(play.lines.back(), "end.");
}

}  // namespace
}  // namespace check_test

namespace check_test {
namespace {

// Goals beyond a room: a condition in the table language, met alike by the
// symbolic search (the default) and the explicit one.
struct SearchMode {
    const char* arguments;
    const char* extent;  // how the search line says what it covers
};
constexpr SearchMode kSearchModes[] = {{"", "every state"},
                                       {" --explicit", "budget 1000000 states"}};

TEST(GoalTest, SolvesTowardsACondition) {
    for (const SearchMode& mode : kSearchModes) {
        const Outcome flag = run_check_on(
            Tables{}, std::string("--solve --goal 'ENABLED(DOOR_OPEN)'") + mode.arguments);
        EXPECT_EQ(flag.status, 0) << flag.errors;
        EXPECT_EQ(lines_starting(flag, "search: goal "),
                  (std::vector<std::string>{
                      std::string("search: goal ENABLED(DOOR_OPEN), 6 moves, ") + mode.extent}));
        EXPECT_EQ(lines_starting(flag, "solve: proved shortest: 2 commands:").size(), 1u)
            << mode.arguments;
        EXPECT_EQ(solution_commands(flag), (std::vector<std::string>{"TAKE KEY", "OPEN DOOR"}));
        const Outcome both = run_check_on(
            Tables{}, std::string("--solve --goal 'HAS_ITEM(KEY) & IN(GARDEN)'") + mode.arguments);
        EXPECT_EQ(both.status, 0) << both.errors;
        EXPECT_EQ(solution_commands(both),
                  (std::vector<std::string>{"TAKE KEY", "OPEN DOOR", "NORTH"}))
            << mode.arguments;
    }
}

// A rule that ends the game wins only when the state it ends in meets the
// goal: ringing in the hall ends the game short of the garden, ringing in
// the garden meets it.
TEST(GoalTest, AnEndingMeetsTheGoalOnlyInTheStateItEndsIn) {
    Tables tables;
    tables.words += "RING|RING\nBELL|BELL\n";
    tables.flags += "RUNG|0\n";
    tables.actions +=
        "RING BELL|IN(HALL)|10|The bell ends it here.|ENABLE(RUNG) & QUIT_GAME()\n"
        "RING BELL|IN(GARDEN)|10|The bell ends it well.|ENABLE(RUNG) & QUIT_GAME()\n";
    for (const SearchMode& mode : kSearchModes) {
        const Outcome run = run_check_on(
            tables, std::string("--solve --goal 'ENABLED(RUNG) & IN(GARDEN)'") + mode.arguments);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(lines_starting(run, "solve: proved shortest: 4 commands:").size(), 1u)
            << mode.arguments;
        EXPECT_EQ(solution_commands(run),
                  (std::vector<std::string>{"TAKE KEY", "OPEN DOOR", "NORTH", "RING BELL"}))
            << mode.arguments;
    }
}

// Each flag may be set, but opening the door lowers the lever and pulling
// the lever shuts the door: only a search proves that both never hold
// together, the symbolic one as the explicit one.
TEST(GoalTest, AConditionNeverMetTogetherIsProvedBySearching) {
    Tables tables;
    tables.words += "PULL|PULL\nLEVER|LEVER\n";
    tables.flags += "LEVER_UP|0\n";
    const std::string open = "ENABLE(DOOR_OPEN)\n";
    tables.actions.replace(tables.actions.find(open), open.size(),
                           "ENABLE(DOOR_OPEN) & DISABLE(LEVER_UP)\n");
    tables.actions += "PULL LEVER|*|10|Up.|ENABLE(LEVER_UP) & DISABLE(DOOR_OPEN)\n";
    const char* const verdicts[] = {
        "solve: no solution: none of the 7 states reachable meets the goal ENABLED(DOOR_OPEN) & "
        "ENABLED(LEVER_UP)",
        "solve: no solution; 7 states explored, exhaustive: every reachable state was explored"};
    for (std::size_t m = 0; m < std::size(kSearchModes); ++m) {
        const Outcome run = run_check_on(tables, std::string("--solve --goal 'ENABLED(DOOR_OPEN) & "
                                                             "ENABLED(LEVER_UP)'") +
                                                     kSearchModes[m].arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(lines_starting(run, "solve: "), std::vector<std::string>{verdicts[m]});
        EXPECT_EQ(
            lines_starting(run, "error: "),
            (std::vector<std::string>{"error: the goal ENABLED(DOOR_OPEN) & ENABLED(LEVER_UP) "
                                      "cannot be met from the start"}));
    }
}

// One command is one command.
TEST(GoalTest, ASolutionOfOneCommand) {
    const Outcome run = run_check_on(Tables{}, "--solve --goal 'HAS_ITEM(KEY)'");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(lines_starting(run, "solve: proved shortest: "),
              (std::vector<std::string>{"solve: proved shortest: 1 command:"}));
    EXPECT_EQ(solution_commands(run), (std::vector<std::string>{"TAKE KEY"}));
}

TEST(GoalTest, ConditionNeverMetIsAnErrorThatSaysWhy) {
    Tables tables;
    tables.flags += "BELL_FIXED|0\n";
    tables.actions += "LOOK DOOR|ENABLED(BELL_FIXED)|5|A bell.|\n";
    const Outcome run = run_check_on(tables, "--solve --goal 'ENABLED(BELL_FIXED) & IN(GARDEN)'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines_starting(run, "error: "),
              (std::vector<std::string>{
                  "error: the goal ENABLED(BELL_FIXED) & IN(GARDEN) can never be met, so the "
                  "story cannot be won: ENABLED(BELL_FIXED) never holds: flag 'BELL_FIXED' never "
                  "rises above 0"}));
    EXPECT_EQ(lines_starting(run, "solve: "),
              (std::vector<std::string>{"solve: no solution, proved without a search"}));
}

// A drop that leaves the item where the goal wants it is never pruned, so
// the shortest solution is found by the reduced search itself.
TEST(GoalTest, ADropThatMeetsTheGoalIsFollowed) {
    Tables tables;
    tables.words += "DROP|DROP\n";
    tables.actions += "DROP KEY|HAS_ITEM(KEY)|10|You drop the key.|DROP(KEY)\n";
    const Outcome run = run_check_on(tables, "--solve --goal 'ITEM_HERE(KEY) & IN(GARDEN)'");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(solution_commands(run),
              (std::vector<std::string>{"TAKE KEY", "OPEN DOOR", "NORTH", "DROP KEY"}));
    EXPECT_EQ(lines_starting(run, "solve: proved shortest: 4 commands:").size(), 1u);
}

TEST(GoalTest, DeadEndsTowardsACondition) {
    Tables tables;
    tables.words += "EAT|EAT\n";
    tables.actions += "EAT KEY|HAS_ITEM(KEY)|10|You swallow the key.|DESTROY(KEY)\n";
    const struct {
        const char* arguments;
        const char* finding;
    } cases[] = {
        {"",
         "actions.txt:7: warning: dead end: after EAT KEY (here in HALL) the goal "
         "ENABLED(DOOR_OPEN) can no longer be reached; it enters 1 of those states itself; "
         "shortest: TAKE KEY, EAT KEY (2 commands)"},
        {" --explicit",
         "actions.txt:7: warning: dead end: after EAT KEY (here in HALL) the goal "
         "ENABLED(DOOR_OPEN) can no longer be reached; shortest: TAKE KEY, EAT KEY (2 "
         "commands)"},
    };
    for (const auto& c : cases) {
        const Outcome run = run_check_on(
            tables, std::string("--dead-ends --goal 'ENABLED(DOOR_OPEN)'") + c.arguments);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(lines_starting(run, "actions.txt:"), std::vector<std::string>{c.finding});
    }
}

TEST(GoalTest, BadGoalsAreUsageErrorsWithSuggestions) {
    const std::pair<const char*, const char*> cases[] = {
        {"--solve --goal 'ENABLED(DOR_OPEN)'",
         "greenhold-check: the goal's ENABLED(DOR_OPEN) names 'DOR_OPEN', which is no flag of "
         "flags.txt; did you mean 'DOOR_OPEN'?\n"},
        {"--solve --goal 'NOT ENABLED(DOOR_OPEN)'",
         "greenhold-check: the goal's 'NOT' is no predicate of the table language; the language "
         "has no NOT: a rule that needs ENABLED(F) to fail is written below one with ENABLED(F) "
         "and a higher priority, which wins while F is set; ITEM_NOT_HERE(I) is the opposite of "
         "ITEM_HERE(I)\n"},
        {"--solve --goal-room crypt", "greenhold-check: no room named 'crypt' in rooms.txt\n"},
    };
    for (const auto& [arguments, expected] : cases) {
        const Outcome run = run_check_on(Tables{}, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_TRUE(run.lines.empty()) << arguments;
        EXPECT_EQ(run.errors, expected);
    }
    const Outcome both = run_check_on(Tables{}, "--solve --goal '*' --goal-room HALL");
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.errors.find("--goal and --goal-room name one goal each"), std::string::npos);
}

}  // namespace
}  // namespace check_test
