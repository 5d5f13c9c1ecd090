// The window's console: the log and the command line built linked to each
// other and to the game that speaks through them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "test_game.hpp"

namespace {

TEST(GameCreate, LinksTheConsoleBothWays) {
    CapturedReports reports;
    std::unique_ptr<Game> game = make_game(Fixture{});
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->input->log, game->log);
    EXPECT_EQ(game->log->input, game->input);
    EXPECT_EQ(game->input->game, game.get());
    EXPECT_EQ(game->input->length, 0);
    EXPECT_STREQ(game->input->text.data(), ">");
    EXPECT_EQ(game->input->position.x, 20.0f);
    EXPECT_EQ(game->input->position.y, 400.0f);
}

TEST(GameCreate, ShippedTablesShowTheHutInLinesOfTheLogWidth) {
    CapturedReports reports;
    std::unique_ptr<Game> game = make_game(builtin_tables());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(reports.lines.size(), 6u);
    EXPECT_EQ(game->current_room->name, "HUT");
    EXPECT_FALSE(game->log->lines.empty());
    for (const std::string& line : game->log->lines) {
        EXPECT_LE(line.size(), 60u);
        EXPECT_EQ(line.find("There is"), std::string::npos);
    }
    EXPECT_STREQ(typed_text(*game->input), "");
}

}  // namespace
