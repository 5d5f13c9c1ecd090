// --explore, --solve and --dead-ends on small fixtures with known answers,
// and --solve on the shipped story, whose solution greenhold-play replays.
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
        EXPECT_EQ(lines_starting(run, "rooms.txt:2: error: "),
                  (std::vector<std::string>{
                      "rooms.txt:2: error: the goal room GARDEN can never be reached: no rule "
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
                  "rooms.txt:2: error: the goal room GARDEN can never be reached: none of the 2 "
                  "rules that lead there ever applies: actions.txt:5 (NORTH): it needs "
                  "IN(GARDEN), but room GARDEN is never entered; actions.txt:7 (NORTH): it "
                  "needs ENABLED(BRIDGE_BUILT), but flag BRIDGE_BUILT never rises above 0"}));
    EXPECT_EQ(lines_starting(run, "solve: "),
              (std::vector<std::string>{"solve: no solution, proved without a search"}));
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
              (std::vector<std::string>{"solve: no solution; 5 states explored, exhaustive: "
                                        "every reachable state was explored"}));
    EXPECT_EQ(lines_starting(run, "rooms.txt:2: error: "),
              (std::vector<std::string>{
                  "rooms.txt:2: error: the goal room GARDEN cannot be reached from the start"}));
}

// A put-down that one command takes back is not followed at first; when
// nothing else reaches the goal it is followed after all. The lower bound
// still proves that solution shortest. --all-drops follows every drop.
TEST(SolveTest, DropReductionFollowsPutDownsOnlyWhenStuck) {
    const std::vector<std::string> solution{"TAKE KEY", "OPEN DOOR", "DROP KEY", "NORTH"};
    const Outcome reduced = run_check_on(needing_a_put_down(), "--solve");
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

// Where the reduction misses the shortest solution, the bound stays at the
// true shortest length, below the length found, and "shortest" is not
// claimed; --all-drops finds the shortest and proves it.
TEST(SolveTest, BoundStaysBelowTheFoundLengthWhereTheReductionMissesTheShortest) {
    const Outcome reduced = run_check_on(detour_or_put_down(), "--solve");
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
    EXPECT_EQ(lines_starting(planted, "actions.txt:"),
              (std::vector<std::string>{
                  "actions.txt:7: warning: dead end: after EAT KEY (here in HALL) the goal GARDEN "
                  "can no longer be reached; shortest: TAKE KEY, EAT KEY (2 commands)"}));
    EXPECT_EQ(lines_starting(planted, "dead-ends: EAT KEY: "),
              (std::vector<std::string>{
                  "dead-ends: EAT KEY: greenhold-play and the page warn at once after it: their "
                  "search from there finds every state left, and none is in GARDEN"}));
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

// The shipped story's dead end, and how much of it the reduction stores.
TEST(DeadEndsTest, ShippedStoryHasOneRuleIntoDeadEnds) {
    const Outcome run = run_check("--dead-ends");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(lines_starting(run, "dead-ends: "),
              (std::vector<std::string>{
                  "dead-ends: 120 of the 262,784 states reached cannot reach END_OF_GAME; the "
                  "rules that lead into them:",
                  "dead-ends: DROP BARREL: greenhold-play and the page warn at once after it: "
                  "their search from there finds every state left, and none is in END_OF_GAME"}));
    EXPECT_EQ(lines_starting(run, "data/actions.txt:"),
              (std::vector<std::string>{
                  "data/actions.txt:57: warning: dead end: after DROP BARREL (here in HUT) the "
                  "goal END_OF_GAME can no longer be reached; shortest: WEST, TAKE BARREL, "
                  "EAST, DROP BARREL (4 commands)"}));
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
                  "explore: they apply only in SHED, where each play ends:",
                  "actions.txt:8: note: LOOK KEY (priority 10) never won",
                  "explore: typed, but their predicates never held together then:",
                  "actions.txt:9: note: TAKE KEY (priority 20) never won",
                  "explore: their predicates held, but a rule of higher rank won each time:",
                  "actions.txt:10: note: LOOK DOOR (priority 5) never won"}));
    EXPECT_EQ(run.lines, run_check_on(for_random_play(), "--explore 2000 --seed 7").lines);
    EXPECT_NE(run.errors.find("commands per second"), std::string::npos);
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
              (std::vector<std::string>{"actions.txt:9: note: TAKE KEY (priority 20) never won"}));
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
