// Shared helpers of the engine: the line splitter that feeds table texts to
// their line loaders, the in-place field cutting and number reading that
// every loader uses, and the reporting of what goes wrong while loading.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "diagnostic.hpp"

struct Game;

// A line loader takes the game and a writable, NUL-terminated scratch copy of
// one line, which it may cut up in place but must not keep.
using LineLoader = void (*)(Game& game, char* line);

// Calls `visit(line, number)` for every newline-terminated line of `text`, in
// order, with its 1-based number. A line ends at a newline and holds
// everything before it; text after the last newline is no line.
template <typename Visit>
void for_each_line(std::string_view text, Visit&& visit) {
    std::size_t position = 0;
    std::int32_t number = 0;
    for (;;) {
        const std::size_t newline = text.find('\n', position);
        if (newline == std::string_view::npos) {
            return;
        }
        visit(text.substr(position, newline - position), ++number);
        position = newline + 1;
    }
}

// The first byte of `line` that no table text may hold (below 32, or 127),
// or the end. A carriage return ending the line is part of a Windows line end
// and allowed.
std::size_t find_control_byte(std::string_view line);

// Whether `text` holds any byte below 32 but the newline, or 127: a quick
// look at the whole text, eight bytes a step, before any line is checked.
bool may_hold_control_bytes(std::string_view text);

// Feeds every line of `text` to `loader`, in order, each as the same reused
// scratch copy, with the game's load position on that line. A line holding a
// control byte is refused and reported instead.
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
// the nearest limit and reported.
std::int32_t read_table_number(const char* text, const Reporting& reporting);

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

// Makes `table` anew, feeds every line of `text` to `loader` with the load
// position in table `id`, then reports the table loaded.
void parse_table(Game& game, TableId id, std::string_view text, LineLoader loader);

template <typename Table>
void load_table(Game& game, std::unique_ptr<Table>& table, TableId id, std::string_view text,
                LineLoader loader) {
    table = std::make_unique<Table>();
    parse_table(game, id, text, loader);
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
