// The player's session on the shipped story and small fixtures: what a move
// is, undo of one or many moves back to the start, restart and restore as
// moves, the end of the story, the steps an autosave keeps and resuming
// from them, and the transcript's lines.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "player_session.hpp"

namespace {

// Each call builds a session of its own from the shipped tables, so a second one serves as an
// untouched start to compare with.
std::unique_ptr<PlayerSession> story() {
    return PlayerSession::create(builtin_tables(), nullptr);
}

// The texts of what was said, kind by kind.
std::vector<std::string> texts(const TurnResult& result, SaidKind kind) {
    std::vector<std::string> found;
    for (const Said& said : result.said) {
        if (said.kind == kind) {
            found.push_back(said.text);
        }
    }
    return found;
}

std::vector<std::string> story_texts(const TurnResult& result) {
    return texts(result, SaidKind::story);
}

// The results are dropped, so a line that is refused or changes nothing goes unnoticed here. Tests
// that count on the moves check the state or the move count afterwards.
void play_all(PlayerSession& session, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        session.play(line);
    }
}

TEST(PlayerSession, ALineIsTypedAndEchoedAndOnlyAChangeIsAMove) {
    auto session = story();
    struct Case {
        std::string line;
        std::string echo;
        bool moved;
    };
    // Done and moved are separate: a line the story can make nothing of, or an empty one, is still
    // done, with its echo first, but is no move. The echo shows what the command line would hold,
    // in capitals and without the characters that can't be typed. The count runs 1, 1, 1, 1, 2.
    const std::vector<Case> cases = {
        {"west", ">WEST", true},
        {"look", ">LOOK", false},
        {"xyzzy!", ">XYZZY", false},
        {"", ">", false},
        {"take, barrel.", ">TAKE BARREL", true},
    };
    std::size_t moves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TurnResult result = session->play(c.line);
        ASSERT_FALSE(result.said.empty());
        EXPECT_EQ(result.said.front(), (Said{SaidKind::echo, c.echo}));
        EXPECT_TRUE(result.done);
        EXPECT_EQ(result.moved, c.moved);
        moves += c.moved ? 1 : 0;
        EXPECT_EQ(session->moves(), moves);
        // The step must carry the count after the turn, as a game kept by its steps has nothing
        // else to place the state by.
        EXPECT_EQ(result.step.moves, moves);
    }
}

TEST(PlayerSession, UndoTakesBackTheLastMoveNotALineThatChangedNothing) {
    auto session = story();
    play_all(*session, {"WEST", "TAKE BARREL", "EAST", "DROP BARREL"});
    const std::string dropped = session->save_text();
    // This line changes nothing, so it is no move and the undo below takes back DROP BARREL
    // instead. The inventory at the end proves it: the barrel is in hand again.
    EXPECT_EQ(story_texts(session->play("TAKE BARREL")),
              std::vector<std::string>{"I don't know how to TAKE BARREL"});
    const TurnResult undone = session->undo(1);
    EXPECT_TRUE(undone.moved);
    EXPECT_EQ(texts(undone, SaidKind::note), std::vector<std::string>{"Took back 1 move."});
    EXPECT_EQ(story_texts(undone).size(), 1u) << "the room described again";
    EXPECT_NE(session->save_text(), dropped);
    EXPECT_EQ(story_texts(session->play("I")),
              std::vector<std::string>{"You have a barrel of water."});
}

TEST(PlayerSession, UndoOfMoreMovesThanThereAreGoesToTheStartAndThenIsRefused) {
    auto session = story();
    const std::string start = session->save_text();
    play_all(*session, {"WEST", "TAKE BARREL", "EAST"});
    EXPECT_EQ(texts(session->undo(2), SaidKind::note),
              std::vector<std::string>{"Took back 2 moves."});
    // Of three moves two are already taken back, so one is left and the note counts what was
    // really undone, not the million asked for.
    EXPECT_EQ(texts(session->undo(1000000), SaidKind::note),
              std::vector<std::string>{"Took back all 1 move: this is the start."});
    EXPECT_EQ(session->save_text(), start);
    const TurnResult refused = session->undo(1);
    EXPECT_FALSE(refused.done);
    EXPECT_FALSE(refused.moved);
    // A refused undo says its reason and nothing else: the room isn't described again.
    EXPECT_EQ(refused.said,
              (std::vector<Said>{{SaidKind::problem, "nothing to take back; this is the start"}}));
    EXPECT_EQ(session->save_text(), start);
}

