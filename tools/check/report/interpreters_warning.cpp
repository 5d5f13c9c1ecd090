// Whether the interpreters warn of a dead end the checker lists.
#include "report/interpreters_warning.hpp"

#include "report/finding.hpp"

// Tells whether the interpreters warn after a move into a dead end, by running the same kind of
// winnable search on the state entered. The analysis is built just for a goal that is the last
// room alone; otherwise analysis_ stays null and applies() is false. Check applies() before
// judge() or the line() overload that takes a snapshot, as both use the analysis.
InterpretersWarning::InterpretersWarning(const LoadedTables& loaded, const AnalysisGoal& goal)
    : goal_(goal.shown()) {
    const std::int32_t last_room = loaded.game->rooms->count - 1;
    if (goal.condition.only_room() == last_room) {
        analysis_ = std::make_unique<WinnableAnalysis>(table_texts(loaded),
                                                       WinnableOptions{last_room, kWinnableBudget});
    }
}

Winnable InterpretersWarning::judge(const Snapshot& entered) {
    return analysis_->judge(entered);
}

std::string InterpretersWarning::line(const std::string& words, const Snapshot& entered,
                                      const std::string& winnable_note) {
    return line(words, judge(entered), winnable_note);
}

// Needs no analysis, so a verdict already obtained from judge() can be worded without a second
// search.
std::string InterpretersWarning::line(const std::string& words, Winnable verdict,
                                      const std::string& winnable_note) const {
    const std::string head = "dead-ends: " + words + ": greenhold-play and the page ";
    switch (verdict) {
        case Winnable::lost:
            return head +
                   "warn at once after it: their search from there finds every state left, "
                   "and none is in " +
                   goal_;
        // The search stopped at its budget, so neither outcome is proved and the line gives the
        // budget as the reason.
        case Winnable::unknown:
            return head + "do not warn of it: more than " + with_commas(kWinnableBudget) +
                   " states lie beyond it, more than their search visits in a turn";
        case Winnable::winnable:
            break;
    }
    return head + "do not warn of it: their search from there reaches " + goal_ + winnable_note;
}
