// The flag, room and item tables: reading their lines,
// refusing broken ones, lookups in table order, and the item movements
// between a room, the inventory and nowhere with the sentences that list them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "flag.hpp"
#include "game.hpp"
#include "item.hpp"
#include "report_checks.hpp"
#include "room.hpp"
#include "test_game.hpp"

namespace {

// The two ends of the 32-bit range are also the values a flag is clamped to: 2147483648 loads as
// kMax and -2147483649 as kMin, each with a report.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Owns the game, so pointers and references a test takes into the tables are good only while its
// Loaded object lives. The pointer is null when the game could not be created.
struct Loaded {
    std::unique_ptr<Game> game;
    std::vector<std::string> reports;  // while the table in question loaded
};

// Starts capturing before the game is created, since the tables load and report during creation,
// then keeps just the reports belonging to the table that the progress line names. The capture is
// local to this call, so a test that also checks lookup reports opens its own one afterwards.
Loaded load(const Fixture& fixture, const std::string& progress) {
    CapturedReports captured;
    Loaded loaded{make_game(fixture), {}};
    loaded.reports = table_reports(captured.take(), progress);
    return loaded;
}

std::string numbered_lines(const std::string& prefix, int count, const std::string& suffix) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += prefix + std::to_string(i) + suffix + "\n";
    }
    return text;
}

// ---- Flags -----------------------------------------------------------------

TEST(FlagTable, LinesReadAsNameAndDecimalValue) {
    struct FlagShape {
        std::string name;
        std::int32_t value;
    };
    struct Case {
        std::string text;
        std::vector<FlagShape> flags;
        std::vector<std::string> reports;
    };
    // A run of bars counts as one separator, so "F||5" and "|F|5|" both give F the value 5, and
    // columns after the second are ignored. Reading a number stops at the first character that
    // does not fit: "12abc" gives 12 and "abc" gives 0, both without a report. A value out of
    // range is reported but the flag is kept with the clamped value. "F|" is refused because
    // nothing follows the bar, whereas "F|-" has a value column and loads as 0.
    const std::vector<Case> cases = {
        {"F|5\n", {{"F", 5}}, {}},
        {"F||5\n", {{"F", 5}}, {}},
        {"|F|5|\n", {{"F", 5}}, {}},
        {"F|5|ignored|too\n", {{"F", 5}}, {}},
        {"F|   12\n", {{"F", 12}}, {}},
        {"F|+7\n", {{"F", 7}}, {}},
        {"F|-3\n", {{"F", -3}}, {}},
        {"F|12abc\n", {{"F", 12}}, {}},
        {"F|abc\n", {{"F", 0}}, {}},
        {"F|-\n", {{"F", 0}}, {}},
        {"F|5\r\n", {{"F", 5}}, {}},
        {"F|2147483647\nG|-2147483648\n", {{"F", kMax}, {"G", kMin}}, {}},
        {"A|1\nF|2147483648\n", {{"A", 1}, {"F", kMax}}, {"flags.txt:2: ..."}},
        {"F|-2147483649\n", {{"F", kMin}}, {"flags.txt:1: ..."}},
        {"F|123456789012345678901234567890\n", {{"F", kMax}}, {"flags.txt:1: ..."}},
        // Refused: no value column, or no name; loading goes on.
        {"F\nG|1\n", {{"G", 1}}, {"flags.txt:1: ..."}},
        {"F|\nG|1\n", {{"G", 1}}, {"flags.txt:1: ..."}},
        {"A|1\n|||\n\nG|1\n", {{"A", 1}, {"G", 1}}, {"flags.txt:2: ...", "flags.txt:3: ..."}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture fixture;
        fixture.flags = c.text;
        const Loaded loaded = load(fixture, "loaded flags");
        const FlagTable& table = *loaded.game->flags;
        // An assertion that stops the test is needed here: the loop below indexes the table by the
        // expected size, and with a smaller count it would compare slots that no line filled.
        ASSERT_EQ(table.count, static_cast<std::int32_t>(c.flags.size()));
        for (std::size_t i = 0; i < c.flags.size(); ++i) {
            EXPECT_EQ(table.entries[i].name, c.flags[i].name);
            EXPECT_EQ(table.entries[i].value, c.flags[i].value);
        }
        expect_reports(loaded.reports, c.reports);
    }
}

TEST(FlagTable, LinesPastTwoHundredFlagsAreRefused) {
    Fixture fixture;
    // One line more than the table takes. The extra line is reported and skipped, and the 200
    // flags before it stay usable.
    fixture.flags = numbered_lines("F", 201, "|1");
    const Loaded loaded = load(fixture, "loaded flags");
    FlagTable& table = *loaded.game->flags;
    expect_reports(loaded.reports, {"flags.txt:201: ..."});
    EXPECT_EQ(table.count, 200);
    // Opened after loading, so the list checked at the end holds lookup reports alone. F199, in
    // the last slot, is found silently, and the miss on F200 leaves the single entry.
    CapturedReports reports;
    EXPECT_EQ(flag_value(table, "F199", loaded.game->reporting), 1);
    EXPECT_EQ(find_flag(table, "F200", loaded.game->reporting), nullptr);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"Couldn't find flag F200"}));
}

