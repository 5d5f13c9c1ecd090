// The progress of long searches on standard error: a line at most every few
// seconds, however many layers the search goes through.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "search_fixture.hpp"
#include "symbolic/symbolic_search.hpp"

namespace check_test {
namespace {

constexpr int kRooms = kRoomCapacity;

// A corridor of kRooms rooms, one command from each to the next: as many
// breadth-first layers as rooms, one state each.
Tables corridor() {
    Tables t;
    t.words = "NEXT|NEXT\n";
    t.flags = "";
    t.items = "";
    std::ostringstream rooms, room_ins, actions;
    for (int r = 0; r < kRooms; ++r) {
        rooms << 'R' << r << '\n';
        room_ins << 'R' << r << "|*|1|A room.\n";
        if (r + 1 < kRooms) {
            actions << "NEXT|IN(R" << r << ")|1|On.|GOTO(R" << r + 1 << ")\n";
        }
    }
    t.rooms = rooms.str();
    t.room_ins = room_ins.str();
    t.actions = actions.str();
    return t;
}

std::size_t line_count(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// At most one line per pace since the start, whatever the layers.
std::size_t most_lines(std::chrono::steady_clock::time_point started) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return static_cast<std::size_t>(seconds / kProgressSeconds);
}

std::string explicit_progress(Searched& s, double seconds) {
    std::ostringstream progress;
    SearchOptions options;
    options.goal = GoalCondition::room(*s.game, s.game->rooms->count - 1);
    options.progress = &progress;
    options.progress_from = 0;
    options.progress_seconds = seconds;
    const SearchResult result = search(*s.model, s.workers, *s.pool, s.start.data(), options);
    EXPECT_EQ(result.first_goal, kRooms - 1);
    return progress.str();
}

TEST(ProgressTest, ExplicitSearchTellsAtMostEveryFewSecondsNotEveryLayer) {
    const std::unique_ptr<Searched> s = prepare(corridor());
    ASSERT_NE(s, nullptr);
    const auto started = std::chrono::steady_clock::now();
    const std::string paced = explicit_progress(*s, kProgressSeconds);
    EXPECT_LE(line_count(paced), most_lines(started)) << paced;
    // Unpaced, the same search tells each of its layers.
    const std::string every = explicit_progress(*s, 0.0);
    EXPECT_EQ(line_count(every), static_cast<std::size_t>(kRooms - 1));
    EXPECT_EQ(every.rfind("search: layer 1: 1 new states, 2 in all, ", 0), 0u) << every;
}

std::string symbolic_progress(const SymbolicModel& model, double seconds) {
    std::ostringstream progress;
    SymbolicSearchOptions options;
    options.progress = &progress;
    options.progress_seconds = seconds;
    const SymbolicSearch result = search_symbolic(model, options);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.goal_depth, kRooms - 1);
    return progress.str();
}

TEST(ProgressTest, SymbolicSearchTellsAtMostEveryFewSecondsNotEveryLayer) {
    const std::unique_ptr<Game> game = quiet_game(texts_of(corridor()));
    ASSERT_NE(game, nullptr);
    const std::vector<Move> moves = collect_moves(*game);
    const SymbolicModel model(*game, moves, GoalCondition::room(*game, kRooms - 1),
                              {std::size_t{64} << 20});
    ASSERT_EQ(model.unavailable(), "");
    const auto started = std::chrono::steady_clock::now();
    const std::string paced = symbolic_progress(model, kProgressSeconds);
    EXPECT_LE(line_count(paced), most_lines(started)) << paced;
    const std::string every = symbolic_progress(model, 0.0);
    EXPECT_EQ(line_count(every), static_cast<std::size_t>(kRooms - 1));
    EXPECT_EQ(every.rfind("symbolic: layer 1, 2 states, ", 0), 0u) << every;
}

}  // namespace
}  // namespace check_test
