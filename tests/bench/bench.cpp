// The benchmarks of make bench, each named after the function it measures:
// game_create, game_handle_command, draw_log and push_line_to_log, on the
// shipped tables and against the recording test double.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console.hpp"
#include "fake_platform.hpp"
#include "game.hpp"
#include "input.hpp"
#include "log.hpp"
#include "log_lines.hpp"
#include "util.hpp"
#include "walkthrough.hpp"

namespace {

// Every benchmark runs on the shipped story with nothing reported.
std::unique_ptr<Game> silent_game() {
    return game_create(builtin_tables(), nullptr);
}

// One pass of play on a fresh game: a few commands of every kind (empty,
// unknown words, a wall, looking, the inventory, help, asking for the
// walkthrough twice), then the whole walkthrough.
std::vector<std::string> one_pass() {
    std::vector<std::string> pass = {"LOOK", "I",    "",           "XYZZY PLUGH", "N",
                                     "HELP", "S",    "LOOK ROBOT", "WALKTHROUGH", "WALKTHROUGH",
                                     "TAKE", "DROP", "L"};
    const std::unique_ptr<Game> game = silent_game();
    std::vector<std::string> walkthrough = walkthrough_commands();
    if (walkthrough.empty()) {
        std::fputs("greenhold_bench: the shipped rules hold no walkthrough\n", stderr);
        std::abort();
    }
    for (std::string& command : walkthrough) {
        pass.push_back(std::move(command));
    }
    return pass;
}

void BM_game_create(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<Game> game = silent_game();
        benchmark::DoNotOptimize(game.get());
        // Tearing the game down is not part of creating it.
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_game_create);

// One iteration is one command. Each pass starts on a fresh game, made (and
// the old one freed) while the timer is paused; the pause itself adds a few
// timer reads per pass, under a microsecond spread over about 60 commands.
void BM_game_handle_command(benchmark::State& state) {
    const std::vector<std::string> pass = one_pass();
    std::unique_ptr<Game> game = silent_game();
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == pass.size()) {
            state.PauseTiming();
            game = silent_game();
            next = 0;
            state.ResumeTiming();
        }
        game_handle_command(*game, pass[next]);
        ++next;
    }
    state.counters["commands_per_pass"] = static_cast<double>(pass.size());
}
BENCHMARK(BM_game_handle_command);

// A log of `lines` story-like lines anchored at the game's command line.
struct HeldLog {
    explicit HeldLog(std::int64_t lines) : input(create_input({20.0f, 400.0f})), log(create_log()) {
        log->input = input.get();
        input->log = log.get();
        for (std::int64_t i = 0; i < lines; ++i) {
            push_line_to_log(*log, "Line " + std::to_string(i) + " of the story so far.");
        }
    }
    std::unique_ptr<Input> input;
    std::unique_ptr<Log> log;
};

// One frame's drawing of the log. The double records every call, so its
// record is emptied every 1024 frames with the timer paused.
void BM_draw_log(benchmark::State& state) {
    HeldLog held(state.range(0));
    fake::reset();
    std::int64_t frames = 0;
    for (auto _ : state) {
        draw_log(*held.log);
        if (++frames % 1024 == 0) {
            state.PauseTiming();
            fake::reset();
            state.ResumeTiming();
        }
    }
    fake::reset();
    draw_log(*held.log);
    state.counters["lines_drawn_per_frame"] =
        static_cast<double>(fake::calls_of(fake::Call::text).size());
    fake::reset();
}
BENCHMARK(BM_draw_log)->Arg(20)->Arg(100000);

// Appending a 60-character sentence (which breaks into two lines) to a log
// holding `lines` lines. Every 1024 appends the log is cut back to `lines`
// with the timer paused, so the size held stays what the argument says. The
// line array keeps its capacity, so the figure leaves out the vector's
// amortised regrowth, a few moves per line at any size.
void BM_push_line_to_log(benchmark::State& state) {
    const auto held_lines = state.range(0);
    HeldLog held(held_lines);
    constexpr std::string_view text =
        "The hammer doesn't have quite enough reach to hit the robot.";
    static_assert(text.size() == kLogLineWidth);
    std::int64_t appends = 0;
    for (auto _ : state) {
        push_line_to_log(*held.log, text);
        if (++appends % 1024 == 0) {
            state.PauseTiming();
            held.log->lines.resize(static_cast<std::size_t>(held_lines));
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_push_line_to_log)->Arg(100)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
