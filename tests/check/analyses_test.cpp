// --explore, --solve and --dead-ends on small fixtures with known answers,
// and --solve on the shipped story, whose solution greenhold-play replays.
#include "check_runner.hpp"

namespace check_test {
namespace {

// Fixture variants, each a small change to the working fixture.
Tables with_dead_end() {
    Tables t;
    t.words += "EAT|EAT\n";
    t.actions += "EAT KEY|HAS_ITEM(KEY)|10|You swallow the key.|DESTROY(KEY)\n";  // line 7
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

TEST(SolveTest, FindsTheKnownShortestSolution) {
    const Outcome run = run_check_on(Tables{}, "--solve");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(lines_starting(run, "solve: shortest solution, 3 commands:").size(), 1u);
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

TEST(SolveTest, ProvesAnUnreachableGoalAnError) {
    Tables tables;
    tables.actions = tables.actions.substr(0, tables.actions.find("NORTH|"));
    const Outcome run = run_check_on(tables, "--solve");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines_starting(run,
                             "rooms.txt:2: error: the goal room GARDEN cannot be reached "
                             "from the start")
                  .size(),
              1u);
}

// A put-down that one command takes back is not followed at first; when
// nothing else reaches the goal it is followed after all, and the solution
// is then not claimed shortest. --all-drops follows every drop at once.
TEST(SolveTest, DropReductionFollowsPutDownsOnlyWhenStuck) {
    const std::vector<std::string> solution{"TAKE KEY", "OPEN DOOR", "DROP KEY", "NORTH"};
    const Outcome reduced = run_check_on(needing_a_put_down(), "--solve");
    EXPECT_EQ(lines_starting(reduced, "solve: a solution, 4 commands:").size(), 1u);
    EXPECT_EQ(solution_commands(reduced), solution);
    const Outcome all = run_check_on(needing_a_put_down(), "--solve --all-drops");
    EXPECT_EQ(lines_starting(all, "solve: shortest solution, 4 commands:").size(), 1u);
    EXPECT_EQ(solution_commands(all), solution);
}

TEST(DeadEndsTest, FindsThePlantedDeadEndAndNoneWithoutIt) {
    const Outcome planted = run_check_on(with_dead_end(), "--dead-ends");
    EXPECT_EQ(lines_starting(planted, "actions.txt:"),
              (std::vector<std::string>{
                  "actions.txt:7: warning: dead end: after EAT KEY (here in HALL) the goal GARDEN "
                  "can no longer be reached; shortest: TAKE KEY, EAT KEY (2 commands)"}));
    EXPECT_EQ(planted.status, 0);
    EXPECT_EQ(run_check_on(with_dead_end(), "--dead-ends --strict").status, 1);
    for (const Tables& tables : {Tables{}, needing_a_put_down()}) {
        const Outcome none = run_check_on(tables, "--dead-ends");
        EXPECT_TRUE(lines_starting(none, "actions.txt:").empty());
        EXPECT_EQ(lines_starting(none, "dead-ends: none:").size(), 1u);
    }
}

TEST(ExploreTest, CountsStatesAndRulesAndIsDeterministic) {
    Tables tables;
    // The key never reaches the garden, so this rule never wins.
    tables.actions += "TAKE KEY|IN(GARDEN) & ITEM_HERE(KEY)|20|You take the key.|TAKE(KEY)\n";
    const Outcome run = run_check_on(tables, "--explore 2000 --seed 7");
    EXPECT_EQ(lines_starting(run, "explore: 4 distinct states seen").size(), 1u);
    EXPECT_EQ(lines_starting(run, "explore: 6 of 7 rules won at least once").size(), 1u);
    EXPECT_EQ(lines_starting(run, "actions.txt:"),
              (std::vector<std::string>{"actions.txt:7: note: TAKE KEY (priority 20) never won"}));
    EXPECT_EQ(run.lines, run_check_on(tables, "--explore 2000 --seed 7").lines);
    EXPECT_NE(run.errors.find("commands per second"), std::string::npos);
}

TEST(ExploreTest, LeavesTheStartStateForTheSearch) {
    const Outcome alone = run_check_on(Tables{}, "--solve");
    const Outcome after = run_check_on(Tables{}, "--explore 500 --solve");
    EXPECT_EQ(solution_commands(after), solution_commands(alone));
}

// The second WALKTHROUGH reply of the shipped story, split at ", ".
std::vector<std::string> walkthrough() {
    const std::string actions = read_file(std::string(GREENHOLD_DATA) + "/actions.txt");
    const std::string marker = "WALKTHROUGH|ENABLED(ASKED_FOR_WALKTHROUGH)|2|";
    const std::size_t start = actions.find(marker) + marker.size();
    const std::string message = actions.substr(start, actions.find('|', start) - start);
    std::vector<std::string> commands;
    for (std::size_t from = 0; from <= message.size();) {
        const std::size_t comma = std::min(message.find(", ", from), message.size());
        commands.push_back(message.substr(from, comma - from));
        from = comma + 2;
    }
    return commands;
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

TEST(SolveTest, ShippedStorySolutionReachesTheEndInPlay) {
    const Outcome solve = run_check("--solve");
    const std::vector<std::string> commands = solution_commands(solve);
    ASSERT_FALSE(commands.empty()) << solve.errors;
    EXPECT_LE(commands.size(), walkthrough().size());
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
    const std::string end = last_room_description();
    ASSERT_GE(shown.size(), end.size());
    EXPECT_EQ(shown.substr(shown.size() - end.size()), end);
}

}  // namespace
}  // namespace check_test
