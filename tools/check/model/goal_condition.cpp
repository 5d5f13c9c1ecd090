// Reading, checking and testing a goal condition.
#include "model/goal_condition.hpp"

#include "lint/suggest.hpp"
#include "model/resolved_rules.hpp"
#include "model/state_codec.hpp"
#include "model/table_text.hpp"
#include "options.hpp"
#include "report/finding.hpp"
#include "util.hpp"

namespace {

// Records a parse diagnostic's keyword instead of printing it.
class KeywordReporter final : public Reporter {
  public:
    void report(const Diagnostic& d) override { keyword = d.subject; }
    std::string keyword;
};

// Judges one check by itself against the values play can produce. False rules the check out; true
// only means that nothing here rules it out.
bool may_hold(const GoalCondition::Check& check, const ReachableValues& values) {
    const auto index = static_cast<std::size_t>(check.index);
    switch (check.type) {
        case PREDICATE_IN:
            return values.rooms[index];
        case PREDICATE_ENABLED:
            return values.flags[index].may_be_positive();
        case PREDICATE_HAS_ITEM:
            return values.items[index][kPlaceCarried];
        case PREDICATE_ITEM_HERE:
            // The places from the first room's onward are searched, so one reachable room place is
            // enough, and an item that can only be carried does not count.
            for (std::size_t place = place_in_room(0); place < values.items[index].size();
                 ++place) {
                if (values.items[index][place]) {
                    return true;
                }
            }
            return false;
        case PREDICATE_INVALID:
            return false;
        default:
            break;
    }
    // Types without a case, such as PREDICATE_ITEM_NOT_HERE, are not ruled out.
    return true;
}

// Meant only for a check that may_hold refused. The final return therefore speaks for
// PREDICATE_ITEM_HERE, the one refused type without a case above. If may_hold learns to refuse
// another type, it needs its own wording here.
std::string never_holds_because(const GoalCondition::Check& check, const Game& game) {
    const auto index = static_cast<std::size_t>(check.index);
    switch (check.type) {
        case PREDICATE_IN:
            return "room " + quoted_name(game.rooms->entries[index].name) + " is never entered";
        case PREDICATE_ENABLED:
            return "flag " + quoted_name(game.flags->entries[index].name) + " never rises above 0";
        case PREDICATE_HAS_ITEM:
            return "item " + quoted_name(game.items->entries[index].name) + " is never carried";
        case PREDICATE_INVALID:
            return "no state meets it";
        default:
            break;
    }
    return "item " + quoted_name(game.items->entries[index].name) + " never lies in any room";
}

}  // namespace

// `room` must be a valid record index, as it is not checked. The text is made before the predicate
// is moved into the check.
GoalCondition GoalCondition::room(const Game& game, std::int32_t room) {
    GoalCondition goal;
    Predicate in;
    in.type = PREDICATE_IN;
    in.argument = game.rooms->entries[static_cast<std::size_t>(room)].name;
    goal.text_ = predicate_text(in);
    goal.checks_.push_back({PREDICATE_IN, room, std::move(in)});
    return goal;
}

// Holds one check that both forms of reached and may_hold refuse. An empty list would do the
// opposite, since a goal without checks is met by every state.
GoalCondition GoalCondition::never() {
    GoalCondition goal;
    Predicate none;
    none.type = PREDICATE_INVALID;
    goal.text_ = "no state";
    goal.checks_.push_back({PREDICATE_INVALID, kNoRecord, std::move(none)});
    return goal;
}

// Turns each piece of the text into one check, and all of them must hold. The first unknown
// predicate or name stops the parse with `error` set and no goal returned.
std::optional<GoalCondition> GoalCondition::parse(const Game& game, std::string_view text,
                                                  std::string& error) {
    GoalCondition goal;
    // The cursor is a pointer to writable characters, so the cutting works on a private copy and
    // the caller's text stays untouched.
    std::string scratch(text);
    char* cursor = scratch.data();
    while (const Piece piece = cut_piece(cursor, " &")) {
        // A fresh reporter for each piece makes sure that the keyword quoted in the error comes
        // from the piece that failed.
        KeywordReporter reporter;
        Reporting reporting;
        reporting.reporter = &reporter;
        Predicate predicate = create_predicate(piece.view(), reporting);
        if (predicate.type == PREDICATE_INVALID) {
            error = "the goal's " + quoted_name(reporter.keyword) +
                    " is no predicate of the table language" +
                    did_you_mean_predicate(reporter.keyword);
            return std::nullopt;
        }
        const std::size_t table = named_table(predicate.type);
        // Stays -1 for a predicate that names no record. Where a table is named, a negative result
        // from record_index means the name was not found.
        std::int32_t index = -1;
        if (table != kTableCount) {
            index = record_index(game, table, predicate.argument);
            if (index < 0) {
                error = "the goal's " + predicate_text(predicate) + " names " +
                        quoted_name(predicate.argument) + ", which is no " + record_kind(table) +
                        " of " + std::string(table_file_name(table)) +
                        did_you_mean(game, table, predicate.argument);
                return std::nullopt;
            }
        }
        // Rebuilds the goal's text from the parsed predicates with " & " between them, whatever
        // spacing was typed. It has to come before the next line, which moves the predicate away.
        goal.text_ += (goal.text_.empty() ? "" : " & ") + predicate_text(predicate);
        goal.checks_.push_back({predicate.type, index, std::move(predicate)});
    }
    // Refused because reached would find every state to meet a goal without checks.
    if (goal.checks_.empty()) {
        error = "the goal holds no predicate";
        return std::nullopt;
    }
    return goal;
}

