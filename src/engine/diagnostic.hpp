// Progress and diagnostic lines as values: what happened (a code), where (the
// table and line being loaded, none during play) and what about (a subject),
// formatted into the engine's fixed texts only when a front end prints them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class TableId : std::uint8_t { words, flags, actions, rooms, room_ins, items };

enum class DiagnosticCode : std::uint8_t {
    table_loaded,            // a table is complete: "loaded words"
    word_not_found,          // "Can't find <subject>"
    flag_not_found,          // "Couldn't find flag <subject>"
    room_not_found,          // "Couldn't find room <subject>"
    invalid_predicate,       // "Invalid predicate <subject>"
    invalid_predicate_type,  // "Invalid predicate type"
    unknown_effect,          // "Unknown effect <subject>"
    no_valid_room_in,        // "Couldn't find a valid room_in"
    empty_room_table,        // the game has no room to start in
    number_out_of_range,     // the number <subject> was read as <value>
    // Lines refused by their loader, each reported at its table and line.
    missing_name,
    missing_columns,  // <subject>: the record's name, where it has one
    table_full,
    too_many_synonyms,
    too_many_words,
    too_many_predicates,
    too_many_effects,
    control_character,  // <value>: the byte
};

struct Diagnostic {
    DiagnosticCode code = DiagnosticCode::table_loaded;
    std::optional<TableId> table;  // the table being loaded; none during play
    std::int32_t line = 0;         // 1-based line of that table; 0 during play
    std::string subject;           // the name or text concerned
    std::int32_t value = 0;        // the number read instead, or the byte refused
};

// Whether the diagnostic refuses its line (no record was made of it).
bool refuses_line(DiagnosticCode code);

// The diagnostic's line of text, without a newline.
std::string format_diagnostic(const Diagnostic& diagnostic);

// Where a front end receives the engine's progress and diagnostic lines.
class Reporter {
  public:
    virtual ~Reporter() = default;
    virtual void report(const Diagnostic& diagnostic) = 0;
};

// The line the loaders are reading: its table and 1-based number.
struct LoadPosition {
    std::optional<TableId> table;
    std::int32_t line = 0;
};

// What every reporting operation is handed: the reporting target (nothing is
// reported without one) and the position of the line being loaded.
struct Reporting {
    Reporter* reporter = nullptr;
    LoadPosition position;

    void operator()(DiagnosticCode code, std::string_view subject = {},
                    std::int32_t value = 0) const;
};
