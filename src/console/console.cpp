// Building the console and the window's games on top of the engine.
#include "console.hpp"

#include <cstdio>
#include <string>

namespace {

constexpr Vector2 kCommandLinePosition{20.0f, 400.0f};

// The log and the command line, anchored at (20, 400) and linked both ways,
// with the prompt mark in place and nothing typed.
std::unique_ptr<Console> create_console() {
    auto console = std::make_unique<Console>();
    console->log = create_log();
    console->input = create_input(kCommandLinePosition);
    console->input->log = console->log.get();
    console->input->length = 0;
    console->log->input = console->input.get();
    console->input->text[0] = kPromptMark;
    return console;
}

}  // namespace

void Console::say(std::string_view text) {
    push_line_to_log(*input->log, text);
}

Console::~Console() {
    free_input(std::move(input));
    free_log(std::move(log));
}

void StdoutReporter::report(const Diagnostic& diagnostic) {
    const std::string line = format_diagnostic(diagnostic);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::unique_ptr<Game> game_create() {
    return game_create(builtin_tables(), std::make_unique<StdoutReporter>());
}

std::unique_ptr<Game> game_create(const TableTexts& tables, std::unique_ptr<Reporter> reporter) {
    std::unique_ptr<Console> console = create_console();
    Console& linked = *console;
    std::unique_ptr<Game> game = game_create(tables, std::move(console), std::move(reporter));
    if (game != nullptr) {
        game_link_console(*game, linked.input.get(), linked.log.get());
        linked.input->game = game.get();
    }
    return game;
}
