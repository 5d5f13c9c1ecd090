// The cost of the warning that the story can no longer be won, built by
// emscripten for node with the page module's engine and flags: what it adds
// to each command's handling on the shipped story (the walkthrough, then
// random plays through the dead end), and what it costs to make when a
// story opens. Figures for make bench, not a test. Usage:
//   node greenhold-warning-figures.js WALKTHROUGH_FILE
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game.hpp"
#include "moves.hpp"
#include "winnable.hpp"

namespace {

using Clock = std::chrono::steady_clock;

class Silent final : public Narrator {
  public:
    void say(std::string_view) override {}
};

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void print(const char* what, std::vector<double> added) {
    std::sort(added.begin(), added.end());
    std::printf("  %-34s median %.3f ms, 99th %.3f ms, worst %.3f ms over %zu commands\n", what,
                added[added.size() / 2], added[added.size() * 99 / 100], added.back(),
                added.size());
}

// The time the watch adds after each command, the command itself aside.
double watched(Game& game, UnwinnableWatch& watch, const std::string& command, int& warnings) {
    game_handle_command(game, command);
    const auto start = Clock::now();
    warnings += watch.moved_to(take_snapshot(game)) ? 1 : 0;
    return ms_since(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: greenhold-warning-figures WALKTHROUGH_FILE\n");
        return 2;
    }
    std::vector<std::string> walkthrough;
    std::ifstream file(argv[1]);
    for (std::string line; std::getline(file, line);) {
        walkthrough.push_back(line);
    }
    const TableTexts tables = builtin_tables();
    auto start = Clock::now();
    UnwinnableWatch watch(tables);
    const double making = ms_since(start);
    auto game = game_create(tables, std::make_unique<Silent>(), nullptr);
    watch.settle(take_snapshot(*game));
    std::vector<double> walk;
    int warnings = 0;
    for (const std::string& command : walkthrough) {
        walk.push_back(watched(*game, watch, command, warnings));
    }
    const int walk_warnings = warnings;
    const std::vector<Move> moves = collect_moves(*game);
    std::mt19937 random(27);
    std::vector<double> played;
    for (int play = 0; play < 1000; ++play) {
        free_game(std::move(game));
        game = game_create(tables, std::make_unique<Silent>(), nullptr);
        watch.settle(take_snapshot(*game));
        for (int n = 0; n < 40 && !game->quit; ++n) {
            std::vector<const Move*> changing;  // the moves that change something here
            for (const Move& move : moves) {
                const Action* winner = find_action(*game, move.command);
                if (winner != nullptr && changes_state(*winner)) {
                    changing.push_back(&move);
                }
            }
            if (changing.empty()) {
                break;
            }
            played.push_back(
                watched(*game, watch, changing[random() % changing.size()]->command, warnings));
        }
    }
    free_game(std::move(game));
    std::printf("warning: what the look-ahead adds to a command (budget %zu states)\n",
                watch.budget());
    std::printf("  made when a story opens            %.2f ms\n", making);
    print("walkthrough, from a fresh watch", walk);
    print("random plays, each move a change", played);
    std::printf("  warnings: %d in the walkthrough (goal: 0), %d in random play\n", walk_warnings,
                warnings - walk_warnings);
    return 0;
}
