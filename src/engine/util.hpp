// Shared helpers of the engine: the one reporting function through which
// every progress and diagnostic line leaves the engine, the line splitter that
// feeds table texts to their line loaders, and the in-place field cutting and
// number reading that every loader uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct Game;

// A line loader takes the game and a writable, NUL-terminated scratch copy of
// one line, which it may cut up in place but must not keep.
using LineLoader = void (*)(Game& game, char* line);

// Writes one line (a newline is added) to standard output, or to the sink set
// with set_report_sink. The text is never used as a format.
void report(std::string_view line);

// Routes every reported line to `sink`; an empty function restores standard
// output.
void set_report_sink(std::function<void(std::string_view)> sink);

// Where the loaders are: the table file being read and the 1-based number of
// the line being loaded (0 outside loading).
struct LoadPosition {
    std::string_view table;
    int line = 0;
};
const LoadPosition& load_position();
void begin_loading_table(std::string_view table_file);
void end_loading_table();

// Reports a problem with the line being loaded, prefixed with its table file
// and line number ("actions.txt:12: ...").
void report_load_problem(std::string_view what);

// Feeds every newline-terminated line of `text` to `loader`, in order, each as
// the same reused scratch copy. Text after the last newline is no line.
void parse_multiline_string(Game& game, std::string_view text, LineLoader loader);

// A piece cut off a scratch line: NUL-terminated in place, so that it can be
// cut again, and with its length, so that nothing has to measure it.
struct Piece {
    char* text = nullptr;  // null when only separators were left
    std::size_t length = 0;

    explicit operator bool() const { return text != nullptr; }
    std::string_view view() const { return {text, length}; }
};

namespace cutting {

// A set of one or two separator characters (the second may be NUL).
struct Separators {
    char first;
    char second;

    explicit Separators(const char* set) : first(set[0]), second(set[0] ? set[1] : '\0') {}
    bool match(char c) const { return c == first || (second != '\0' && c == second); }
};

// The end of the piece starting at `start`: the next separator or the NUL.
// A single separator (the columns' "|", long messages included) is found
// with the library's vectorised search.
inline char* piece_end(char* start, Separators separators) {
    if (separators.second == '\0') {
        return strchrnul(start, separators.first);
    }
    char* end = start;
    while (*end != '\0' && !separators.match(*end)) {
        ++end;
    }
    return end;
}

}  // namespace cutting

// Cuts the next piece off `cursor`: skips any separators (a set of one or two
// characters), ends the piece at the next separator (overwritten with NUL) and
// leaves `cursor` just past it. Gives no piece when only separators remain.
// Inline, so that a literal separator set is folded into the loops.
inline Piece cut_piece(char*& cursor, const char* separator_set) {
    const cutting::Separators separators(separator_set);
    char* start = cursor;
    while (*start != '\0' && separators.match(*start)) {
        ++start;
    }
    if (*start == '\0') {
        cursor = start;
        return {};
    }
    char* end = cutting::piece_end(start, separators);
    if (*end == '\0') {
        cursor = end;
    } else {
        *end = '\0';
        cursor = end + 1;
    }
    return {start, static_cast<std::size_t>(end - start)};
}

// The pieces of a list column, cut in place: at most `Capacity` are kept,
// and `overflow` tells that there were more.
template <std::size_t Capacity>
struct Pieces {
    std::array<std::string_view, Capacity> items{};
    std::size_t count = 0;
    bool overflow = false;

    const std::string_view* begin() const { return items.data(); }
    const std::string_view* end() const { return items.data() + count; }
};

template <std::size_t Capacity>
Pieces<Capacity> cut_pieces(Piece column, const char* separators) {
    Pieces<Capacity> pieces;
    char* cursor = column.text;
    if (cursor == nullptr) {
        return pieces;
    }
    while (const Piece piece = cut_piece(cursor, separators)) {
        if (pieces.count == Capacity) {
            pieces.overflow = true;
            break;
        }
        pieces.items[pieces.count++] = piece.view();
    }
    return pieces;
}

// Reads a decimal integer the way the tables write numbers: optional leading
// white space, optional sign, digits, stopping at the first other character;
// no digits read as 0. Values outside the signed 32-bit range are clamped to
// the nearest limit and reported as a load problem.
std::int32_t read_table_number(const char* text);

// A "KEYWORD(ARGUMENT)" text cut as the predicate and effect parsers cut it;
// both parts view the text.
struct CallText {
    std::string_view keyword;   // empty when the text holds nothing but "("
    std::string_view argument;  // empty when there is none
};
CallText cut_call_text(std::string_view text);

// Adds 1 to or subtracts 1 from a value, stopping at the 32-bit limits.
std::int32_t saturating_increment(std::int32_t value);
std::int32_t saturating_decrement(std::int32_t value);

// Makes `table` anew, feeds every line of `text` to `loader` with `file_name`
// as the load position's table, then writes the table's progress line.
template <typename Table>
void load_table(Game& game, std::unique_ptr<Table>& table, std::string_view file_name,
                std::string_view text, LineLoader loader, std::string_view progress_line) {
    table = std::make_unique<Table>();
    begin_loading_table(file_name);
    parse_multiline_string(game, text, loader);
    end_loading_table();
    report(progress_line);
}

// The first record of `table`, in line order, whose name is exactly `name`,
// or nullptr.
template <typename Table>
auto* find_by_name(Table& table, std::string_view name) {
    for (std::int32_t i = 0; i < table.count; ++i) {
        auto& record = table.entries[static_cast<std::size_t>(i)];
        if (record.name == name) {
            return &record;
        }
    }
    return static_cast<decltype(&table.entries[0])>(nullptr);
}