TEST(PlayerSession, RestartIsAMoveThatUndoTakesBack) {
    auto session = story();
    const std::string start = session->save_text();
    play_all(*session, {"OPEN LOCKER", "TAKE HAMMER"});
    const std::string played = session->save_text();
    const TurnResult restarted = session->restart();
    EXPECT_TRUE(restarted.moved);
    EXPECT_EQ(texts(restarted, SaidKind::note), std::vector<std::string>{"Starting again."});
    EXPECT_EQ(story_texts(restarted), story_texts(session->opening()));
    // The save text equals the start's even though three moves lie behind it, so it holds the
    // state and not the history. The history is kept across a restart: the two moves and the
    // restart make three, and one undo brings the played game back.
    EXPECT_EQ(session->save_text(), start);
    EXPECT_EQ(session->moves(), 3u);
    session->undo(1);
    EXPECT_EQ(session->save_text(), played);
    // At the start a restart changes nothing, and is no move.
    auto fresh = story();
    EXPECT_FALSE(fresh->restart().moved);
    EXPECT_EQ(fresh->moves(), 0u);
}

TEST(PlayerSession, RestoreIsAMoveAndAForeignTextIsRefusedWithNothingChanged) {
    auto session = story();
    play_all(*session, {"OPEN LOCKER", "TAKE HAMMER"});
    const std::string saved = session->save_text();
    play_all(*session, {"WEST"});
    const std::string west = session->save_text();
    // The name given is used for the note; the state comes from the text alone. As with a restart,
    // the history before it stays, so undo(1) leads back to the west room.
    const TurnResult restored = session->restore(saved, "my.save");
    EXPECT_TRUE(restored.moved);
    EXPECT_EQ(texts(restored, SaidKind::note), std::vector<std::string>{"Restored my.save."});
    EXPECT_EQ(session->save_text(), saved);
    session->undo(1);
    EXPECT_EQ(session->save_text(), west);

    // The text names story 0, which isn't this story. A refusal must come before anything is
    // replaced, which the save text checks at the end.
    const TurnResult refused = session->restore("greenhold-save 2\nstory 0\n", "other.save");
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.said.size(), 1u);
    EXPECT_EQ(refused.said[0].kind, SaidKind::problem);
    EXPECT_EQ(refused.said[0].text.rfind("the save belongs to another story", 0), 0u);
    EXPECT_EQ(session->save_text(), west);
}

TEST(PlayerSession, AfterAQuitOnlyUndoRestartAndRestoreGoOn) {
    auto session = story();
    play_all(*session, {"OPEN LOCKER"});
    const TurnResult quit = session->play("QUIT");
    // QUIT changes the state, so it counts as a move. That is why one undo is enough to go on
    // playing after it.
    EXPECT_TRUE(quit.moved);
    EXPECT_EQ(quit.end, StoryEnd::quit);
    const std::string ended = session->save_text();
    const TurnResult refused = session->play("LOOK");
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.end, StoryEnd::quit);
    // The refused line isn't echoed, as it was never typed into the game.
    EXPECT_EQ(texts(refused, SaidKind::echo), std::vector<std::string>{});
    EXPECT_EQ(session->undo(1).end, StoryEnd::none);
    EXPECT_TRUE(session->play("TAKE HAMMER").moved);

    // A restored game that had ended says so, and undo takes the restore back.
    const TurnResult restored = session->restore(ended, "ended.save");
    EXPECT_EQ(restored.end, StoryEnd::quit);
    EXPECT_EQ(texts(restored, SaidKind::note),
              (std::vector<std::string>{"Restored ended.save.",
                                        "The saved game had ended: undo goes back to before the "
                                        "restore, restart plays the story again."}));
    EXPECT_FALSE(session->play("I").done);
    // The refused "I" was no move, so one undo takes back the restore itself and lands in the game
    // where the hammer had been taken.
    EXPECT_EQ(session->undo(1).end, StoryEnd::none);
    EXPECT_EQ(story_texts(session->play("I")), std::vector<std::string>{"You have a hammer."});
}

TEST(PlayerSession, TheGoalRoomEndsTheStoryAndTypingGoesOn) {
    // A story of two rooms: the start HUT, and END, where GO leads in one move.
    auto session =
        PlayerSession::create(TableTexts{"LOOK|LOOK\nGO|GO\n", "", "GO|*|1|You go.|GOTO(END)\n",
                                         "HUT\nEND\n", "HUT|*|1|A hut.\nEND|*|1|The end.\n", ""},
                              nullptr);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->opening().end, StoryEnd::none);
    EXPECT_EQ(session->play("GO").end, StoryEnd::goal);
    // Unlike after a quit, a line typed in the goal room is still carried out, and its result goes
    // on reporting the goal.
    const TurnResult looked = session->play("LOOK");
    EXPECT_TRUE(looked.done);
    EXPECT_EQ(looked.end, StoryEnd::goal);
}

// A game kept by its steps, as an autosave keeps it: each new state's text
// once, and the path of state numbers the steps lead to.
struct Kept {
    std::vector<std::string> states;
    std::vector<std::uint32_t> path;

