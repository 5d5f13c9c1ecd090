// The warning that the story can no longer be won, as a player meets it:
// random plays typed into greenhold-play (and into its WebAssembly build
// under node, the page's engine and session), each warning checked against
// the exact set of dead states of the symbolic search (greenhold-check
// --dead-states): one after each move from a winnable state into a dead
// one, none anywhere else. On the shipped story and on random small stories
// with dead ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "check_runner.hpp"
#include "greenhold.hpp"
#include "model/resolved_rules.hpp"
#include "search_fixture.hpp"
#include "symbolic/dead_states.hpp"

namespace check_test {
namespace {

struct Play {
    std::vector<std::string> lines;  // typed into greenhold-play, "/restart" between plays
    std::vector<bool> warned;        // by line: a warning must follow it
    std::size_t warnings = 0;
};

bool is_dead(const DeadStates& dead, const Snapshot& state) {
    return std::any_of(dead.states.begin(), dead.states.end(),
                       [&](const DeadState& d) { return dead_state_matches(d, state); });
}

// Random plays that mostly make moves (a command whose winning rule changes
// something), now and then one that does nothing, never quit and end in the
// goal room (the dead set holds the states play reaches before the goal);
// the expected warnings follow from the dead set, state by state.
Play random_plays(const TableTexts& texts, const DeadStates& dead, int plays, unsigned seed) {
    auto game = quiet_game(texts);
    const std::vector<Move> moves = collect_moves(*game);
    const Snapshot start = take_snapshot(*game);
    std::mt19937 random(seed);
    Play play;
    for (int p = 0; p < plays; ++p) {
        if (p > 0) {
            play.lines.push_back("/restart");
            play.warned.push_back(false);
        }
        restore_snapshot(*game, start);
        bool was_dead = is_dead(dead, start);
        const auto in_goal = [&] { return game_in_goal_room(*game); };
        for (std::uint32_t n = 5 + random() % 60; n > 0 && !in_goal(); --n) {
            std::vector<const Move*> changing;
            std::vector<const Move*> staying;
            for (const Move& move : moves) {
                const Action* winner = find_action(*game, move.command);
                if (winner != nullptr && ends_game(*winner)) {
                    continue;
                }
                (winner != nullptr && changes_state(*winner) ? changing : staying).push_back(&move);
            }
            const auto& pool = changing.empty() || random() % 10 == 0 ? staying : changing;
            if (pool.empty()) {
                break;
            }
            const Move& move = *pool[random() % pool.size()];
            game_handle_command(*game, move.command);
            const bool now_dead = is_dead(dead, take_snapshot(*game));
            play.lines.push_back(move.command);
            play.warned.push_back(now_dead && !was_dead);
            play.warnings += now_dead && !was_dead ? 1 : 0;
            was_dead = now_dead;
        }
    }
    return play;
}

// By line typed: whether the interpreter's answer to it held the warning.
std::vector<bool> warnings_shown(const Outcome& run, const Play& play) {
    std::vector<bool> shown;
    for (const std::string& line : run.lines) {
        if (!line.empty() && line[0] == '>') {
            shown.push_back(false);
        } else if (line.rfind("The story can no longer be won from here.", 0) == 0) {
            EXPECT_FALSE(shown.empty());
            if (!shown.empty()) {
                const std::string& typed = play.lines[shown.size() - 1];
                EXPECT_EQ(line, "The story can no longer be won from here. /undo takes back " +
                                    typed + ".");
                shown.back() = true;
            }
        }
    }
    return shown;
}

// Plays in greenhold-play, and in its WebAssembly build when it was made
// (make web): every warning where the dead set puts one, and no other.
void expect_warnings(const Play& play, const std::string& arguments) {
    const std::filesystem::path input = scratch_folder() / "input.txt";
    std::string text;
    for (const std::string& line : play.lines) {
        text += line + "\n";
    }
    write_file(input, text);
    const std::string redirect = " --quiet " + arguments + " < '" + input.string() + "'";
    const Outcome native = run_command(std::string("'") + GREENHOLD_PLAY + "'" + redirect);
    ASSERT_EQ(native.status, 0) << native.errors;
    const std::vector<bool> shown = warnings_shown(native, play);
    ASSERT_EQ(shown.size(), play.lines.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        ASSERT_EQ(shown[i], play.warned[i]) << "after line " << i + 1 << ": " << play.lines[i];
    }
    if (std::filesystem::exists(GREENHOLD_PLAY_WASM)) {
        const Outcome wasm =
            run_command(std::string("node '") + GREENHOLD_PLAY_WASM + "'" + redirect);
        EXPECT_EQ(wasm.status, 0) << wasm.errors;
        EXPECT_EQ(wasm.lines, native.lines) << "the WebAssembly build answers otherwise";
    }
}

constexpr int kShippedPlays = kSanitized ? 100 : 1000;

TEST(UnwinnableWarningTest, ShippedStoryWarnsExactlyAfterTheDropThatLosesIt) {
    const TableTexts texts = builtin_tables();
    auto game = quiet_game(texts);
    const DeadStates dead = find_dead_states(*game, game->rooms->count - 1, std::size_t{1} << 30);
    ASSERT_EQ(dead.unavailable, "");
    const Play play = random_plays(texts, dead, kShippedPlays, 27);
    EXPECT_GT(play.warnings, static_cast<std::size_t>(kShippedPlays / 20))
        << "random play too seldom met the dead end to test the warning";
    expect_warnings(play, "");
    RecordProperty("warnings", static_cast<int>(play.warnings));
}

TEST(UnwinnableWarningTest, RandomSmallStoriesWarnExactlyAfterEachMoveIntoADeadEnd) {
    std::mt19937 random(1027);
    int stories = 0;
    for (int attempt = 0; attempt < 400 && stories < 25; ++attempt) {
        const Tables tables = random_story(random);
        const TableTexts texts = texts_of(tables);
        auto game = quiet_game(texts);
        const DeadStates dead =
            find_dead_states(*game, game->rooms->count - 1, std::size_t{64} << 20);
        if (!dead.unavailable.empty() || dead.states.empty() ||
            is_dead(dead, take_snapshot(*game))) {
            continue;
        }
        const Play play = random_plays(texts, dead, 40, static_cast<unsigned>(attempt));
        if (play.warnings == 0) {
            continue;
        }
        ++stories;
        SCOPED_TRACE(tables.flags + tables.items + tables.actions);
        expect_warnings(play, "--tables '" + write_tables(tables).string() + "'");
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GE(stories, 10) << "too few random stories with dead ends that play meets";
}

}  // namespace
}  // namespace check_test
