// Loading an author's six tables with the engine's own loaders: the game,
// every diagnostic the engine reported while creating it (with the table
// line it was reading), the raw lines, and the line each record came from.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game.hpp"

// The six tables in load order (the order of kTableKinds).
enum TableIndex : std::size_t {
    kWords = 0,
    kFlags = 1,
    kActions = 2,
    kRooms = 3,
    kRoomIns = 4,
    kItems = 5,
    kTableCount = 6,
};

// The file name of a table ("actions.txt").
const char* table_file_name(std::size_t table);

// One line the engine reported; `line` is 0 when it came outside loading.
struct EngineReport {
    DiagnosticCode code = DiagnosticCode::table_loaded;
    std::size_t table = kTableCount;  // kTableCount when not loading a table
    int line = 0;
    std::string text;  // as the engine formats it
};

struct LoadedTables {
    std::array<std::string, kTableCount> texts;
    // The newline-terminated lines of each text; lines[t][0] is line 1.
    std::array<std::vector<std::string>, kTableCount> lines;
    // Text after the last newline, which the splitter ignores.
    std::array<std::string, kTableCount> unterminated;
    // record_lines[t][i]: the 1-based line of record i of table t.
    std::array<std::vector<int>, kTableCount> record_lines;
    std::vector<EngineReport> reports;  // progress lines included
    std::unique_ptr<Game> game;         // null when the engine could not start

    int record_line(std::size_t table, std::int32_t record) const;
    const std::string& raw_line(std::size_t table, int line) const;
};

// Creates the game from `texts`, capturing what it reports, and notes the
// line of every record. The game says nothing and reports nothing after.
std::unique_ptr<LoadedTables> load_tables(const TableTexts& texts);
