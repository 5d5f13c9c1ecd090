// Snapshots of play: restoring one puts back exactly the state taken, a
// replay from a restored snapshot says and does what the first play did; the
// text form reads back to the same snapshot, survives edits of the story that
// keep its names, is refused with a reason naming what was refused (control
// bytes escaped) while the game stays as it was; version 1 texts still read
// into the tables they were made of.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine_game.hpp"
#include "snapshot.hpp"

namespace {

const std::vector<std::string> kDeadEnd = {"WEST", "TAKE BARREL", "EAST", "DROP BARREL"};

std::vector<std::string> play(Game& game, const std::vector<std::string>& commands) {
    std::vector<std::string> texts;
    for (const std::string& command : commands) {
        const std::vector<std::string> answered = answer(game, command);
        texts.insert(texts.end(), answered.begin(), answered.end());
    }
    return texts;
}

// The built-in tables with `from` replaced by `to` in the text of `table`.
struct EditedStory {
    std::string words, flags, actions, rooms, room_ins, items;
    EditedStory() {
        const TableTexts builtin = builtin_tables();
        words = builtin.words;
        flags = builtin.flags;
        actions = builtin.actions;
        rooms = builtin.rooms;
        room_ins = builtin.room_ins;
        items = builtin.items;
    }
    EditedStory& edit(std::string EditedStory::*table, const std::string& from,
                      const std::string& to) {
        std::string& text = this->*table;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
        return *this;
    }
    TableTexts texts() const { return {words, flags, actions, rooms, room_ins, items}; }
};

// A fresh game of `tables`, played through `commands`, and its save text.
struct Played {
    CapturedReports reports;
    std::unique_ptr<Game> game;
    Snapshot start;
    Played(const TableTexts& tables, const std::vector<std::string>& commands)
        : game(make_game(tables)), start(take_snapshot(*game)) {
        play(*game, commands);
    }
    std::string save() const { return snapshot_to_text(*game, take_snapshot(*game)); }
    SnapshotText read(const std::string& text) const {
        return snapshot_from_text(*game, text, start);
    }
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(Snapshot, RestoreAndReplayGiveTheSameTextsAndState) {
    Played story(builtin_tables(), {"OPEN LOCKER", "TAKE HAMMER"});
    const Snapshot saved = take_snapshot(*story.game);
    const std::vector<std::string> first = play(*story.game, kDeadEnd);
    const Snapshot after_first = take_snapshot(*story.game);
    EXPECT_NE(after_first, saved);

    restore_snapshot(*story.game, saved);
    EXPECT_EQ(take_snapshot(*story.game), saved);
    EXPECT_EQ(play(*story.game, kDeadEnd), first);
    EXPECT_EQ(take_snapshot(*story.game), after_first);
    EXPECT_EQ(snapshot_hash(take_snapshot(*story.game)), snapshot_hash(after_first));
}

TEST(Snapshot, TextFormNamesTheStateAndReadsBackToTheSameSnapshot) {
    Played story(builtin_tables(), {"OPEN LOCKER", "TAKE HAMMER", "WEST", "TAKE BARREL"});
    const std::string text = story.save();
    EXPECT_EQ(text.rfind("greenhold-save 2\nstory " + story.game->story + "\nversion " +
                             story.game->version + "\nroom WEST_YARD\nquit 0\nvisited HUT\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\nitem HAMMER|carried\n"), std::string::npos) << text;
    EXPECT_NE(text.find("|nowhere\n"), std::string::npos) << text;
    const SnapshotText read = story.read(text);
    ASSERT_TRUE(read.snapshot.has_value()) << read.error;
    EXPECT_FALSE(read.other_version);
    EXPECT_EQ(*read.snapshot, take_snapshot(*story.game));
}

TEST(Snapshot, ATextLeavingOutWhatHoldsItsBaseValueReadsBackWithThatBase) {
    Played story(builtin_tables(), {"OPEN LOCKER", "TAKE HAMMER", "WEST"});
    const Snapshot now = take_snapshot(*story.game);
    const std::string compact = snapshot_to_text(*story.game, now, &story.start);
    EXPECT_LT(compact.size(), story.save().size() / 2) << compact;
    EXPECT_NE(compact.find("\nflag FOOTLOCKER_OPEN|1\n"), std::string::npos) << compact;
    EXPECT_EQ(compact.find("|0\n"), std::string::npos)
        << "flags at their start values are left out";
    const SnapshotText read = story.read(compact);
    ASSERT_TRUE(read.snapshot.has_value()) << read.error;
    EXPECT_EQ(*read.snapshot, now);
}

TEST(Snapshot, DamagedOrForeignTextsAreRefusedWithAReasonAndTheGameIsLeftAlone) {
    Played story(builtin_tables(), {"WEST"});
    const std::string good = story.save();
    struct Case {
        std::string name;
        std::string text;
        std::string reason;  // the start of the reason given
    };
    const std::vector<Case> cases = {
        {"empty", "", "this is not a Greenhold save"},
        {"other file", "hello\n", "this is not a Greenhold save"},
        {"header alone", "greenhold-save 2", "the save is cut short after its first line"},
        {"newer version", replaced(good, "greenhold-save 2", "greenhold-save 3"),
         "the save is of another version (\"greenhold-save 3\")"},
        {"control bytes in the header",
         replaced(good, "greenhold-save 2", "greenhold-save \x1b[2J\a"),
         "the save is of another version (\"greenhold-save \\x1b[2J\\x07\")"},
        {"carriage returns", replaced(good, "greenhold-save 2\n", "greenhold-save 2\r\n"),
         "the save's lines end in a carriage return and a newline (\"greenhold-save 2\\r\")"},
        {"other story", replaced(good, "story " + story.game->story, "story \x1b]0;x\a"),
         "the save belongs to another story (\"\\x1b]0;x\\x07\", not "},
        {"truncated", good.substr(0, good.size() / 2), "the save is cut short"},
        {"no final newline", good.substr(0, good.size() - 1), "the save is cut short"},
        {"no version", replaced(good, "version ", "versio "), "the save has no \"version\" line"},
        {"room gone", replaced(good, "room WEST_YARD", "room ATTIC"),
         "the save names the room \"ATTIC\", which the story does not have"},
        {"flag gone", replaced(good, "\nflag ", "\nflag NO_SUCH_FLAG|1\nflag "),
         "the save names the flag \"NO_SUCH_FLAG\""},
        {"flag twice",
         replaced(good, "\nitem ",
                  "\n" +
                      good.substr(good.find("flag "),
                                  good.find('\n', good.find("flag ")) - good.find("flag ")) +
                      "\nitem "),
         "the save names the flag"},
        {"flag not a number", replaced(good, "|0\n", "|x\n"), "the save's value of the flag"},
        {"flag past 32 bits", replaced(good, "|0\n", "|2147483648\n"),
         "the save's value of the flag"},
        {"item gone", replaced(good, "\nitem ", "\nitem CROWN|carried\nitem "),
         "the save names the item \"CROWN\""},
        {"item place", replaced(good, "|nowhere", "|lost"), "the save's place of the item"},
        {"item in a room gone", replaced(good, "|nowhere", "|in ATTIC"),
         "the save names the room \"ATTIC\""},
        {"unknown line", good + "weather fine\n",
         "the save has a line it does not know: \"weather fine\""},
    };
    const Snapshot before = take_snapshot(*story.game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapshotText read = story.read(c.text);
        EXPECT_FALSE(read.snapshot.has_value());
        EXPECT_EQ(read.error.rfind(c.reason, 0), 0u) << read.error;
        for (const char byte : read.error) {
            EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20) << read.error;
        }
        EXPECT_EQ(take_snapshot(*story.game), before);
    }
}

TEST(Snapshot, EditsThatKeepTheNamesKeepTheSave) {
    Played saved(builtin_tables(), {"OPEN LOCKER", "TAKE HAMMER", "WEST", "TAKE BARREL"});
    const std::string text = saved.save();
    struct Case {
        std::string name;
        EditedStory story;
    };
    const std::vector<Case> cases = {
        {"a message fixed", EditedStory().edit(&EditedStory::actions, "you take it with you.",
                                               "you take it with you!")},
        {"a rule added",
         EditedStory().edit(&EditedStory::actions, "QUIT|", "DANCE|*|1|You dance.|\nQUIT|")},
        {"a room added",
         EditedStory().edit(&EditedStory::rooms, "EAST_YARD\n", "EAST_YARD\nCELLAR\n")},
        {"a flag added", EditedStory().edit(&EditedStory::flags, "\n", "\nSUNNY|7\n")},
        {"an item added",
         EditedStory().edit(&EditedStory::items, "\n", "\nSPADE|a spade|true|A spade.|HUT\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played edited(c.story.texts(), {});
        EXPECT_EQ(edited.game->story, saved.game->story) << "the same story";
        EXPECT_NE(edited.game->version, saved.game->version) << "in another version";
        const SnapshotText read = edited.read(text);
        ASSERT_TRUE(read.snapshot.has_value()) << read.error;
        EXPECT_TRUE(read.other_version);
        restore_snapshot(*edited.game, *read.snapshot);
        EXPECT_EQ(edited.game->current_room->name, "WEST_YARD");
        EXPECT_EQ(answer(*edited.game, "I"),
                  (std::vector<std::string>{"You have a hammer.", "You have a barrel of water."}));
    }
    // What the save does not name keeps its value at the start.
    Played added(EditedStory().edit(&EditedStory::flags, "\n", "\nSUNNY|7\n").texts(), {});
    const SnapshotText read = added.read(text);
    ASSERT_TRUE(read.snapshot.has_value());
    restore_snapshot(*added.game, *read.snapshot);
    EXPECT_EQ(flag_value(*added.game->flags, "SUNNY", added.game->reporting), 7);
}

TEST(Snapshot, ARoomTheSaveStandsInThatIsGoneIsRefusedByName) {
    Played saved(builtin_tables(), {"WEST"});
    Played edited(EditedStory().edit(&EditedStory::rooms, "WEST_YARD\n", "WESTERN_YARD\n").texts(),
                  {});
    const SnapshotText read = edited.read(saved.save());
    EXPECT_FALSE(read.snapshot.has_value());
    EXPECT_EQ(read.error, "the save names the room \"WEST_YARD\", which the story does not have");
}

TEST(Snapshot, AnotherStoryIsToldApartByItsFirstRoom) {
    Fixture fixture;
    Played one(fixture.texts(), {});
    fixture.rooms = "CABIN\n";
    fixture.room_ins = "CABIN|*|1|A cabin.\n";
    Played other(fixture.texts(), {});
    EXPECT_NE(one.game->story, other.game->story);
    const SnapshotText read = other.read(one.save());
    EXPECT_FALSE(read.snapshot.has_value());
    EXPECT_EQ(read.error.rfind("the save belongs to another story", 0), 0u) << read.error;
}

// A save as version 1 wrote it, of the built-in story after WEST, TAKE BARREL.
std::string version_1_save(const Game& game) {
    return "greenhold-save 1\nstory " + game.version_1_story +
           "\nroom 2\nquit 0\nvisited 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
           "flags 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nitems - I - - R7 - - -\n";
}

TEST(Snapshot, AVersion1SaveRestoresIntoTheUnchangedStoryItCameFrom) {
    Played story(builtin_tables(), {"WEST", "TAKE BARREL"});
    EXPECT_EQ(story.game->version_1_story, "ada0a0fd0693a079") << "as version 1 named the story";
    const SnapshotText read = story.read(version_1_save(*story.game));
    ASSERT_TRUE(read.snapshot.has_value()) << read.error;
    EXPECT_EQ(*read.snapshot, take_snapshot(*story.game));

    Played edited(
        EditedStory().edit(&EditedStory::actions, "you take it with you.", "you take it!").texts(),
        {});
    const SnapshotText refused = edited.read(version_1_save(*story.game));
    EXPECT_FALSE(refused.snapshot.has_value());
    EXPECT_EQ(
        refused.error.rfind("the save belongs to another story (tables \"ada0a0fd0693a079\"", 0),
        0u)
        << refused.error;
}

// Version 1's fingerprint mixed each 8-byte lane as (lane ^ chunk) * M, so a
// change of one chunk is undone by a change of the next one: 16 bytes that
// give another text the same fingerprint. The story's version tells them apart.
TEST(Snapshot, TextsThatForgeTheVersion1FingerprintHaveAnotherVersion) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    Fixture fixture;
    fixture.room_ins = "HUT|*|1|A hut with a long description, long enough for two lanes.\n";
    std::string forged = fixture.room_ins;
    // Lane 0 takes bytes 0-7, 16-23 and 32-39 of the text in its first three
    // steps: change 16-23 and make 32-39 cancel the change.
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, forged.data() + 16, 8);
    std::memcpy(&b, forged.data() + 32, 8);
    Played original(fixture.texts(), {});
    // The lane before the text, replaying the fingerprint over the texts
    // that come first.
    std::uint64_t lane = 0x243F6A8885A308D3ull;
    std::uint64_t other_lane = 0x13198A2E03707344ull;
    for (const std::string* text :
         {&fixture.words, &fixture.flags, &fixture.actions, &fixture.rooms}) {
        std::size_t i = 0;
        for (; i + 16 <= text->size(); i += 16) {
            std::uint64_t chunk[2];
            std::memcpy(chunk, text->data() + i, 16);
            lane = (lane ^ chunk[0]) * kMultiplier;
            other_lane = (other_lane ^ chunk[1]) * kMultiplier;
        }
        std::uint64_t tail[2] = {0, 0};
        std::memcpy(tail, text->data() + i, text->size() - i);
        lane = (lane ^ tail[0] ^ (other_lane >> 29)) * kMultiplier;
        other_lane = (other_lane ^ tail[1] ^ text->size()) * kMultiplier;
    }
    std::uint64_t first = 0;
    std::memcpy(&first, forged.data(), 8);
    lane = (lane ^ first) * kMultiplier;  // after the step at byte 0
    const std::uint64_t before = (lane ^ a) * kMultiplier;
    const std::uint64_t changed_a = a ^ 0x0101010101010101ull;
    const std::uint64_t changed = (lane ^ changed_a) * kMultiplier;
    const std::uint64_t changed_b = b ^ before ^ changed;
    std::memcpy(forged.data() + 16, &changed_a, 8);
    std::memcpy(forged.data() + 32, &changed_b, 8);
    ASSERT_NE(forged, fixture.room_ins);
    fixture.room_ins = forged;
    Played forgery(fixture.texts(), {});
    EXPECT_EQ(forgery.game->version_1_story, original.game->version_1_story)
        << "the forgery works on version 1's fingerprint";
    EXPECT_NE(forgery.game->version, original.game->version);
}

}  // namespace
