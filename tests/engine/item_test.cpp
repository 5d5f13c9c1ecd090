// The item table and the items: reading its five columns, refusing broken
// lines and those past its capacity, the movements between a room, the
// inventory and nowhere, and the sentences that list them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine_game.hpp"
#include "game.hpp"
#include "item.hpp"
#include "report_checks.hpp"

namespace {

// Checks how item lines become table entries, how taking, dropping and destroying move items, and
// which sentences list them. An item's place is spread over two fields, in_inventory and room, and
// this helper folds them into one word the tests can compare. Should both be set, it answers
// "carried and in" with the room's name, which no test expects, so a move that forgets to clear
// one field fails. Most tests start from item_world, whose three items cover the current room,
// another room and nowhere.
std::string place_of(const Item& item) {
    if (item.in_inventory) {
        return item.room == nullptr ? "carried" : "carried and in " + item.room->name;
    }
    return item.room == nullptr ? "nowhere" : item.room->name;
}

TEST(ItemTable, LinesReadAsFiveColumns) {
    struct ItemShape {
        std::string name;
        std::string display_name;
        bool takeable;
        std::string description;
        std::string place;
    };
    struct Case {
        std::string text;
        std::vector<ItemShape> items;
        std::vector<std::string> reports;
    };
    // Only the exact text "true" makes an item takeable; "TRUE", "true " and "yes" all read as
    // false without a report. An unknown room does not cost the item its entry: it is reported and
    // the item is placed nowhere, while "*" means nowhere silently. With "\r\n" endings the "\r"
    // stays in the last column, so "HUT\r" matches no room.
    const std::vector<Case> cases = {
        {"HAMMER|a hammer|true|A claw hammer.|*\n",
         {{"HAMMER", "a hammer", true, "A claw hammer.", "nowhere"}},
         {}},
        {"REBAR|a rod|false|Steel.|YARD|ignored\n",
         {{"REBAR", "a rod", false, "Steel.", "YARD"}},
         {}},
        {"||A||an a||true||Desc.||HUT||\n", {{"A", "an a", true, "Desc.", "HUT"}}, {}},
        {"A|an a|TRUE|d|HUT\nB|a b|true |d|HUT\nC|a c|yes|d|HUT\n",
         {{"A", "an a", false, "d", "HUT"},
          {"B", "a b", false, "d", "HUT"},
          {"C", "a c", false, "d", "HUT"}},
         {}},
        {"A|an a|true|d|GHOST\n",
         {{"A", "an a", true, "d", "nowhere"}},
         {"Couldn't find room GHOST"}},
        {"A|an a|true|d|HUT\r\n",
         {{"A", "an a", true, "d", "nowhere"}},
         {"Couldn't find room HUT\r"}},
        // Refused: fewer than five columns, or no name; loading goes on.
        {"A|an a|true|d\nB|a b|true|d|HUT\n",
         {{"B", "a b", true, "d", "HUT"}},
         {"items.txt:1: ..."}},
        {"A\n|||||\n\nB|a b|true|d|*\n",
         {{"B", "a b", true, "d", "nowhere"}},
         {"items.txt:1: ...", "items.txt:2: ...", "items.txt:3: ..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture fixture;
        // Rooms must exist for the place column to resolve; GHOST is left out so that its row
        // misses.
        fixture.rooms = "HUT\nYARD\n";
        fixture.items = c.text;
        const Loaded loaded = load_fixture(fixture, "loaded items");
        const ItemTable& table = *loaded.game->items;
        // Stops the test on a wrong count, before the loop indexes entries that may not be there.
        ASSERT_EQ(table.count, static_cast<std::int32_t>(c.items.size()));
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            const Item& item = table.entries[i];
            const ItemShape& want = c.items[i];
            EXPECT_EQ(item.name, want.name);
            EXPECT_EQ(item.display_name, want.display_name);
            EXPECT_EQ(item.takeable, want.takeable);
            EXPECT_EQ(item.description, want.description);
            EXPECT_EQ(place_of(item), want.place);
        }
        expect_reports(loaded.reports, c.reports);
    }
}

TEST(ItemTable, LinesPastTwoHundredItemsAreRefused) {
    Fixture fixture;
    fixture.items = numbered_lines("I", 201, "|a thing|true|d|*");
    const Loaded loaded = load_fixture(fixture, "loaded items");
    ItemTable& table = *loaded.game->items;
    expect_reports(loaded.reports, {"items.txt:201: ..."});
    EXPECT_EQ(table.count, 200);
    EXPECT_EQ(find_item(table, "I199"), &table.entries[199]);
    EXPECT_EQ(find_item(table, "I200"), nullptr);
}

// A small world: the player starts in HUT; APPLE lies there, BELL in YARD,
// CANDLE nowhere.
Fixture item_world() {
    Fixture fixture;
    fixture.rooms = "HUT\nYARD\n";
    fixture.room_ins = "HUT|*|1|A hut.\nYARD|*|1|A yard.\n";
    // The tests rely on this order: they index entries 0 to 2 as APPLE, BELL, CANDLE and expect
    // listings in the same sequence.
    fixture.items =
        "APPLE|an apple|true|Red.|HUT\n"
        "BELL|a bell|true|Brass.|YARD\n"
        "CANDLE|a candle|false|Wax.|*\n";
    return fixture;
}

TEST(Items, AnItemInTheStartingRoomIsListedAfterItsDescription) {
    CapturedReports reports;
    const auto game = make_game(item_world());
    EXPECT_EQ(said(*game), (std::vector<std::string>{"A hut.", "There is an apple here."}));
}

TEST(Items, MovementsSetBothPlaceFieldsWhereverTheItemWas) {
    enum Move { take, drop, destroy };
    struct Step {
        Move move;
        const char* item;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> places;  // APPLE, BELL, CANDLE afterwards
    };
    // Moves work from wherever the item is: BELL can be taken from YARD while the player stands in
    // HUT, and a destroyed APPLE can be taken again. CANDLE is marked not takeable and is still
    // taken, so take_item does not enforce that column. In the last row "apple" and "BELL " miss
    // by case and by a trailing space, and nothing moves.
    const std::vector<Case> cases = {
        {"start", {}, {"HUT", "YARD", "nowhere"}},
        {"take from here", {{take, "APPLE"}}, {"carried", "YARD", "nowhere"}},
        {"take from another room", {{take, "BELL"}}, {"HUT", "carried", "nowhere"}},
        {"take from nowhere", {{take, "CANDLE"}}, {"HUT", "YARD", "carried"}},
        {"drop from nowhere", {{drop, "CANDLE"}}, {"HUT", "YARD", "HUT"}},
        {"drop from another room", {{drop, "BELL"}}, {"HUT", "HUT", "nowhere"}},
        {"take then drop", {{take, "BELL"}, {drop, "BELL"}}, {"HUT", "HUT", "nowhere"}},
        {"destroy lying", {{destroy, "APPLE"}}, {"nowhere", "YARD", "nowhere"}},
        {"destroy carried", {{take, "BELL"}, {destroy, "BELL"}}, {"HUT", "nowhere", "nowhere"}},
        {"destroyed comes back",
         {{destroy, "APPLE"}, {take, "APPLE"}},
         {"carried", "YARD", "nowhere"}},
        {"missing names",
         {{take, "GHOST"}, {drop, "apple"}, {destroy, "BELL "}},
         {"HUT", "YARD", "nowhere"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto game = make_game(item_world());
        // Starts capturing after the world is built, so the loading lines are not mistaken for
        // reports of a move.
        CapturedReports reports;
        for (const Step& step : c.steps) {
            switch (step.move) {
                case take:
                    take_item(*game, step.item);
                    break;
                case drop:
                    drop_item(*game, step.item);
                    break;
                case destroy:
                    destroy_item(*game, step.item);
                    break;
            }
        }
        std::vector<std::string> places;
        for (std::int32_t i = 0; i < game->items->count; ++i) {
            places.push_back(place_of(game->items->entries[static_cast<std::size_t>(i)]));
        }
        EXPECT_EQ(places, c.places);
        EXPECT_TRUE(reports.take().empty()) << "movements report nothing";
        // The two lines are the opening ones, "A hut." and "There is an apple here."
        EXPECT_EQ(said(*game).size(), 2u) << "movements log nothing";
    }
}

TEST(Items, DropPutsTheItemIntoTheCurrentRoom) {
    const auto game = make_game(item_world());
    Room& yard = game->rooms->entries[1];
    take_item(*game, "APPLE");
    // Moves the player between the take and the drop, so the apple must land in YARD, where the
    // player now is, and not in HUT, where it was picked up.
    change_current_room(*game, yard);
    drop_item(*game, "APPLE");
    EXPECT_EQ(game->items->entries[0].room, &yard);
    EXPECT_FALSE(game->items->entries[0].in_inventory);
}

TEST(Items, ADuplicateNameAlwaysMeansTheEarlierItem) {
    Fixture fixture = item_world();
    // Loading keeps both lines, but a lookup by name stops at the first, so the second apple
    // cannot be reached by name and stays in YARD.
    fixture.items = "APPLE|an apple|true|d|HUT\nAPPLE|a second apple|true|d|YARD\n";
    const auto game = make_game(fixture);
    take_item(*game, "APPLE");
    EXPECT_EQ(find_item(*game->items, "APPLE"), &game->items->entries[0]);
    EXPECT_EQ(place_of(game->items->entries[0]), "carried");
    EXPECT_EQ(place_of(game->items->entries[1]), "YARD");
}

TEST(Items, ListingsFollowTableOrderNotArrivalOrder) {
    const auto game = make_game(item_world());
    Room& hut = game->rooms->entries[0];
    Room& yard = game->rooms->entries[1];
    // Runs one listing call and returns just the log lines it added, so the checks below do not
    // depend on what was logged before.
    auto listed = [&](auto&& list) {
        const std::size_t from = said(*game).size();
        list();
        return said_since(*game, from);
    };
    using Lines = std::vector<std::string>;

    EXPECT_EQ(listed([&] { check_inventory(*game); }), Lines{"Your inventory is empty."});
    // The room is passed in, so YARD can be listed while the player is in HUT.
    EXPECT_EQ(listed([&] { log_items_in_room(*game, &yard); }), Lines{"There is a bell here."});

    // CANDLE is dropped before BELL, yet BELL is listed first below, because listings walk the
    // table.
    drop_item(*game, "CANDLE");
    drop_item(*game, "BELL");
    EXPECT_EQ(
        listed([&] { log_items_in_room(*game, &hut); }),
        (Lines{"There is an apple here.", "There is a bell here.", "There is a candle here."}));
    // An empty room adds no line at all, whereas an empty inventory has a sentence of its own.
    EXPECT_EQ(listed([&] { log_items_in_room(*game, &yard); }), Lines{});

    // Taken in reverse table order for the same reason: the apple is still listed first.
    take_item(*game, "CANDLE");
    take_item(*game, "APPLE");
    EXPECT_EQ(listed([&] { check_inventory(*game); }),
              (Lines{"You have an apple.", "You have a candle."}));
    EXPECT_EQ(listed([&] { log_items_in_room(*game, &hut); }), Lines{"There is a bell here."});

    destroy_item(*game, "APPLE");
    EXPECT_EQ(listed([&] { check_inventory(*game); }), Lines{"You have a candle."});
}

TEST(Items, SentencesUseTheDisplayPhraseLiterally) {
    Fixture fixture = item_world();
    // The percent signs would be altered or misread if the phrase were ever used as a format
    // string; it must come out unchanged.
    fixture.items = "ODD|100% %s of %n|true|d|*\n";
    const auto game = make_game(fixture);
    const std::size_t from = said(*game).size();
    const Item& odd = game->items->entries[0];
    // ODD is neither in a room nor carried, and both sentences are still logged: these two
    // functions do not check the place, so the caller has to choose the right items.
    log_item_in_room(*game, odd);
    log_item_in_inventory(*game, odd);
    EXPECT_EQ(said_since(*game, from), (std::vector<std::string>{"There is 100% %s of %n here.",
                                                                 "You have 100% %s of %n."}));
}

}  // namespace