TEST(FlagLookup, FirstExactNameWinsAndAMissReportsOncePerCall) {
    Fixture fixture;
    // SEEN appears twice: both lines are loaded, but lookups stop at the first, so the value 9 is
    // never returned by name.
    fixture.flags = "SEEN|3\nSEEN|9\nLOW|-1\n";
    const Loaded loaded = load(fixture, "loaded flags");
    FlagTable& table = *loaded.game->flags;
    CapturedReports reports;
    EXPECT_EQ(find_flag(table, "SEEN", loaded.game->reporting), &table.entries[0]);
    EXPECT_EQ(flag_value(table, "SEEN", loaded.game->reporting), 3);
    // LOW really holds -1, the same number flag_value returns for a missing flag. Only the report
    // tells the two apart, so the captured list must still be empty after this call and before the
    // misses below.
    EXPECT_EQ(flag_value(table, "LOW", loaded.game->reporting), -1);
    EXPECT_TRUE(reports.take().empty());
    // Names must match in full, including case and trailing spaces, so "seen" and "SEEN " both
    // miss the flag SEEN.
    EXPECT_EQ(flag_value(table, "seen", loaded.game->reporting), -1);
    EXPECT_EQ(flag_value(table, "SEEN ", loaded.game->reporting), -1);
    EXPECT_EQ(find_flag(table, "MISSING", loaded.game->reporting), nullptr);
    EXPECT_EQ(reports.take(),
              (std::vector<std::string>{"Couldn't find flag seen", "Couldn't find flag SEEN ",
                                        "Couldn't find flag MISSING"}));
}

// ---- Rooms -----------------------------------------------------------------

TEST(RoomTable, LinesReadAsTheNameBeforeAnyBar) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
        std::vector<std::string> reports;
    };
    // Only the first column matters for a room. A carriage return stays in the name, giving
    // "HUT\r", because there is no number reading here to stop in front of it. Text after the last
    // newline is never handed to the loader, so it adds no room and no report, while a blank line
    // or one made of bars is handed over and refused for want of a name.
    const std::vector<Case> cases = {
        {"HUT\nYARD\n", {"HUT", "YARD"}, {}},
        {"HUT|ignored|too\n", {"HUT"}, {}},
        {"||HUT||\n", {"HUT"}, {}},
        {"HUT\r\n", {"HUT\r"}, {}},
        {"HUT\nlast line without newline", {"HUT"}, {}},
        {"|\nHUT\n", {"HUT"}, {"rooms.txt:1: ..."}},
        {"HUT\n\n|||\nYARD\n", {"HUT", "YARD"}, {"rooms.txt:2: ...", "rooms.txt:3: ..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture fixture;
        fixture.rooms = c.text;
        fixture.room_ins = "";  // no description to resolve
        const Loaded loaded = load(fixture, "loaded rooms");
        // Creation yields null when no room was loaded, and the next line dereferences the game.
        ASSERT_NE(loaded.game, nullptr);
        const RoomTable& table = *loaded.game->rooms;
        ASSERT_EQ(table.count, static_cast<std::int32_t>(c.names.size()));
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(table.entries[i].name, c.names[i]);
        }
        expect_reports(loaded.reports, c.reports);
    }
}

TEST(RoomTable, LinesPastOneHundredRoomsAreRefused) {
    Fixture fixture;
    fixture.rooms = numbered_lines("R", 101, "");
    // R0 is on the first line and so is the starting room; its description is logged when the game
    // enters it at creation.
    fixture.room_ins = "R0|*|1|Room zero.\n";
    const Loaded loaded = load(fixture, "loaded rooms");
    RoomTable& table = *loaded.game->rooms;
    expect_reports(loaded.reports, {"rooms.txt:101: ..."});
    EXPECT_EQ(table.count, 100);
    CapturedReports reports;
    // Room 100 of the table is R99 at index 99, the last slot; the line for R100 was refused and
    // so cannot be looked up.
    EXPECT_EQ(find_room(table, "R99", loaded.game->reporting), &table.entries[99]);
    EXPECT_EQ(find_room(table, "R100", loaded.game->reporting), nullptr);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"Couldn't find room R100"}));
}

