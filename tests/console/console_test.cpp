// The window's console: the log and the command line built linked to each
// other and to the game that speaks through them.
#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
