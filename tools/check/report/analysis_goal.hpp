// The goal of --solve, --dead-ends and --explore as the analyses print it:
// the condition, and the room's name and line when the goal is a room.
#pragma once

#include <string>

#include "model/goal_condition.hpp"
#include "model/loaded_tables.hpp"
#include "report/finding.hpp"

struct AnalysisGoal {
    GoalCondition condition;
    std::string name;  // the room's name, or the condition as written
    int line = 0;      // the room's line in rooms.txt; 0 for another condition

    bool is_room() const { return condition.only_room().has_value(); }
    // "'GARDEN'", or "ENABLED(BELL_FIXED) & IN(GATE)".
    std::string shown() const { return is_room() ? quoted_name(name) : name; }
    // The finding that the goal cannot be reached from the start.
    Finding unreachable() const;
};

AnalysisGoal analysis_goal(const LoadedTables& loaded, GoalCondition condition);
