// Loading an author's six tables with the engine's own loaders: the game, the
// findings made while reading the lines and while the engine loaded them
// (each at the table line concerned, the record's own line), the text of
// each record's line, and the lines that broke records other findings
// follow from.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game.hpp"
#include "model/table_index.hpp"
#include "report/finding.hpp"

// What broke a line: refused by the engine, (in the word table) written
// without a "|", ended with a carriage return that went into its last
// field, or left without a newline, so that the loader never read it.
enum class LineFault { refused, no_bar, carriage_return, no_newline };

// Lines that failed to make the record they were meant to. A finding about a
// name that no record has says which of them it follows from.
class RootCauses {
  public:
    void note(std::size_t table, std::string_view name, int line, LineFault fault);
    void note_line_ends(std::size_t table) { carriage_returns_only_[table] = true; }
    bool line_ends(std::size_t table) const { return carriage_returns_only_[table]; }

    // "; this follows from broken/words.txt:2, which has no \"|\"", or empty
    // when no broken line would have given the name.
    std::string because(std::size_t table, std::string_view name, const std::string& path) const;
    // "; this follows from the line ends of broken/rooms.txt", or empty.
    std::string because_of_line_ends(std::size_t table, const std::string& path) const;

  private:
    // Names kept per table, so that a flood of broken lines stays small.
    static constexpr std::size_t kMostNames = 100000;
    struct Cause {
        int line;
        LineFault fault;
    };
    std::array<std::map<std::string, Cause, std::less<>>, kTableCount> names_;
    std::array<bool, kTableCount> carriage_returns_only_{};
};

struct LoadedTables {
    std::array<std::string, kTableCount> texts;
    // The folder findings name files in: the one given, or "data".
    std::string folder = "data";
    std::unique_ptr<Game> game;  // null when the engine could not start
    Findings findings;           // made while reading and loading
    RootCauses causes;
    // Entering the first room found none of its descriptions to hold.
    bool first_room_undescribed = false;
    // Per table, per record: its line and the line's text.
    std::array<std::vector<int>, kTableCount> record_lines;
    std::array<std::vector<std::string_view>, kTableCount> record_texts;

    int record_line(std::size_t table, std::int32_t record) const;
    std::string_view record_text(std::size_t table, std::int32_t record) const;
    // The table's file as a user can open it: "broken/actions.txt".
    std::string path(std::size_t table) const;
};

// Reads the lines of `texts`, creates the game from them, and notes the
// line of every record. The game says nothing and reports nothing after.
std::unique_ptr<LoadedTables> load_tables(const TableTexts& texts, std::string folder);

// A game of the same tables that reports and says nothing, for a worker.
std::unique_ptr<Game> quiet_game(const TableTexts& texts);

// The loaded tables' texts, as the engine takes them.
TableTexts table_texts(const LoadedTables& loaded);