TEST(RoomLookup, FirstExactNameWinsAndOnlyTheStartingRoomIsVisited) {
    Fixture fixture;
    // The name YARD is given to two entries, the first of which is the starting room. Both are
    // kept in the table, at index 0 and index 2.
    fixture.rooms = "YARD\nHUT\nYARD\n";
    fixture.room_ins = "YARD|*|1|A yard.\n";
    const Loaded loaded = load(fixture, "loaded rooms");
    Game& game = *loaded.game;
    RoomTable& table = *game.rooms;
    // The first line is the starting room, entered (and so visited) at creation.
    EXPECT_EQ(game.current_room, &table.entries[0]);
    EXPECT_EQ(game.log->lines, (std::vector<std::string>{"A yard."}));
    EXPECT_TRUE(table.entries[0].visited);
    EXPECT_FALSE(table.entries[1].visited);
    // Being visited belongs to the entry, not to the name: this second YARD stays unvisited
    // although the first one was entered.
    EXPECT_FALSE(table.entries[2].visited);
    CapturedReports reports;
    EXPECT_EQ(find_room(table, "YARD", loaded.game->reporting), &table.entries[0]);
    EXPECT_EQ(find_room(table, "HUT", loaded.game->reporting), &table.entries[1]);
    EXPECT_EQ(find_room(table, "hut", loaded.game->reporting), nullptr);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"Couldn't find room hut"}));
}

TEST(RoomTable, WithoutAnyRoomTheGameIsNotCreated) {
    // Three ways to end up with no room: no text at all, a single line that is refused, and a tail
    // without a newline that the splitter leaves out.
    for (const char* rooms : {"", "|\n", "no newline"}) {
        SCOPED_TRACE(rooms);
        Fixture fixture;
        fixture.rooms = rooms;
        CapturedReports reports;
        EXPECT_EQ(make_game(fixture), nullptr);
        const std::vector<std::string> lines = reports.take();
        // Guards the call to back() below, which is undefined on an empty vector.
        ASSERT_FALSE(lines.empty());
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The last report must be about rooms.txt.
        EXPECT_EQ(lines.back().rfind("rooms.txt", 0), 0u) << lines.back();
        // The items were still loaded, so an empty room table does not stop loading at once; with
        // the rooms report in last place, creation is given up only afterwards.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "loaded items"), lines.end());
    }
}

// ---- Items -----------------------------------------------------------------

std::string place_of(const Item& item) {
    // Folds the two place fields into one word that the tests can compare. No test expects
    // "carried and in ...", so a movement that sets one field and forgets to clear the other shows
    // up as a mismatch.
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
    // Only the exact word "true" makes an item takeable; "TRUE", "true " and "yes" silently give
    // false. A star as the room means nowhere and reports nothing. An unknown room also leaves the
    // item nowhere, but with a report, and the item itself is kept. With a "\r\n" ending the
    // carriage return becomes part of the last column, so "HUT\r" is not found. A sixth column is
    // ignored, while a line with four columns is refused.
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
        // The room column is resolved against these two names while the items load, so each name
        // other than HUT, YARD or the star counts as unknown.
        fixture.rooms = "HUT\nYARD\n";
        fixture.items = c.text;
        const Loaded loaded = load(fixture, "loaded items");
        const ItemTable& table = *loaded.game->items;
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
    const Loaded loaded = load(fixture, "loaded items");
    ItemTable& table = *loaded.game->items;
    expect_reports(loaded.reports, {"items.txt:201: ..."});
    EXPECT_EQ(table.count, 200);
    EXPECT_EQ(find_item(table, "I199"), &table.entries[199]);
    // Unlike find_flag and find_room, find_item is given no reporting object; the null result is
    // what tells the caller of a miss.
    EXPECT_EQ(find_item(table, "I200"), nullptr);
}

// A small world: the player starts in HUT; APPLE lies there, BELL in YARD,
// CANDLE nowhere.
Fixture item_world() {
    Fixture fixture;
    fixture.rooms = "HUT\nYARD\n";
    // Entering HUT logs its description, and the listing of APPLE follows. Those two lines are in
    // the log of each game made from this fixture, and the movement test below counts on them.
    fixture.room_ins = "HUT|*|1|A hut.\nYARD|*|1|A yard.\n";
    fixture.items =
        "APPLE|an apple|true|Red.|HUT\n"
        "BELL|a bell|true|Brass.|YARD\n"
        "CANDLE|a candle|false|Wax.|*\n";
    return fixture;
}

