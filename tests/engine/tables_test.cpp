// The list of the six tables: each once, in load order, with its file name
// and progress line, and each loader reading its own text under its kind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine_game.hpp"
#include "tables.hpp"

namespace {

TEST(TableKinds, ListTheSixTablesOnceEachInLoadOrder) {
    struct Expected {
        TableId id;
        std::string file_name;
        std::string progress_line;
    };
    const std::vector<Expected> expected = {
        {TableId::words, "words.txt", "loaded words"},
        {TableId::flags, "flags.txt", "loaded flags"},
        {TableId::actions, "actions.txt", "loaded actions"},
        {TableId::rooms, "rooms.txt", "loaded rooms"},
        {TableId::room_ins, "room_ins.txt", "loaded room ins"},
        {TableId::items, "items.txt", "loaded items"},
    };
    ASSERT_EQ(kTableKinds.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].file_name);
        EXPECT_EQ(kTableKinds[i].id, expected[i].id);
        EXPECT_EQ(kTableKinds[i].file_name, expected[i].file_name);
        EXPECT_EQ(kTableKinds[i].progress_line, expected[i].progress_line);
        EXPECT_EQ(&table_kind(expected[i].id), &kTableKinds[i]);
    }
}

// Each table's text starts with a line refused for a control byte of its
// own, 0x01 for the words to 0x06 for the items: each refusal must name the
// file of the table whose text held that byte, and be followed by that
// table's progress line, table after table in load order.
TEST(TableKinds, EachLoaderReadsItsOwnTextAndReportsUnderItsKind) {
    Fixture fixture;
    std::string* texts[] = {&fixture.words, &fixture.flags,    &fixture.actions,
                            &fixture.rooms, &fixture.room_ins, &fixture.items};
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < kTableKinds.size(); ++i) {
        texts[i]->insert(0, "bad" + std::string(1, static_cast<char>(i + 1)) + "\n");
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(i + 1));
        expected.push_back(std::string(kTableKinds[i].file_name) +
                           ":1: the line holds the control byte " + byte +
                           ", which no table text may hold; line refused");
        expected.push_back(std::string(kTableKinds[i].progress_line));
    }
    CapturedReports reports;
    ASSERT_NE(make_game(fixture), nullptr);
    EXPECT_EQ(reports.take(), expected);
}

}  // namespace
