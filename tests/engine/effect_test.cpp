// Effects: how a text is cut into a keyword and an argument, and what each
// effect kind changes, with the diagnostics of every miss.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "effect.hpp"
#include "engine_game.hpp"
#include "game.hpp"
#include "predicate.hpp"
#include "worlds.hpp"

namespace {

// Feeds effect texts to create_effect, then applies effects to small games and reads the flags,
// items, rooms and log to see what moved. Parsing and applying are checked apart: an unknown
// keyword is reported while the text is parsed, a missing room or flag while the effect is
// applied. Reports are caught by CapturedReports, whose take() hands over the lines so far and
// starts afresh, so the point where it is called decides which step a line is charged to.
// Player-visible text is measured separately, through the log.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

using Lines = std::vector<std::string>;

// Parentheses act purely as separators here: leading ones are skipped and the closing one is
// optional. So "((DROP(X))" gives DROP with X, "TAKE(HAMMER" still gives HAMMER, and "ENABLE())"
// gives an empty argument. Keywords match by exact case, and a text with an unknown keyword keeps
// its argument: "goto(HUT)" is EFFECT_INVALID with "HUT".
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
        // Opened after the game is built, so the loading lines stay out, and renewed per case, so
        // a report belongs to one text.
        CapturedReports reports;
        const Effect effect = create_effect(c.text, game->reporting);
        EXPECT_EQ(effect.type, c.type);
        EXPECT_EQ(effect.argument, c.argument);
        EXPECT_EQ(reports.take(), c.reports);
    }
}

TEST(CauseEffect, FlagArithmeticStopsAtTheThirtyTwoBitLimits) {
    struct Case {
        std::int32_t start;
        std::string keyword;
        std::int32_t after;
    };
    // The rows sit on both sides of each limit: kMax - 1 still rises to kMax, while kMax stays put
    // instead of overflowing. ENABLE and DISABLE assign rather than count, so 7 and -3 both become
    // 1 or 0.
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
        // F is the second line on purpose: an effect that hit the first entry, or the whole table,
        // would disturb the 5 in OTHER.
        fixture.flags = "OTHER|5\nF|" + std::to_string(c.start) + "\n";
        CapturedReports reports;
        const auto game = make_game(fixture);
        // Throws away the loading lines, so the last check of the loop sees just what the effect
        // and the lookups report.
        reports.take();
        apply_effect(*game, c.keyword + "(F)");
        // flag_value also answers -1 for a missing flag, the very result of DECREMENT from 0. The
        // check for empty reports below tells the two apart.
        EXPECT_EQ(flag_value(*game->flags, "F", game->reporting), c.after);
        EXPECT_EQ(flag_value(*game->flags, "OTHER", game->reporting), 5);
        EXPECT_TRUE(reports.take().empty());
    }
}

TEST(CauseEffect, RepeatedCountingIsReadByEnabled) {
    Fixture fixture;
    fixture.flags = "UP|0\nDOWN|0\n";
    const auto game = make_game(fixture);
    // Both predicates are built while the flags are 0, so the answers below show that the flag is
    // read at evaluation, not at creation. A count of 2 is enabled, -1 is not.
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

TEST(CauseEffect, ItemEffectsMoveItemsAndCheckInventoryListsThem) {
    const auto game = predicate_world();
    const std::size_t from = said(*game).size();
    apply_effect(*game, "TAKE(BELL)");
    // DIARY starts out carried, so this removes it from the inventory. That is why the listing
    // below names the bell alone.
    apply_effect(*game, "DESTROY(DIARY)");
    apply_effect(*game, "DROP(CANDLE)");
    const ItemTable& items = *game->items;
    EXPECT_TRUE(items.entries[1].in_inventory);
    // Place is held in two fields, and a carried item must have no room, or it would be in two
    // places at once.
    EXPECT_EQ(items.entries[1].room, nullptr);
    EXPECT_FALSE(items.entries[3].in_inventory);
    EXPECT_EQ(items.entries[3].room, nullptr);
    EXPECT_EQ(items.entries[2].room, game->current_room);
    EXPECT_TRUE(said_since(*game, from).empty());
    apply_effect(*game, "CHECK_INVENTORY()");
    EXPECT_EQ(said_since(*game, from), Lines{"You have a bell."});
}

TEST(CauseEffect, QuitGameOnlyRaisesTheRequest) {
    const auto game = predicate_world();
    const std::size_t from = said(*game).size();
    EXPECT_FALSE(game->quit);
    apply_effect(*game, "QUIT_GAME()");
    EXPECT_TRUE(game->quit);
    EXPECT_TRUE(said_since(*game, from).empty());
}

// Effects whose name finds nothing, or that have no name or no kind, leave
// the whole state as it was; only the lookups' own lines are reported.
TEST(CauseEffect, MissingNamesAndUnknownKindsChangeNothing) {
    struct Case {
        std::string text;
        Lines reports;  // while applying
    };
    // Lower-case "yard" and "zero" miss because names match exactly. Item misses are silent,
    // unlike room and flag misses. FOO(TWO) names a real flag, but without a known kind the
    // argument is not acted on.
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
    // Flattens the state into one string, so a single comparison covers the room, quit request,
    // flag values, item places, visited marks and log length.
    auto snapshot = [](const Game& game) {
        std::string state = game.current_room->name + (game.quit ? " quit" : "");
        for (std::int32_t i = 0; i < game.flags->count; ++i) {
            state += " " + std::to_string(game.flags->entries[static_cast<std::size_t>(i)].value);
        }
        for (std::int32_t i = 0; i < game.items->count; ++i) {
            const Item& item = game.items->entries[static_cast<std::size_t>(i)];
            state += item.in_inventory ? " carried" : item.room ? " " + item.room->name : " -";
        }
        for (std::int32_t i = 0; i < game.rooms->count; ++i) {
            state += game.rooms->entries[static_cast<std::size_t>(i)].visited ? " v" : " u";
        }
        return state + " log:" + std::to_string(said(game).size());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto game = predicate_world();
        const std::string before = snapshot(*game);
        CapturedReports reports;
        const Effect effect = create_effect(c.text, game->reporting);
        // Drops the "Unknown effect" lines that parsing FOO and * produces; the expected reports
        // cover cause_effect alone.
        reports.take();
        cause_effect(*game, effect);
        EXPECT_EQ(snapshot(*game), before);
        EXPECT_EQ(reports.take(), c.reports);
    }
}

TEST(CauseEffect, NamedEffectsWithoutAnArgumentChangeNothing) {
    for (const char* text : {"GOTO()", "INCREMENT()", "DECREMENT", "ENABLE()", "DISABLE()",
                             "TAKE()", "DROP()", "DESTROY()"}) {
        SCOPED_TRACE(text);
        const auto game = predicate_world();
        apply_effect(*game, text);
        EXPECT_EQ(game->current_room, &game->rooms->entries[0]);
        EXPECT_EQ(flag_value(*game->flags, "TWO", game->reporting), 2);
        EXPECT_EQ(flag_value(*game->flags, "ZERO", game->reporting), 0);
        EXPECT_EQ(game->items->entries[2].room, nullptr);  // CANDLE still nowhere
        EXPECT_TRUE(game->items->entries[3].in_inventory);
        // The two lines were logged when the world started, so an unchanged count means the effect
        // said nothing.
        EXPECT_EQ(said(*game).size(), 2u);
    }
}

}  // namespace
