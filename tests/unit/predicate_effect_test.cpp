// The predicate and effect language: how a text is cut into a
// keyword and an argument, what each predicate kind tests, and what each
// effect kind changes, with the diagnostics of every miss.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "effect.hpp"
#include "game.hpp"
#include "predicate.hpp"
#include "test_game.hpp"

namespace {

// Tests the language of conditions and effects in two steps: how a text becomes a type and an
// argument, and what the result then reads or changes in a game. Tests driven by a table of cases
// open a capture for each case, so that diagnostics can be compared line by line. Creating and
// applying each report lines of their own, so tests of the second step empty the capture in
// between. Predicates are tried against a small world with four items and four flags, and cases
// that apply effects get a new game each.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

using Lines = std::vector<std::string>;

// The cases fix the cutting rule: leading "(" are skipped, the keyword runs to the next "(", then
// leading ")" are skipped and the argument runs to the next ")". So "IN()))HUT)" gives IN and HUT,
// "IN(A(B)" keeps "A(B", and "IN)(HUT)" fails because its keyword is "IN)". An invalid predicate,
// like *, ends up with an empty argument. The text with percent signs must come back in the report
// unchanged.
TEST(CreatePredicate, CutsKeywordAndArgument) {
    struct Case {
        std::string text;
        PredicateType type;
        std::string argument;
        Lines reports;
    };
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
    // The game is needed only for its reporting. It is made before any capture is alive, so its
    // loading lines go to standard output and cannot mix with a case's reports.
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

// Effects are cut in the same way as predicates but differ in what they keep. An unknown keyword
// retains its argument, so "FOO(BAR)" is invalid with BAR, and "QUIT_GAME(NOW)" holds on to NOW
// although the usual form has no argument. A text made only of "(" gives the no-op kind without a
// report, where a predicate would be invalid and reported.
TEST(CreateEffect, CutsKeywordAndArgument) {
    struct Case {
        std::string text;
        EffectType type;
        std::string argument;
        Lines reports;
    };
    const std::vector<Case> cases = {
        {"GOTO(EAST_YARD)", EFFECT_GOTO, "EAST_YARD", {}},
        {"INCREMENT(F)", EFFECT_INCREMENT, "F", {}},
        {"DECREMENT(F)", EFFECT_DECREMENT, "F", {}},
        {"ENABLE(F)", EFFECT_ENABLE, "F", {}},
        {"DISABLE(F)", EFFECT_DISABLE, "F", {}},
        {"QUIT_GAME()", EFFECT_QUIT_GAME, "", {}},
        {"LOOK_ROOM()", EFFECT_LOOK_ROOM, "", {}},
        {"TAKE(HAMMER)", EFFECT_TAKE, "HAMMER", {}},
        {"DROP(HAMMER)", EFFECT_DROP, "HAMMER", {}},
        {"DESTROY(HAMMER)", EFFECT_DESTROY, "HAMMER", {}},
        {"CHECK_INVENTORY()", EFFECT_CHECK_INVENTORY, "", {}},
        {"TAKE(HAMMER", EFFECT_TAKE, "HAMMER", {}},
        {"((DROP(X))", EFFECT_DROP, "X", {}},
        {"ENABLE())", EFFECT_ENABLE, "", {}},
        {"ENABLE", EFFECT_ENABLE, "", {}},
        {"QUIT_GAME(NOW)", EFFECT_QUIT_GAME, "NOW", {}},
        {"goto(HUT)", EFFECT_INVALID, "HUT", {"Unknown effect goto"}},
        {"FOO(BAR)", EFFECT_INVALID, "BAR", {"Unknown effect FOO"}},
        {"*", EFFECT_INVALID, "", {"Unknown effect *"}},
        {"%n%s", EFFECT_INVALID, "", {"Unknown effect %n%s"}},
        // No keyword at all: the no-op kind, silently.
        {"(", EFFECT_NONE, "", {}},
        {"(((", EFFECT_NONE, "", {}},
    };
    const auto game = make_game(Fixture{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CapturedReports reports;
        const Effect effect = create_effect(c.text, game->reporting);
        EXPECT_EQ(effect.type, c.type);
        EXPECT_EQ(effect.argument, c.argument);
        EXPECT_EQ(reports.take(), c.reports);
    }
}

// The player is in HUT; APPLE lies here, BELL in YARD, CANDLE nowhere, and
// DIARY is carried.
std::unique_ptr<Game> predicate_world() {
    Fixture fixture;
    fixture.rooms = "HUT\nYARD\n";
    // The values lie on both sides of the limit for ENABLED: 2 and 1 count as enabled, 0 and -1 do
    // not.
    fixture.flags = "TWO|2\nONE|1\nZERO|0\nMINUS|-1\n";
    // Tests below reach these items by position, with BELL at 1, CANDLE at 2 and DIARY at 3, so a
    // new row belongs at the end. A room of * places an item nowhere.
    fixture.items =
        "APPLE|an apple|true|d|HUT\n"
        "BELL|a bell|true|d|YARD\n"
        "CANDLE|a candle|true|d|*\n"
        "DIARY|a diary|true|d|*\n";
    auto game = make_game(fixture);
    // DIARY starts nowhere in the table and becomes carried only through this call, after loading.
    take_item(*game, "DIARY");
    return game;
}

// An unknown item makes both ITEM_HERE and ITEM_NOT_HERE false, so the two are opposites only for
// items that exist. Names are compared with their case. Among the lookups only a missing flag is
// reported, and an empty flag name is not.
TEST(PredicateFulfilled, EachKindTestsTheStateItNames) {
    struct Case {
        std::string text;
        bool holds;
        Lines reports;  // while evaluating
    };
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
    // One world serves every case, which works because evaluating a predicate must leave the state
    // alone.
    const auto game = predicate_world();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CapturedReports reports;
        const Predicate predicate = create_predicate(c.text, game->reporting);
        // Drops the lines from creation. "FOO(APPLE)" first reports "Invalid predicate FOO" and
        // then, when evaluated, "Invalid predicate type"; only the second belongs to this check.
        reports.take();
        EXPECT_EQ(predicate_fulfilled(*game, predicate), c.holds);
        EXPECT_EQ(reports.take(), c.reports);
        // Evaluating again gives the same answer and the same lines.
        EXPECT_EQ(predicate_fulfilled(*game, predicate), c.holds);
        EXPECT_EQ(reports.take(), c.reports);
    }
}

TEST(PredicateFulfilled, ItemNotHereIsTheOppositeOfItemHereForAnExistingItem) {
    const auto game = predicate_world();
    Room& yard = game->rooms->entries[1];
    // Both predicates are made once and evaluated after each move, so they must look BELL up in
    // the game's present state, not remember an answer from creation.
    const Predicate here = create_predicate("ITEM_HERE(BELL)", game->reporting);
    const Predicate not_here = create_predicate("ITEM_NOT_HERE(BELL)", game->reporting);
    auto expect_opposite = [&](bool bell_here) {
        EXPECT_EQ(predicate_fulfilled(*game, here), bell_here);
        EXPECT_EQ(predicate_fulfilled(*game, not_here), !bell_here);
    };
    expect_opposite(false);  // in another room
    // The player moves and BELL stays, which turns the answer round without touching the item.
    change_current_room(*game, yard);
    expect_opposite(true);
    take_item(*game, "BELL");
    expect_opposite(false);  // carried
    drop_item(*game, "BELL");
    expect_opposite(true);
    destroy_item(*game, "BELL");
    expect_opposite(false);  // nowhere
}

// ---- Effects ---------------------------------------------------------------

void apply_effect(Game& game, const std::string& text) {
    // Reports from creating and from applying come out together here; a test that must tell them
    // apart makes the two calls itself.
    cause_effect(game, create_effect(text, game.reporting));
}

// Counting stops at the limits instead of wrapping: INCREMENT leaves kMax as it is, and DECREMENT
// leaves kMin. ENABLE and DISABLE set a value and do not count, so ENABLE turns 7, -3 and kMax
// alike into 1.
TEST(CauseEffect, FlagArithmeticStopsAtTheThirtyTwoBitLimits) {
    struct Case {
        std::int32_t start;
        std::string keyword;
        std::int32_t after;
    };
    const std::vector<Case> cases = {
        {0, "INCREMENT", 1},
        {1, "INCREMENT", 2},
        {-1, "INCREMENT", 0},
        {kMax - 1, "INCREMENT", kMax},
        {kMax, "INCREMENT", kMax},
        {kMin, "INCREMENT", kMin + 1},
        {0, "DECREMENT", -1},
        {5, "DECREMENT", 4},
        {kMin + 1, "DECREMENT", kMin},
        {kMin, "DECREMENT", kMin},
        {kMax, "DECREMENT", kMax - 1},
        {0, "ENABLE", 1},
        {1, "ENABLE", 1},
        {7, "ENABLE", 1},
        {-3, "ENABLE", 1},
        {kMax, "ENABLE", 1},
        {0, "DISABLE", 0},
        {7, "DISABLE", 0},
        {-3, "DISABLE", 0},
        {kMin, "DISABLE", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword + " from " + std::to_string(c.start));
        Fixture fixture;
        // F is the second row, so an effect that picked the first flag instead of the named one
        // would change OTHER from 5. The start value passes through the table loader as text, even
        // at the limits.
        fixture.flags = "OTHER|5\nF|" + std::to_string(c.start) + "\n";
        CapturedReports reports;
        const auto game = make_game(fixture);
        // Clears the loading lines, so the check for no reports below covers the effect and both
        // flag lookups.
        reports.take();
        apply_effect(*game, c.keyword + "(F)");
        EXPECT_EQ(flag_value(*game->flags, "F", game->reporting), c.after);
        EXPECT_EQ(flag_value(*game->flags, "OTHER", game->reporting), 5);
        EXPECT_TRUE(reports.take().empty());
    }
}

TEST(CauseEffect, RepeatedCountingIsReadByEnabled) {
    Fixture fixture;
    fixture.flags = "UP|0\nDOWN|0\n";
    const auto game = make_game(fixture);
    // Made before the counting, so the answers below come from the flags' current values. UP goes
    // 0, 1, 2 and is enabled; DOWN goes from 0 to -1 and is not.
    const Predicate up = create_predicate("ENABLED(UP)", game->reporting);
    const Predicate down = create_predicate("ENABLED(DOWN)", game->reporting);
    apply_effect(*game, "INCREMENT(UP)");
    apply_effect(*game, "INCREMENT(UP)");
    apply_effect(*game, "DECREMENT(DOWN)");
    EXPECT_EQ(flag_value(*game->flags, "UP", game->reporting), 2);
    EXPECT_TRUE(predicate_fulfilled(*game, up));
    EXPECT_EQ(flag_value(*game->flags, "DOWN", game->reporting), -1);
    EXPECT_FALSE(predicate_fulfilled(*game, down));
}

// The effects themselves do not ask where an item is: BELL is taken from YARD while the player
// stands in HUT, and CANDLE is dropped though nobody carried it.
TEST(CauseEffect, ItemEffectsMoveItemsAndCheckInventoryListsThem) {
    const auto game = predicate_world();
    const std::size_t from = game->log->lines.size();
    apply_effect(*game, "TAKE(BELL)");
    apply_effect(*game, "DESTROY(DIARY)");
    apply_effect(*game, "DROP(CANDLE)");
    const ItemTable& items = *game->items;
    EXPECT_TRUE(items.entries[1].in_inventory);
    // A carried item has no room; the inventory mark alone tells it from one that is nowhere, such
    // as the destroyed DIARY below.
    EXPECT_EQ(items.entries[1].room, nullptr);
    EXPECT_FALSE(items.entries[3].in_inventory);
    EXPECT_EQ(items.entries[3].room, nullptr);
    EXPECT_EQ(items.entries[2].room, game->current_room);
    // Moving items says nothing by itself, so the one line expected next comes from
    // CHECK_INVENTORY.
    EXPECT_TRUE(log_since(*game, from).empty());
    apply_effect(*game, "CHECK_INVENTORY()");
    EXPECT_EQ(log_since(*game, from), Lines{"You have a bell."});
}

TEST(CauseEffect, QuitGameOnlyRaisesTheRequest) {
    const auto game = predicate_world();
    const std::size_t from = game->log->lines.size();
    EXPECT_FALSE(game->quit);
    apply_effect(*game, "QUIT_GAME()");
    EXPECT_TRUE(game->quit);
    EXPECT_TRUE(log_since(*game, from).empty());
}

// Effects whose name finds nothing, or that have no name or no kind, leave
// the whole state as it was; only the lookups' own lines are reported.
TEST(CauseEffect, MissingNamesAndUnknownKindsChangeNothing) {
    struct Case {
        std::string text;
        Lines reports;  // while applying
    };
    const std::vector<Case> cases = {
        {"GOTO(GHOST)", {"Couldn't find room GHOST"}},
        {"GOTO(yard)", {"Couldn't find room yard"}},
        {"INCREMENT(GHOST)", {"Couldn't find flag GHOST"}},
        {"DECREMENT(GHOST)", {"Couldn't find flag GHOST"}},
        {"ENABLE(zero)", {"Couldn't find flag zero"}},
        {"DISABLE(GHOST)", {"Couldn't find flag GHOST"}},
        {"TAKE(GHOST)", {}},
        {"DROP(GHOST)", {}},
        {"DESTROY(GHOST)", {}},
        {"FOO(TWO)", {}},
        {"*", {}},
        {"(", {}},
    };
    // Packs the state into one string, so that a single comparison covers room, quit request,
    // flags, items, visited marks and log length. The untouched world gives "HUT 2 1 0 -1 HUT YARD
    // - carried v u log:2".
    auto snapshot = [](const Game& game) {
        std::string state = game.current_room->name + (game.quit ? " quit" : "");
        for (std::int32_t i = 0; i < game.flags->count; ++i) {
            state += " " + std::to_string(game.flags->entries[static_cast<std::size_t>(i)].value);
        }
        for (std::int32_t i = 0; i < game.items->count; ++i) {
            const Item& item = game.items->entries[static_cast<std::size_t>(i)];
            // The inventory mark is tested first; after it, a room gives its name and no room
            // gives a dash.
            state += item.in_inventory ? " carried" : item.room ? " " + item.room->name : " -";
        }
        for (std::int32_t i = 0; i < game.rooms->count; ++i) {
            state += game.rooms->entries[static_cast<std::size_t>(i)].visited ? " v" : " u";
        }
        return state + " log:" + std::to_string(game.log->lines.size());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new world for each case keeps a change made by one from hiding or causing a failure in
        // the next.
        const auto game = predicate_world();
        const std::string before = snapshot(*game);
        CapturedReports reports;
        const Effect effect = create_effect(c.text, game->reporting);
        // Removes what creation reported, such as "Unknown effect FOO", which is why the unknown
        // kinds above expect no lines while being applied.
        reports.take();
        cause_effect(*game, effect);
        EXPECT_EQ(snapshot(*game), before);
        EXPECT_EQ(reports.take(), c.reports);
    }
}

// Empty parentheses and a bare keyword, as in DECREMENT, both give an empty argument.
TEST(CauseEffect, NamedEffectsWithoutAnArgumentChangeNothing) {
    for (const char* text : {"GOTO()", "INCREMENT()", "DECREMENT", "ENABLE()", "DISABLE()",
                             "TAKE()", "DROP()", "DESTROY()"}) {
        SCOPED_TRACE(text);
        const auto game = predicate_world();
        apply_effect(*game, text);
        EXPECT_EQ(game->current_room, &game->rooms->entries[0]);
        // TWO is the first flag, so an empty name wrongly matched to the first row would show
        // here, for example as 3 after INCREMENT.
        EXPECT_EQ(flag_value(*game->flags, "TWO", game->reporting), 2);
        EXPECT_EQ(flag_value(*game->flags, "ZERO", game->reporting), 0);
        EXPECT_EQ(game->items->entries[2].room, nullptr);  // CANDLE still nowhere
        EXPECT_TRUE(game->items->entries[3].in_inventory);
        // The two lines are the room's text and the one about the apple, both logged on entering
        // HUT; a third would mean that the effect had said something.
        EXPECT_EQ(game->log->lines.size(), 2u);
    }
}

}  // namespace
