// Snapshots of play: restoring one puts back exactly the state taken, a
// replay from a restored snapshot says and does what the first play did, and
// the text form reads back to the same snapshot or is refused with a reason
// while the game stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../story/story_support.hpp"
#include "snapshot.hpp"
#include "test_game.hpp"

namespace {

const std::vector<std::string> kDeadEnd = {"WEST", "TAKE BARREL", "EAST", "DROP BARREL"};

TEST(Snapshot, RestoreAndReplayGiveTheSameLogAndState) {
    StoryGame story;
    story.play({"OPEN LOCKER", "TAKE HAMMER"});
    const Snapshot saved = take_snapshot(*story.game);
    const std::vector<std::string> first = story.play(kDeadEnd);
    const Snapshot after_first = take_snapshot(*story.game);
    EXPECT_NE(after_first, saved);

    restore_snapshot(*story.game, saved);
    EXPECT_EQ(take_snapshot(*story.game), saved);
    EXPECT_EQ(story.play(kDeadEnd), first);
    EXPECT_EQ(take_snapshot(*story.game), after_first);
    EXPECT_EQ(snapshot_hash(take_snapshot(*story.game)), snapshot_hash(after_first));
}

TEST(Snapshot, TextFormReadsBackToTheSameSnapshot) {
    StoryGame story;
    story.play(walkthrough_commands());
    const Snapshot taken = take_snapshot(*story.game);
    const std::string text = snapshot_to_text(*story.game, taken);
    EXPECT_EQ(text.rfind("greenhold-save 1\nstory " + story.game->version_1_story + "\n", 0), 0u) << text;
    const SnapshotText read = snapshot_from_text(*story.game, text);
    ASSERT_TRUE(read.snapshot.has_value()) << read.error;
    EXPECT_EQ(*read.snapshot, taken);
}

TEST(Snapshot, DamagedOrForeignTextsAreRefusedAndTheGameIsLeftAlone) {
    StoryGame story;
    story.play({"WEST"});
    const std::string good = snapshot_to_text(*story.game, take_snapshot(*story.game));
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string name;
        std::string text;
        std::string reason;  // the start of the reason given
    };
    const std::vector<Case> cases = {
        {"empty", "", "this is not a Greenhold save"},
        {"other file", "hello\n", "this is not a Greenhold save"},
        {"newer version", replaced("greenhold-save 1", "greenhold-save 2"),
         "the save is of another version"},
        {"other tables", replaced("story " + story.game->version_1_story, "story 0000000000000000"),
         "the save belongs to another story"},
        {"truncated", good.substr(0, good.size() / 2), "the save is cut short"},
        {"no final newline", good.substr(0, good.size() - 1), "the save is cut short"},
        {"room out of range", replaced("room 2", "room 17"), "the save's room is no room"},
        {"flag count", replaced("flags 0", "flags"), "the save's \"flags\" line holds 15 values"},
        {"flag not a number", replaced("flags 0", "flags x"), "the save's flag values"},
        {"item place", replaced("items - R2", "items ? R2"), "the save's item places"},
        {"trailing text", good + "more\n", "the save has text after its last line"},
    };
    const Snapshot before = take_snapshot(*story.game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapshotText read = snapshot_from_text(*story.game, c.text);
        EXPECT_FALSE(read.snapshot.has_value());
        EXPECT_EQ(read.error.rfind(c.reason, 0), 0u) << read.error;
        EXPECT_EQ(take_snapshot(*story.game), before);
    }
}

TEST(Snapshot, ATextOfOtherTablesWithTheSameShapeIsRefused) {
    Fixture fixture;
    CapturedReports reports;
    const std::unique_ptr<Game> one = make_game(fixture);
    fixture.room_ins = "HUT|*|1|Another hut.\n";
    const std::unique_ptr<Game> other = make_game(fixture);
    ASSERT_NE(one->version_1_story, other->version_1_story);
    const SnapshotText read =
        snapshot_from_text(*other, snapshot_to_text(*one, take_snapshot(*one)));
    EXPECT_FALSE(read.snapshot.has_value());
}

}  // namespace
