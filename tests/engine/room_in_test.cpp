// Room descriptions and room entry: reading the description table,
// the priority search of find_room_in with its fallback, and what entering a
// room (GOTO) and looking around (LOOK_ROOM) write to the log.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "effect.hpp"
#include "engine_game.hpp"
#include "game.hpp"
#include "report_checks.hpp"
#include "room_in.hpp"

namespace {

using Lines = std::vector<std::string>;

// ---- Reading ---------------------------------------------------------------

TEST(RoomInTable, LinesReadAsRoomPredicatesPriorityDescription) {
    struct Shape {
        std::string room;  // "-" for none
        std::vector<PredicateType> predicates;
        std::int32_t priority;
        std::string description;
    };
    // One table text, the entries it must load in order, and the reports loading must give.
    struct Case {
        std::string text;
        std::vector<Shape> entries;
        Lines reports;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Runs of "|" separate columns as one, and columns after the fourth are ignored. Predicates
    // are separated by runs of spaces and "&". A priority is read as far as it is a number, so
    // "+3x" gives 3 and "abc" gives 0, while 2147483648 is reported and held at the largest 32-bit
    // value. An unknown room is reported but its entry stays, without a room.
    const std::vector<Case> cases = {
        {"HUT|*|1|A hut.\n", {{"HUT", {PREDICATE_ANY}, 1, "A hut."}}, {}},
        {"||YARD||*||+3x||A yard.||ignored\n", {{"YARD", {PREDICATE_ANY}, 3, "A yard."}}, {}},
        {"HUT|IN(HUT) & ENABLED(F)|2|D\n",
         {{"HUT", {PREDICATE_IN, PREDICATE_ENABLED}, 2, "D"}},
         {}},
        {"HUT|IN(HUT)&&ENABLED(F)   HAS_ITEM(X)&|2|D\n",
         {{"HUT", {PREDICATE_IN, PREDICATE_ENABLED, PREDICATE_HAS_ITEM}, 2, "D"}},
         {}},
        {"HUT|*| -7|D\n", {{"HUT", {PREDICATE_ANY}, -7, "D"}}, {}},
        {"HUT|*|abc|D\n", {{"HUT", {PREDICATE_ANY}, 0, "D"}}, {}},
        {"HUT|*|1|D\r\n", {{"HUT", {PREDICATE_ANY}, 1, "D\r"}}, {}},
        {"HUT|*|1|100% %s\n", {{"HUT", {PREDICATE_ANY}, 1, "100% %s"}}, {}},
        {"GHOST|*|9|D\n", {{"-", {PREDICATE_ANY}, 9, "D"}}, {"Couldn't find room GHOST"}},
        {"hut|*|9|D\n", {{"-", {PREDICATE_ANY}, 9, "D"}}, {"Couldn't find room hut"}},
        {"HUT|FOO(X) & IN(HUT)|1|D\n",
         {{"HUT", {PREDICATE_INVALID, PREDICATE_IN}, 1, "D"}},
         {"Invalid predicate FOO"}},
        {"HUT|*|2147483648|D\n", {{"HUT", {PREDICATE_ANY}, kMax, "D"}}, {"room_ins.txt:1: ..."}},
        // Refused: fewer than four columns, or no room; loading goes on.
        {"HUT|*|1\nHUT|*|2|Second.\n",
         {{"HUT", {PREDICATE_ANY}, 2, "Second."}},
         {"room_ins.txt:1: ..."}},
        {"HUT|*|1|A.\n|||\n\nYARD|*|1|B.\n",
         {{"HUT", {PREDICATE_ANY}, 1, "A."}, {"YARD", {PREDICATE_ANY}, 1, "B."}},
         {"room_ins.txt:2: ...", "room_ins.txt:3: ..."}},
        // A predicates column longer than 199 characters is read whole.
        {"HUT|IN(HUT)" + std::string(200, ' ') + "ENABLED(F)|2|D\n",
         {{"HUT", {PREDICATE_IN, PREDICATE_ENABLED}, 2, "D"}},
         {}},
        // Ten predicates fit; eleven refuse the line whole, unparsed.
        {"HUT|* * * * * * * * * *|1|Ten.\nHUT|FOO * * * * * * * * * *|1|Eleven.\n",
         {{"HUT", std::vector<PredicateType>(10, PREDICATE_ANY), 1, "Ten."}},
         {"room_ins.txt:2: ..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture fixture;
        fixture.rooms = "HUT\nYARD\n";
        fixture.room_ins = c.text;
        // Capturing must begin before make_game, because the table is read while the game is made.
        CapturedReports captured;
        const auto game = make_game(fixture);
        expect_reports(table_reports(captured.take(), "loaded room ins"), c.reports);
        const RoomInTable& table = *game->room_ins;
        // Stops the case on a wrong count, since the loop below indexes the table by the expected
        // entries.
        ASSERT_EQ(table.count, static_cast<std::int32_t>(c.entries.size()));
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const RoomIn& entry = table.entries[i];
            const Shape& want = c.entries[i];
            // An entry whose room was not found holds a null pointer, which must be tested before
            // the name is read.
            EXPECT_EQ(entry.room != nullptr ? entry.room->name : "-", want.room);
            // Only the kinds and their order are compared here; how arguments are cut is checked
            // with create_predicate itself.
            std::vector<PredicateType> types;
            for (const Predicate& predicate : entry.predicates) {
                types.push_back(predicate.type);
            }
            EXPECT_EQ(types, want.predicates);
            EXPECT_EQ(entry.priority, want.priority);
            EXPECT_EQ(std::string_view(entry.description), want.description);
        }
    }
}

TEST(RoomInTable, LinesPastTwoHundredEntriesAreRefused) {
    std::string text;
    for (int i = 0; i < 201; ++i) {
        text += "HUT|*|" + std::to_string(i) + "|Entry " + std::to_string(i) + ".\n";
    }
    Fixture fixture;
    fixture.room_ins = text;
    CapturedReports captured;
    const auto game = make_game(fixture);
    expect_reports(table_reports(captured.take(), "loaded room ins"), {"room_ins.txt:201: ..."});
    EXPECT_EQ(game->room_ins->count, 200);
    // The refused line had the highest priority; the best loaded one wins.
    EXPECT_EQ(find_room_in(*game)->description, "Entry 199.");
}

// ---- Choosing --------------------------------------------------------------

TEST(FindRoomIn, PicksTheHighestValidPriorityOfTheCurrentRoomLaterOnTies) {
    struct Case {
        const char* what;
        std::string room_ins;  // the player is in HUT; YARD is the other room
        std::string chosen;
        Lines reports;  // while choosing
    };
    // An entry is considered when it belongs to the current room and its priority is at least the
    // best so far, which acts as if it began at -1. It becomes the best only if all its predicates
    // hold. With Base at 1, a failing entry at 2 leaves the best at 1, so a later entry at 2 still
    // wins. When nothing wins, the table's first entry is returned, whatever its room, and the
    // miss is reported.
    const std::vector<Case> cases = {
        {"variant with its flag set",
         "HUT|*|1|Base.\nHUT|ENABLED(ON)|2|Variant.\n",
         "Variant.",
         {}},
        {"variant with its flag clear",
         "HUT|*|1|Base.\nHUT|ENABLED(OFF)|2|Variant.\n",
         "Base.",
         {}},
        {"failing variant hides nothing after it",
         "HUT|*|1|Base.\nHUT|ENABLED(OFF)|2|Failing.\nHUT|*|2|Later.\n",
         "Later.",
         {}},
        {"equal priority: later line", "HUT|*|1|First.\nHUT|*|1|Second.\n", "Second.", {}},
        {"higher priority on an earlier line", "HUT|*|5|High.\nHUT|*|3|Low.\n", "High.", {}},
        {"all predicates must hold",
         "HUT|*|1|Base.\nHUT|ENABLED(ON) & ENABLED(OFF)|2|Both.\nHUT|ENABLED(ON)&IN(HUT)|2|On.\n",
         "On.",
         {}},
        {"other rooms never chosen",
         "YARD|*|9|Yard.\nHUT|*|1|Hut.\nYARD|*|9|Yard again.\n",
         "Hut.",
         {}},
        {"entry without a room never chosen", "GHOST|*|9|Ghost.\nHUT|*|1|Hut.\n", "Hut.", {}},
        {"exactly -1 can win", "YARD|*|1|Yard.\nHUT|*|-1|Minus one.\n", "Minus one.", {}},
        {"-1 ties go to the later line", "HUT|*|-1|First.\nHUT|*|-1|Second.\n", "Second.", {}},
        {"below -1 never chosen: fallback to the first entry",
         "YARD|*|1|Yard.\nHUT|*|-2|Minus two.\n",
         "Yard.",
         {"Couldn't find a valid room_in"}},
        {"no entry of the room: fallback to the first entry",
         "YARD|*|1|Yard.\nYARD|*|2|More.\n",
         "Yard.",
         {"Couldn't find a valid room_in"}},
        {"no valid entry: fallback even to a roomless first line",
         "GHOST|*|1|Ghost.\nHUT|ENABLED(OFF)|1|Hut.\n",
         "Ghost.",
         {"Couldn't find a valid room_in"}},
        {"a missing flag is reported and does not hold",
         "HUT|*|1|Base.\nHUT|ENABLED(GHOST)|2|Variant.\n",
         "Base.",
         {"Couldn't find flag GHOST"}},
        {"entries below the running best are not evaluated",
         "HUT|*|5|High.\nHUT|ENABLED(GHOST)|1|Low.\nHUT|FOO|2|Invalid.\n",
         "High.",
         {}},
        {"entries at or above the running best are evaluated",
         "HUT|*|1|Base.\nHUT|FOO|1|Invalid.\n",
         "Base.",
         {"Invalid predicate type"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fixture;
        fixture.rooms = "HUT\nYARD\n";
        fixture.flags = "ON|1\nOFF|0\n";
        fixture.room_ins = c.room_ins;
        CapturedReports reports;
        const auto game = make_game(fixture);
        // Making the game already enters HUT and runs the search once. Its lines are dropped here,
        // or each expected report would be found twice.
        reports.take();
        const RoomIn* chosen = find_room_in(*game);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(std::string_view(chosen->description), c.chosen);
        EXPECT_EQ(reports.take(), c.reports);
        // The same choice (and lines) entered the room at the start.
        EXPECT_EQ(said(*game), Lines{c.chosen});
    }
}

// ---- Entering and looking --------------------------------------------------

// HUT is the start; YARD reads differently once LIT is set, and two items lie
// there from the start; CANDLE is nowhere.
Fixture yard_world() {
    // The tests reach rooms by index: HUT is 0, YARD 1 and SHED 2. SHED has no description of its
    // own.
    Fixture fixture;
    fixture.rooms = "HUT\nYARD\nSHED\n";
    fixture.flags = "LIT|0\n";
    // The HUT line must stay first: it is the fallback that the test of SHED expects to read.
    fixture.room_ins =
        "HUT|*|1|A hut.\n"
        "YARD|*|1|A yard.\n"
        "YARD|ENABLED(LIT)|2|A lit yard.\n";
    fixture.items =
        "BELL|a bell|true|d|YARD\n"
        "CANDLE|a candle|true|d|*\n"
        "ANVIL|an anvil|false|d|YARD\n";
    return fixture;
}

// The steps share one game and build on each other, so their order matters. GOTO is silent once
// the visited mark is set, whatever has changed in the room since.
TEST(RoomEntry, GotoDescribesOnlyTheFirstVisitAndLookRoomDescribesEveryTime) {
    CapturedReports reports;
    const auto game = make_game(yard_world());
    reports.take();
    Room& hut = game->rooms->entries[0];
    Room& yard = game->rooms->entries[1];
    // The start room was described and marked while the game was made, which is why the later
    // GOTO(HUT) logs nothing.
    EXPECT_EQ(said(*game), Lines{"A hut."});
    EXPECT_TRUE(hut.visited);
    EXPECT_FALSE(yard.visited);

    struct Step {
        const char* effect;
        Lines logged;
    };
    // DROP(CANDLE) works although the candle was never taken: it comes to lie in HUT, where the
    // next look lists it. Back in YARD, setting LIT lets the entry of priority 2 beat the one of
    // priority 1, and taking the bell leaves only the anvil to list.
    const std::vector<Step> steps = {
        {"GOTO(YARD)", {"A yard.", "There is a bell here.", "There is an anvil here."}},
        {"GOTO(YARD)", {}},  // already here
        {"LOOK_ROOM()", {"A yard.", "There is a bell here.", "There is an anvil here."}},
        {"LOOK_ROOM()", {"A yard.", "There is a bell here.", "There is an anvil here."}},
        {"GOTO(HUT)", {}},  // visited at the start
        {"DROP(CANDLE)", {}},
        {"LOOK_ROOM()", {"A hut.", "There is a candle here."}},
        {"GOTO(YARD)", {}},
        {"ENABLE(LIT)", {}},
        {"TAKE(BELL)", {}},
        {"LOOK_ROOM()", {"A lit yard.", "There is an anvil here."}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.effect);
        // The log grows over the whole game, so its length before the step marks where the step's
        // own lines begin.
        const std::size_t from = said(*game).size();
        apply_effect(*game, step.effect);
        EXPECT_EQ(said_since(*game, from), step.logged);
    }
    EXPECT_EQ(game->current_room, &yard);
    EXPECT_TRUE(yard.visited);
    // Covers every step at once, since nothing has been taken from the capture after the game was
    // made.
    EXPECT_TRUE(reports.take().empty());
}

TEST(RoomEntry, LookRoomLeavesTheVisitedMarkAlone) {
    const auto game = make_game(yard_world());
    Room& yard = game->rooms->entries[1];
    // Sets the pointer directly, because change_current_room would describe the room and set its
    // mark.
    game->current_room = &yard;  // standing in a room not yet entered
    std::size_t from = said(*game).size();
    apply_effect(*game, "LOOK_ROOM()");
    EXPECT_EQ(said_since(*game, from).front(), "A yard.");
    EXPECT_FALSE(yard.visited);
    from = said(*game).size();
    // YARD is already the current room, yet entering it describes it in full: the visited mark
    // decides, not whether the room changes. Had the look set the mark, nothing would be logged
    // here.
    change_current_room(*game, yard);
    EXPECT_EQ(said_since(*game, from),
              (Lines{"A yard.", "There is a bell here.", "There is an anvil here."}));
    EXPECT_TRUE(yard.visited);
}

TEST(RoomEntry, ARoomWithoutEntriesShowsTheFirstEntryOnEntryAndEveryLook) {
    CapturedReports reports;
    const auto game = make_game(yard_world());
    reports.take();
    Room& shed = game->rooms->entries[2];
    // The fallback text belongs to HUT, so a candle lying there shows that items are listed by the
    // player's room and not by the room of the chosen entry.
    apply_effect(*game, "DROP(CANDLE)");  // lies in HUT, not in SHED
    std::size_t from = said(*game).size();
    change_current_room(*game, shed);
    EXPECT_EQ(said_since(*game, from), Lines{"A hut."});
    // The search runs once on entry and once for the look below, and each run reports its own
    // miss.
    EXPECT_EQ(reports.take(), Lines{"Couldn't find a valid room_in"});
    // The room counts as visited even though the text shown was another room's.
    EXPECT_TRUE(shed.visited);
    from = said(*game).size();
    apply_effect(*game, "LOOK_ROOM()");
    EXPECT_EQ(said_since(*game, from), Lines{"A hut."});
    EXPECT_EQ(reports.take(), Lines{"Couldn't find a valid room_in"});
}

TEST(RoomEntry, AnEmptyDescriptionTableLogsNothingAfterItsDiagnostic) {
    Fixture fixture = yard_world();
    fixture.room_ins = "";
    // The bell lies in the start room, so the empty log also shows that items go unlisted when
    // there is no description to show.
    fixture.items = "BELL|a bell|true|d|HUT\n";
    CapturedReports reports;
    const auto game = make_game(fixture);
    ASSERT_NE(game, nullptr);
    const Lines created = reports.take();
    // Guards the call to back(), which needs at least one line. The search's miss comes last
    // because the start room is entered after the tables are read.
    ASSERT_FALSE(created.empty());
    EXPECT_EQ(created.back(), "Couldn't find a valid room_in");
    EXPECT_TRUE(said(*game).empty());
    // Entering sets the mark even when there is nothing to describe.
    EXPECT_TRUE(game->rooms->entries[0].visited);

    // The look searches for HUT and the GOTO for the still unvisited YARD, which makes the two
    // reports expected below.
    apply_effect(*game, "LOOK_ROOM()");
    apply_effect(*game, "GOTO(YARD)");
    EXPECT_TRUE(said(*game).empty());
    EXPECT_EQ(reports.take(),
              (Lines{"Couldn't find a valid room_in", "Couldn't find a valid room_in"}));
    // The move itself goes through although no description was found.
    EXPECT_EQ(game->current_room, &game->rooms->entries[1]);
}

}  // namespace
