// The window's text console as the engine's narrator: the log and the command
// line, linked to each other and to the game, and the game creations that
// build one.
#pragma once

#include <memory>
#include <string_view>

#include "greenhold.hpp"
#include "input.hpp"
#include "log.hpp"

// Every text the engine says goes into the log through the command line's
// log link, broken into lines.
struct Console final : Narrator {
    std::unique_ptr<Log> log;
    std::unique_ptr<Input> input;

    void say(std::string_view text) override;
    ~Console() override;  // releases the command line, then the log
};

// Progress and diagnostic lines on standard output, one a line.
class StdoutReporter final : public Reporter {
  public:
    void report(const Diagnostic& diagnostic) override;
};

// Creates the game with a console, links the game to it, and enters the
// first room; reports to `reporter` (standard output for the built-in
// tables). Returns nullptr (after reporting why) only when the room table is
// empty.
std::unique_ptr<Game> game_create();
std::unique_ptr<Game> game_create(const TableTexts& tables, std::unique_ptr<Reporter> reporter);