TEST(Items, AnItemInTheStartingRoomIsListedAfterItsDescription) {
    CapturedReports reports;
    const auto game = make_game(item_world());
    // BELL and CANDLE are left out because neither lies in HUT.
    EXPECT_EQ(game->log->lines, (std::vector<std::string>{"A hut.", "There is an apple here."}));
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
    // Movements check neither the item's present place nor whether it is takeable: CANDLE is
    // loaded as not takeable and can still be taken, and BELL can be taken from YARD while the
    // player stands in HUT. A drop needs no earlier take and puts the item in HUT, the current
    // room. Destroying only clears the place, so the entry stays in the table and a later take
    // brings it back. Names that do not match exactly, such as "apple" or "BELL ", change nothing.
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
        // Each case gets a new game, so steps do not carry over. The capture is opened after
        // creation, which keeps the loading reports out of the check that movements report
        // nothing.
        const auto game = make_game(item_world());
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
        // The two lines are the description of HUT and the sentence about the apple, both logged
        // at creation.
        EXPECT_EQ(game->log->lines.size(), 2u) << "movements log nothing";
    }
}

TEST(Items, DropPutsTheItemIntoTheCurrentRoom) {
    const auto game = make_game(item_world());
    Room& yard = game->rooms->entries[1];
    take_item(*game, "APPLE");
    // The player moves between take and drop, so the test can tell the current room from the room
    // the apple came from: it must end in YARD, not back in HUT.
    change_current_room(*game, yard);
    drop_item(*game, "APPLE");
    EXPECT_EQ(game->items->entries[0].room, &yard);
    EXPECT_FALSE(game->items->entries[0].in_inventory);
}

TEST(Items, ADuplicateNameAlwaysMeansTheEarlierItem) {
    Fixture fixture = item_world();
    fixture.items = "APPLE|an apple|true|d|HUT\nAPPLE|a second apple|true|d|YARD\n";
    const auto game = make_game(fixture);
    take_item(*game, "APPLE");
    // Carrying the first APPLE does not change its precedence: lookup still goes by table position
    // and never falls through to the second one, which stays in YARD.
    EXPECT_EQ(find_item(*game->items, "APPLE"), &game->items->entries[0]);
    EXPECT_EQ(place_of(game->items->entries[0]), "carried");
    EXPECT_EQ(place_of(game->items->entries[1]), "YARD");
}

TEST(Items, ListingsFollowTableOrderNotArrivalOrder) {
    const auto game = make_game(item_world());
    Room& hut = game->rooms->entries[0];
    Room& yard = game->rooms->entries[1];
    // Runs one listing and returns only the lines it added, by noting the length of the log
    // beforehand. This keeps the two lines from creation and earlier listings out of each
    // comparison.
    auto listed = [&](auto&& list) {
        const std::size_t from = game->log->lines.size();
        list();
        return log_since(*game, from);
    };
    using Lines = std::vector<std::string>;

    // An empty inventory gets a sentence of its own, whereas a room without items logs nothing, as
    // the check on YARD after the drops shows.
    EXPECT_EQ(listed([&] { check_inventory(*game); }), Lines{"Your inventory is empty."});
    EXPECT_EQ(listed([&] { log_items_in_room(*game, &yard); }), Lines{"There is a bell here."});

    // Dropped in the reverse of table order, so that a listing by arrival would come out
    // differently: the expected order is APPLE, BELL, CANDLE.
    drop_item(*game, "CANDLE");
    drop_item(*game, "BELL");
    EXPECT_EQ(
        listed([&] { log_items_in_room(*game, &hut); }),
        (Lines{"There is an apple here.", "There is a bell here.", "There is a candle here."}));
    EXPECT_EQ(listed([&] { log_items_in_room(*game, &yard); }), Lines{});

    // Again the later entry is taken first, yet the apple must lead the inventory. BELL alone is
    // left in HUT.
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
    // The percent sequences would be altered if the phrase were ever used as a printf format; they
    // must come out exactly as written in the table.
    fixture.items = "ODD|100% %s of %n|true|d|*\n";
    const auto game = make_game(fixture);
    const std::size_t from = game->log->lines.size();
    const Item& odd = game->items->entries[0];
    // The item is nowhere, yet both calls log their sentence: they do not look at its place, so
    // choosing which items to list is up to the caller.
    log_item_in_room(*game, odd);
    log_item_in_inventory(*game, odd);
    EXPECT_EQ(log_since(*game, from), (std::vector<std::string>{"There is 100% %s of %n here.",
                                                                "You have 100% %s of %n."}));
}

}  // namespace
