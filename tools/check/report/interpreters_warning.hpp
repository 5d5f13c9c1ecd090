// What the dead-end reports say of each dead end: whether greenhold-play and
// the page warn the player right after the move into it, as their own
// look-ahead judges the state it enters.
#pragma once

#include <memory>
#include <string>

#include "model/loaded_tables.hpp"
#include "report/analysis_goal.hpp"
#include "snapshot.hpp"
#include "winnable.hpp"

class InterpretersWarning {
  public:
    // The interpreters judge the story's own goal, its last room, alone: for
    // any other goal nothing is said.
    InterpretersWarning(const LoadedTables& loaded, const AnalysisGoal& goal);

    bool applies() const { return analysis_ != nullptr; }
    // "dead-ends: WORDS: greenhold-play and the page ..." for the state the
    // shortest commands into a dead end lead to; `winnable_note` follows the
    // verdict that they do not warn because the goal can be reached.
    std::string line(const std::string& words, const Snapshot& entered,
                     const std::string& winnable_note = "");
    std::string line(const std::string& words, Winnable verdict,
                     const std::string& winnable_note = "") const;
    Winnable judge(const Snapshot& entered);

  private:
    std::string goal_;
    std::unique_ptr<WinnableAnalysis> analysis_;
};
