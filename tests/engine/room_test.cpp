// The room table: reading its lines as the name before any bar, refusing
// broken ones and those past its capacity, lookups in table order, and the
// game that does not start without a room.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_game.hpp"
#include "game.hpp"
#include "report_checks.hpp"
#include "room.hpp"

namespace {

TEST(RoomTable, LinesReadAsTheNameBeforeAnyBar) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
        std::vector<std::string> reports;
    };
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
        const Loaded loaded = load_fixture(fixture, "loaded rooms");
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
    fixture.room_ins = "R0|*|1|Room zero.\n";
    const Loaded loaded = load_fixture(fixture, "loaded rooms");
    RoomTable& table = *loaded.game->rooms;
    expect_reports(loaded.reports, {"rooms.txt:101: ..."});
    EXPECT_EQ(table.count, 100);
    CapturedReports reports;
    EXPECT_EQ(find_room(table, "R99", loaded.game->reporting), &table.entries[99]);
    EXPECT_EQ(find_room(table, "R100", loaded.game->reporting), nullptr);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"Couldn't find room R100"}));
}

TEST(RoomLookup, FirstExactNameWinsAndOnlyTheStartingRoomIsVisited) {
    Fixture fixture;
    fixture.rooms = "YARD\nHUT\nYARD\n";
    fixture.room_ins = "YARD|*|1|A yard.\n";
    const Loaded loaded = load_fixture(fixture, "loaded rooms");
    Game& game = *loaded.game;
    RoomTable& table = *game.rooms;
    // The first line is the starting room, entered (and so visited) at creation.
    EXPECT_EQ(game.current_room, &table.entries[0]);
    EXPECT_EQ(said(game), (std::vector<std::string>{"A yard."}));
    EXPECT_TRUE(table.entries[0].visited);
    EXPECT_FALSE(table.entries[1].visited);
    EXPECT_FALSE(table.entries[2].visited);
    CapturedReports reports;
    EXPECT_EQ(find_room(table, "YARD", loaded.game->reporting), &table.entries[0]);
    EXPECT_EQ(find_room(table, "HUT", loaded.game->reporting), &table.entries[1]);
    EXPECT_EQ(find_room(table, "hut", loaded.game->reporting), nullptr);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"Couldn't find room hut"}));
}

TEST(RoomTable, WithoutAnyRoomTheGameIsNotCreated) {
    for (const char* rooms : {"", "|\n", "no newline"}) {
        SCOPED_TRACE(rooms);
        Fixture fixture;
        fixture.rooms = rooms;
        CapturedReports reports;
        EXPECT_EQ(make_game(fixture), nullptr);
        const std::vector<std::string> lines = reports.take();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("rooms.txt", 0), 0u) << lines.back();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "loaded items"), lines.end());
    }
}

}  // namespace
