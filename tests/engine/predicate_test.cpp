// Predicates: how a text is cut into a keyword and an argument, and what
// each predicate kind tests, with the diagnostics of every miss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_game.hpp"
#include "game.hpp"
#include "predicate.hpp"
#include "worlds.hpp"

namespace {

using Lines = std::vector<std::string>;

// The rows fix the cutting rules: opening parentheses in front are skipped, the keyword runs to
// the next one, and the argument runs to the first closing parenthesis after any that lead it. So
// "IN()))HUT)" gives HUT, "IN(A(B)" gives "A(B", and "IN)(HUT)" fails because its keyword is
// "IN)".
TEST(CreatePredicate, CutsKeywordAndArgument) {
    struct Case {
        std::string text;
        PredicateType type;
        std::string argument;
        Lines reports;
    };
    // A missing closing parenthesis or an absent argument is no error: the kind is still found and
    // the argument is what was there, or empty. The "*" kind drops its argument, and an invalid
    // keyword leaves the argument empty too.
    const std::vector<Case> cases = {
        {"*", PREDICATE_ANY, "", {}},
        {"*(IGNORED)", PREDICATE_ANY, "", {}},
        {"((*", PREDICATE_ANY, "", {}},
        {"IN(HUT)", PREDICATE_IN, "HUT", {}},
        {"ITEM_HERE(APPLE)", PREDICATE_ITEM_HERE, "APPLE", {}},
        {"ITEM_NOT_HERE(APPLE)", PREDICATE_ITEM_NOT_HERE, "APPLE", {}},
        {"HAS_ITEM(APPLE)", PREDICATE_HAS_ITEM, "APPLE", {}},
        {"ENABLED(FLAG)", PREDICATE_ENABLED, "FLAG", {}},
        {"IN(HUT", PREDICATE_IN, "HUT", {}},
        {"((IN(HUT)", PREDICATE_IN, "HUT", {}},
        {"IN()))HUT)", PREDICATE_IN, "HUT", {}},
        {"IN(HUT)trailing)text", PREDICATE_IN, "HUT", {}},
        {"IN(A(B)", PREDICATE_IN, "A(B", {}},
        {"IN", PREDICATE_IN, "", {}},
        {"IN(", PREDICATE_IN, "", {}},
        {"IN()", PREDICATE_IN, "", {}},
        {"in(HUT)", PREDICATE_INVALID, "", {"Invalid predicate in"}},
        {"FOO(BAR)", PREDICATE_INVALID, "", {"Invalid predicate FOO"}},
        {"*IN(HUT)", PREDICATE_INVALID, "", {"Invalid predicate *IN"}},
        {"IN)(HUT)", PREDICATE_INVALID, "", {"Invalid predicate IN)"}},
        {"%s%n(X)", PREDICATE_INVALID, "", {"Invalid predicate %s%n"}},
        // No keyword at all: invalid, reported with the text.
        {"(", PREDICATE_INVALID, "", {"Invalid predicate ("}},
        {"(((", PREDICATE_INVALID, "", {"Invalid predicate ((("}},
    };
    // Parsing gets only the game's reporting, so no argument can be checked against rooms, items
    // or flags here.
    const auto game = make_game(Fixture{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CapturedReports reports;
        const Predicate predicate = create_predicate(c.text, game->reporting);
        EXPECT_EQ(predicate.type, c.type);
        EXPECT_EQ(predicate.argument, c.argument);
        EXPECT_EQ(reports.take(), c.reports);
    }
}

// The rows read the fixed world as follows: the player stands in HUT with APPLE, BELL lies
// elsewhere, DIARY is carried, CANDLE is neither here nor carried, and GHOST names no record.
TEST(PredicateFulfilled, EachKindTestsTheStateItNames) {
    struct Case {
        std::string text;
        bool holds;
        Lines reports;  // while evaluating
    };
    // An unknown item makes ITEM_HERE and ITEM_NOT_HERE both false without a line, while an
    // unknown flag is false and reported. An empty flag name is false and silent.
    const std::vector<Case> cases = {
        {"*", true, {}},
        {"*(ANYTHING)", true, {}},
        {"IN(HUT)", true, {}},
        {"IN(YARD)", false, {}},
        {"IN(hut)", false, {}},
        {"IN(NOWHERE)", false, {}},  // compared as text, no room lookup
        {"IN()", false, {}},
        {"ITEM_HERE(APPLE)", true, {}},
        {"ITEM_HERE(BELL)", false, {}},
        {"ITEM_HERE(CANDLE)", false, {}},
        {"ITEM_HERE(DIARY)", false, {}},
        {"ITEM_HERE(GHOST)", false, {}},
        {"ITEM_HERE()", false, {}},
        {"ITEM_NOT_HERE(APPLE)", false, {}},
        {"ITEM_NOT_HERE(BELL)", true, {}},
        {"ITEM_NOT_HERE(CANDLE)", true, {}},
        {"ITEM_NOT_HERE(DIARY)", true, {}},
        {"ITEM_NOT_HERE(GHOST)", false, {}},
        {"ITEM_NOT_HERE()", false, {}},
        {"HAS_ITEM(DIARY)", true, {}},
        {"HAS_ITEM(APPLE)", false, {}},
        {"HAS_ITEM(CANDLE)", false, {}},
        {"HAS_ITEM(GHOST)", false, {}},
        {"HAS_ITEM()", false, {}},
        {"ENABLED(TWO)", true, {}},
        {"ENABLED(ONE)", true, {}},
        {"ENABLED(ZERO)", false, {}},
        {"ENABLED(MINUS)", false, {}},
        {"ENABLED(GHOST)", false, {"Couldn't find flag GHOST"}},
        {"ENABLED(one)", false, {"Couldn't find flag one"}},
        {"ENABLED()", false, {}},
        {"FOO(APPLE)", false, {"Invalid predicate type"}},
        {"(", false, {"Invalid predicate type"}},
    };
    const auto game = predicate_world();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CapturedReports reports;
        const Predicate predicate = create_predicate(c.text, game->reporting);
        // Drops what parsing reported, such as "Invalid predicate FOO", so that the checks below
        // see the lines of evaluation alone.
        reports.take();
        EXPECT_EQ(predicate_fulfilled(*game, predicate), c.holds);
        EXPECT_EQ(reports.take(), c.reports);
        // Evaluating again gives the same answer and the same lines.
        EXPECT_EQ(predicate_fulfilled(*game, predicate), c.holds);
        EXPECT_EQ(reports.take(), c.reports);
    }
}

// Holds for existing items only: for a name without a record both kinds are false, as the GHOST
// rows above show.
TEST(PredicateFulfilled, ItemNotHereIsTheOppositeOfItemHereForAnExistingItem) {
    const auto game = predicate_world();
    Room& yard = game->rooms->entries[1];
    // Both predicates are built once and reused after every move, so their answers must come from
    // the game's present state.
    const Predicate here = create_predicate("ITEM_HERE(BELL)", game->reporting);
    const Predicate not_here = create_predicate("ITEM_NOT_HERE(BELL)", game->reporting);
    auto expect_opposite = [&](bool bell_here) {
        EXPECT_EQ(predicate_fulfilled(*game, here), bell_here);
        EXPECT_EQ(predicate_fulfilled(*game, not_here), !bell_here);
    };
    expect_opposite(false);  // in another room
    change_current_room(*game, yard);
    expect_opposite(true);
    take_item(*game, "BELL");
    expect_opposite(false);  // carried
    // The player is in YARD by now, so dropping puts the bell back within reach of ITEM_HERE.
    drop_item(*game, "BELL");
    expect_opposite(true);
    // A destroyed item still counts as existing: ITEM_NOT_HERE turns true instead of failing as it
    // does for GHOST.
    destroy_item(*game, "BELL");
    expect_opposite(false);  // nowhere
}

}  // namespace