// Tests a packed state without setting up a game, and stops at the first check that fails. The
// room is decoded once because the item checks compare against it too.
bool GoalCondition::reached(const StateCodec& codec, const std::uint64_t* key) const {
    const std::int32_t room = codec.room(key);
    for (const Check& check : checks_) {
        const auto index = static_cast<std::size_t>(check.index);
        bool holds = true;
        switch (check.type) {
            case PREDICATE_IN:
                holds = room == check.index;
                break;
            case PREDICATE_ENABLED:
                holds = codec.flag_value(key, index) > 0;
                break;
            case PREDICATE_HAS_ITEM:
                holds = codec.item_place(key, index) == kPlaceCarried;
                break;
            case PREDICATE_ITEM_HERE:
            case PREDICATE_ITEM_NOT_HERE: {
                const std::int32_t place = codec.item_place(key, index);
                const bool here = place == place_in_room(room);
                // An item at kPlaceLying meets both the here and the not-here check. Otherwise the
                // two are opposites: with the item in the current room `here` is true, so
                // PREDICATE_ITEM_HERE holds and PREDICATE_ITEM_NOT_HERE fails.
                holds = place == kPlaceLying || here == (check.type == PREDICATE_ITEM_HERE);
                break;
            }
            case PREDICATE_INVALID:
                holds = false;
                break;
            default:
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Leaves the decision to the engine's own predicate_fulfilled, using the predicate as written. An
// invalid predicate is turned down first, so it is not passed on.
bool GoalCondition::reached(Game& game) const {
    for (const Check& check : checks_) {
        if (check.type == PREDICATE_INVALID || !predicate_fulfilled(game, check.written)) {
            return false;
        }
    }
    return true;
}

// False is final, but true is no proof that the goal can be met. Two PREDICATE_IN checks for
// different reachable rooms both pass here, although no single state is in both.
bool GoalCondition::may_be_met(const ReachableValues& values) const {
    for (const Check& check : checks_) {
        if (!may_hold(check, values)) {
            return false;
        }
    }
    return true;
}

// Lists every check that is ruled out, not just the first, separated by "; ". The result is empty
// exactly when may_be_met is true.
std::string GoalCondition::never_met_because(const Game& game,
                                             const ReachableValues& values) const {
    std::string reason;
    for (const Check& check : checks_) {
        if (!may_hold(check, values)) {
            reason += (reason.empty() ? "" : "; ") + predicate_text(check.written) +
                      " never holds: " + never_holds_because(check, game);
        }
    }
    return reason;
}

// Counts checks, not distinct rooms, so a goal that names the same room twice gives nothing.
std::optional<std::int32_t> GoalCondition::only_room() const {
    if (checks_.size() == 1 && checks_[0].type == PREDICATE_IN) {
        return checks_[0].index;
    }
    return std::nullopt;
}

// A written goal takes precedence over a goal room, and with neither the last room in the table is
// the goal: of 5 rooms, the one with index 4. An empty room table gives no default.
std::optional<GoalCondition> chosen_goal(const Game& game, const Options& options,
                                         std::string& error) {
    if (!options.goal.empty()) {
        return GoalCondition::parse(game, options.goal, error);
    }
    if (options.goal_room.empty()) {
        return game.rooms->count > 0
                   ? std::optional(GoalCondition::room(game, game.rooms->count - 1))
                   : std::nullopt;
    }
    const std::int32_t room = record_index(game, kRooms, options.goal_room);
    if (room < 0) {
        error = "no room named " + quoted_name(options.goal_room) + " in rooms.txt" +
                did_you_mean(game, kRooms, options.goal_room);
        return std::nullopt;
    }
    return GoalCondition::room(game, room);
}
