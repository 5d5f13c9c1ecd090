// Small worlds that the tests of more than one unit play in: the world of
// the predicates and effects, and the world of the rules with its check of
// what a row of commands logs and reports.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_game.hpp"

// The player is in HUT; APPLE lies here, BELL in YARD, CANDLE nowhere, and
// DIARY is carried.
inline std::unique_ptr<Game> predicate_world() {
    Fixture fixture;
    fixture.rooms = "HUT\nYARD\n";
    fixture.flags = "TWO|2\nONE|1\nZERO|0\nMINUS|-1\n";
    fixture.items =
        "APPLE|an apple|true|d|HUT\n"
        "BELL|a bell|true|d|YARD\n"
        "CANDLE|a candle|true|d|*\n"
        "DIARY|a diary|true|d|*\n";
    auto game = make_game(fixture);
    take_item(*game, "DIARY");
    return game;
}

// The world of the rule tests: the player starts in HUT; YARD reads
// differently once LIT is set; APPLE starts nowhere. Words 0..9 in order.
inline Fixture rule_world(const std::string& actions) {
    Fixture fixture;
    fixture.words =
        "LOOK|LOOK,L\n"
        "TAKE|TAKE,GET\n"
        "BOX|BOX,CRATE\n"
        "PUSH|PUSH,PRESS\n"
        "BUTTON|BUTTON\n"
        "HASH|#\n"
        "ATTACK|ATTACK,HIT\n"
        "STRIKE|STRIKE,HIT\n"
        "QUIT|QUIT\n"
        "NORTH|NORTH,N\n";
    fixture.flags = "ON|1\nOFF|0\nLIT|0\n";
    fixture.actions = actions;
    fixture.rooms = "HUT\nYARD\n";
    fixture.room_ins =
        "HUT|*|1|A hut.\n"
        "YARD|*|1|A yard.\n"
        "YARD|ENABLED(LIT)|2|A lit yard.\n";
    fixture.items = "APPLE|an apple|true|d|*\n";
    return fixture;
}

// Commands handled in turn by a fresh rule world of `actions`, with what
// they log and report.
struct CommandCase {
    const char* what;
    std::string actions;
    std::vector<std::string> commands;
    std::vector<std::string> logged;   // after the first room's description
    std::vector<std::string> reports;  // while the commands were handled, in order
};

inline void check_commands(const std::vector<CommandCase>& cases) {
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedReports reports;
        const auto game = make_game(rule_world(c.actions));
        ASSERT_NE(game, nullptr);
        reports.take();
        const std::size_t from = said(*game).size();
        for (const std::string& command : c.commands) {
            run(*game, command);
        }
        EXPECT_EQ(said_since(*game, from), c.logged);
        EXPECT_EQ(reports.take(), c.reports);
    }
}
