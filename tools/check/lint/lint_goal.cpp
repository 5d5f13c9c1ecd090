// Whether the goal can be reached at all: the over-approximation of play
// (reach.hpp) proves some stories unwinnable without a search, and the plain
// check says so.
#include "lint/lint.hpp"
#include "model/goal_condition.hpp"
#include "model/reach.hpp"
#include "model/table_text.hpp"
#include "moves.hpp"
#include "snapshot.hpp"

// Reports an error when an over-approximation of play proves that the last room cannot be reached.
// lint_goal() gives up quietly when there are no rooms or when the last room's name leads to
// another entry. Otherwise it collects the moves, runs the approximation between taking and
// restoring a snapshot, and leaves the wording to unreachable_goal_finding(). No finding means
// only that nothing was proved, not that the goal can be reached.
Finding unreachable_goal_finding(const LoadedTables& loaded, const std::vector<Move>& moves,
                                 const ReachableValues& reach, const GoalCondition& goal) {
    Game& game = *loaded.game;
    FindingNames names;
    // Both name lists are filled in table order, so a rule's or room's number is also its index
    // here.
    for (std::int32_t r = 0; r < game.actions->count; ++r) {
        names.rules.push_back(loaded.path(kActions) + ":" +
                              std::to_string(loaded.record_line(kActions, r)) + " (" +
                              rule_words_text(loaded, r) + ")");
    }
    for (std::int32_t r = 0; r < game.rooms->count; ++r) {
        names.rooms.push_back(loaded.path(kRooms) + ":" +
                              std::to_string(loaded.record_line(kRooms, r)));
    }
    const std::string reason = unreachable_goal_reason(game, moves, reach, goal, names);
    if (const std::optional<std::int32_t> room = goal.only_room()) {
        const std::string& name = game.rooms->entries[static_cast<std::size_t>(*room)].name;
        return {kRooms, loaded.record_line(kRooms, *room), Severity::error,
                "the goal room " + quoted_name(name) +
                    " can never be reached, so the story cannot be won: " + reason};
    }
    // A goal that is not a single room has no line to point at, so the finding belongs to no table
    // and prints without a path.
    return {kTableCount, 0, Severity::error,
            "the goal " + goal.text() + " can never be met, so the story cannot be won: " + reason};
}

void lint_goal(const LoadedTables& loaded, Findings& findings) {
    Game& game = *loaded.game;
    if (game.rooms->count == 0) {
        return;
    }
    const std::int32_t goal = game.rooms->count - 1;
    const std::string& name = game.rooms->entries[static_cast<std::size_t>(goal)].name;
    if (find_room(*game.rooms, name, Reporting{}) !=
        &game.rooms->entries[static_cast<std::size_t>(goal)]) {
        return;  // a room listed twice: lint_usage says so, and every lookup finds the first
    }
    const std::vector<Move> moves = collect_moves(game);
    // The const on `loaded` does not cover the game behind its pointer, so the start state is put
    // back before anything else uses it.
    const Snapshot start = take_snapshot(game);
    const GoalCondition condition = GoalCondition::room(game, goal);
    const ReachableValues reach = over_approximate(game, moves, condition);
    restore_snapshot(game, start);
    // A negative count marks a goal not reached even by the approximation, which allows at least
    // what real play allows.
    if (reach.goal_commands < 0) {
        findings.add(unreachable_goal_finding(loaded, moves, reach, condition));
    }
}
