// The goal as the analyses print it.
#include "report/analysis_goal.hpp"

Finding AnalysisGoal::unreachable() const {
    return is_room() ? Finding{kRooms, line, Severity::error,
                               "the goal room " + shown() + " cannot be reached from the start"}
                     : Finding{kTableCount, 0, Severity::error,
                               "the goal " + shown() + " cannot be met from the start"};
}

AnalysisGoal analysis_goal(const LoadedTables& loaded, GoalCondition condition) {
    if (const std::optional<std::int32_t> room = condition.only_room()) {
        const std::string name = loaded.game->rooms->entries[static_cast<std::size_t>(*room)].name;
        return {std::move(condition), name, loaded.record_line(kRooms, *room)};
    }
    // Taken before the move below, which may leave `condition` without its text.
    const std::string text = condition.text();
    return {std::move(condition), text, 0};
}