    // Must be given every result in turn, the opening first. Cutting the path to `moves` entries
    // and adding the state covers all cases: the opening gives {0}, a move to a new state {0, 1},
    // a LOOK there replaces the last 1 with 1, and an undo cuts back to {0}. The path is thus one
    // longer than the move count. A state seen before adds a number to the path but no text. If a
    // result were left out, resize could fill the gap with zeros.
    void keep(const PlayerSession& session, const TurnResult& result) {
        if (result.step.new_state) {
            ASSERT_EQ(result.step.state, states.size()) << "states are numbered as first seen";
            states.push_back(session.state_text(result.step.state));
        }
        path.resize(result.step.moves);
        path.push_back(result.step.state);
    }
};

TEST(PlayerSession, AGameKeptByItsStepsResumesWithItsUndoHistory) {
    const std::vector<std::string> words = {
        "N",           "S",           "E",           "W",    "TAKE BARREL",
        "DROP BARREL", "OPEN LOCKER", "TAKE HAMMER", "LOOK", "I"};
    // A fixed seed gives the same games on each run, and taking remainders instead of a standard
    // distribution keeps them the same across libraries.
    std::mt19937 random(21);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto session = story();
        Kept kept;
        kept.keep(*session, session->opening());
        for (int turn = 0; turn < 60; ++turn) {
            // Out of 20 rolls one undoes 1 to 4 moves, one restarts and the rest type a line.
            // Undos at the start are refused, yet their results are kept too, so a refused turn's
            // step must still name the current state and count.
            const unsigned roll = random() % 20;
            const TurnResult result = roll == 0   ? session->undo(1 + random() % 4)
                                      : roll == 1 ? session->restart()
                                                  : session->play(words[random() % words.size()]);
            kept.keep(*session, result);
        }
        auto resumed = story();
        const Resumed taken = resumed->resume(kept.states, kept.path);
        // The message reads the optional, which is fine because it is evaluated when the check
        // fails, and then there is a reason in it.
        ASSERT_FALSE(taken.refused.has_value()) << *taken.refused;
        EXPECT_FALSE(taken.other_version);
        EXPECT_EQ(resumed->save_text(), session->save_text());
        EXPECT_EQ(resumed->moves(), session->moves());
        // Equal save texts prove just the present state. Undoing both games move by move to the
        // start compares the whole history, and the state numbers have to agree as well, since an
        // autosave goes on using them after a resume.
        while (session->moves() > 0) {
            const TurnResult expected = session->undo(1);
            const TurnResult actual = resumed->undo(1);
            EXPECT_EQ(actual.said, expected.said);
            EXPECT_EQ(actual.step.state, expected.step.state);
            EXPECT_EQ(resumed->save_text(), session->save_text());
        }
    }
}

TEST(PlayerSession, AKeptGameThatNamesNoStateIsRefusedWithNothingChanged) {
    auto session = story();
    play_all(*session, {"WEST"});
    const std::string before = session->save_text();
    // A valid state text, so the first two cases can be refused for their path alone. With one
    // state, 0 is the one number a path may hold, so {0, 1} points past the end.
    const std::string start = story()->save_text();
    struct Case {
        std::string what;
        std::vector<std::string> states;
        std::vector<std::uint32_t> path;
    };
    const std::vector<Case> cases = {
        {"a number past the states", {start}, {0, 1}},
        {"no path", {start}, {}},
        {"no states", {}, {0}},
        {"a damaged state", {"greenhold-save 2\nstory x\n"}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(session->resume(c.states, c.path).refused.has_value());
        EXPECT_EQ(session->save_text(), before);
        // The session has one move of its own, which a refused resume must leave in place together
        // with the state.
        EXPECT_EQ(session->moves(), 1u);
    }
}

TEST(PlayerSession, TranscriptLinesBreakEchoesAndStoryTextsButNotNotes) {
    struct Case {
        SaidKind kind;
        const char* text;
        std::vector<std::string> lines;
    };
    // A text breaks at the last space that fits, and that space is dropped: the first line has 58
    // characters, and "stares." would bring it to 66. An echo without spaces is cut at the width
    // instead. A note stays on one line however long it is, and a problem gives no line at all.
    const std::vector<Case> cases = {
        {SaidKind::story,
         "You wave at the robot, which does not wave back at you. It stares.",
         {"You wave at the robot, which does not wave back at you. It", "stares."}},
        {SaidKind::echo,
         ">AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
         {">AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "AAAAAAA"}},
        {SaidKind::note,
         "Restored /a/long/path/with spaces in it/and more of it/than fits.save.",
         {"Restored /a/long/path/with spaces in it/and more of it/than fits.save."}},
        {SaidKind::problem, "nothing to take back", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        // The views are copied into strings because the Said is a temporary that is gone after
        // this statement, before the lines are compared.
        for_each_transcript_line(Said{c.kind, c.text},
                                 [&lines](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

}  // namespace
