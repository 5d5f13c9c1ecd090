// The command parser: a command cut at runs of spaces, and only its first
// four pieces looked up, each into its own slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_game.hpp"
#include "game.hpp"
#include "parse.hpp"
#include "report_checks.hpp"

namespace {

TEST(Parse, CutsAtRunsOfSpacesAndLooksUpOnlyTheFirstFourPieces) {
    const Loaded loaded = load_words(
        "LOOK|LOOK,L\n"
        "TAKE|TAKE,GET\n"
        "BOX|BOX\n"
        "ODD|B C\n");
    Game& game = *loaded.game;
    const Word* look = &game.words->entries[0];
    const Word* take = &game.words->entries[1];
    const Word* box = &game.words->entries[2];
    struct Case {
        std::string command;
        ParsedCommand slots;
        std::vector<std::string> reports;
    };
    const std::vector<Case> cases = {
        {"LOOK", {look, nullptr, nullptr, nullptr}, {}},
        {"L", {look, nullptr, nullptr, nullptr}, {}},
        {"  TAKE    BOX  ", {take, box, nullptr, nullptr}, {}},
        {"GET BOX LOOK TAKE", {take, box, look, take}, {}},
        // An unmatched first piece leaves slot 1 empty and shifts nothing.
        {"FOO TAKE BOX", {nullptr, take, box, nullptr}, {"Can't find FOO"}},
        {"LOOK A B C D E",
         {look, nullptr, nullptr, nullptr},
         {"Can't find A", "Can't find B", "Can't find C"}},
        {"LOOK BOX TAKE BOX NOPE ALSO", {look, box, take, box}, {}},
        {"     ", {nullptr, nullptr, nullptr, nullptr}, {}},
        {"look", {nullptr, nullptr, nullptr, nullptr}, {"Can't find look"}},
        // Only the space separates: a synonym holding one is out of reach.
        {"B C", {nullptr, nullptr, nullptr, nullptr}, {"Can't find B", "Can't find C"}},
        {"TAKE\tBOX", {nullptr, nullptr, nullptr, nullptr}, {"Can't find TAKE\tBOX"}},
        {"%s %n", {nullptr, nullptr, nullptr, nullptr}, {"Can't find %s", "Can't find %n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CapturedReports reports;
        EXPECT_EQ(parse(game, c.command), c.slots);
        EXPECT_EQ(reports.take(), c.reports);
    }
}

}  // namespace
