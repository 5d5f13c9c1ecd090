// The line splitter, the field cutting and number reading shared by the six
// table loaders.
#include "util.hpp"

#include <cctype>
#include <cstring>
#include <limits>
#include <string>

#include "game.hpp"

// Takes a table's text apart, from whole text to lines to fields. parse_table sets the load
// position and parse_multiline_string then gives the loader each line free of control bytes. The
// position in game.reporting is shared state, updated before each line is checked or loaded, so
// reports made through it carry that line's number. The number and call readers each work on one
// field and keep nothing between calls.
std::size_t find_control_byte(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const bool line_end = byte == '\r' && i + 1 == line.size();
        if ((byte < 32 && !line_end) || byte == 127) {
            return i;
        }
    }
    return line.size();
}

namespace {

// Sixteen bytes, compared lane by lane: the compilers turn these into the
// machine's vector instructions, or plain loops where it has none.
typedef unsigned char ByteLanes __attribute__((vector_size(16)));

bool is_control_byte(unsigned char byte) {
    return (byte < 32 && byte != '\n') || byte == 127;
}

}  // namespace

// Scans sixteen bytes at a time, then the tail singly: 40 bytes take two blocks and eight single
// steps. It counts every carriage return, even one that ends a line, so true only means the lines
// need checking one by one.
bool may_hold_control_bytes(std::string_view text) {
    ByteLanes found{};
    std::size_t i = 0;
    for (; i + sizeof(ByteLanes) <= text.size(); i += sizeof(ByteLanes)) {
        ByteLanes bytes;
        std::memcpy(&bytes, text.data() + i, sizeof bytes);
        found |= reinterpret_cast<ByteLanes>((bytes < 32) & (bytes != '\n')) |
                 reinterpret_cast<ByteLanes>(bytes == 127);
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &found, sizeof halves);
    bool any = (halves[0] | halves[1]) != 0;
    for (; i < text.size(); ++i) {
        any = any || is_control_byte(static_cast<unsigned char>(text[i]));
    }
    return any;
}

void parse_multiline_string(Game& game, std::string_view text, LineLoader loader) {
    std::string scratch;
    const bool check_lines = may_hold_control_bytes(text);
    for_each_line(text, [&](std::string_view line, std::int32_t number) {
        game.reporting.position.line = number;
        const std::size_t control = check_lines ? find_control_byte(line) : line.size();
        if (control < line.size()) {
            game.reporting(DiagnosticCode::control_character, {},
                           static_cast<unsigned char>(line[control]));
            // Drops this line only; the next one is still loaded.
            return;
        }
        // Gives the loader a zero-terminated copy, which a view into the text is not. The next
        // line overwrites it, so pointers into it must not be kept.
        scratch.assign(line);
        loader(game, scratch.data());
    });
}

void parse_table(Game& game, TableId id, std::string_view text, LineLoader loader) {
    game.reporting.position = LoadPosition{id, 0};
    parse_multiline_string(game, text, loader);
    game.reporting.position = LoadPosition{};
    Reporting{game.reporting.reporter, LoadPosition{id, 0}}(DiagnosticCode::table_loaded);
}

std::int32_t read_table_number(const char* text, const Reporting& reporting) {
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int32_t>::min();
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Accumulate the magnitude, stopping just past the range so no digit
    // string can overflow.
    std::int64_t magnitude = 0;
    bool out_of_range = false;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        // Lets the magnitude reach 2147483648, which the minimum needs. One more digit makes at
        // most 21474836489, well within 64 bits, and later digits are skipped.
        if (magnitude <= max + 1) {
            magnitude = magnitude * 10 + (*p - '0');
        }
        if (magnitude > max + 1) {
            out_of_range = true;
        }
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    // The sign decides at the edge: 2147483648 is out of range, -2147483648 fits.
    if (value > max || value < min) {
        out_of_range = true;
    }
    if (!out_of_range) {
        return static_cast<std::int32_t>(value);
    }
    const std::int32_t clamped = static_cast<std::int32_t>(negative ? min : max);
    reporting(DiagnosticCode::number_out_of_range, text, clamped);
    return clamped;
}

// Cuts "GO(NORTH)" into keyword "GO" and argument "NORTH". Leading opening brackets are skipped,
// and "GO()" leaves the argument as it was made.
CallText cut_call_text(std::string_view text) {
    CallText call;
    std::size_t start = text.find_first_not_of('(');
    if (start == std::string_view::npos) {
        return call;
    }
    const std::size_t open = text.find('(', start);
    // Without a bracket, open is npos and the huge count takes the rest of the text.
    call.keyword = text.substr(start, open - start);
    if (open == std::string_view::npos) {
        return call;
    }
    const std::size_t argument_start = text.find_first_not_of(')', open + 1);
    if (argument_start == std::string_view::npos) {
        return call;
    }
    const std::size_t close = text.find(')', argument_start);
    call.argument = text.substr(argument_start, close - argument_start);
    return call;
}

// Stays at the limit, since signed overflow is undefined.
std::int32_t saturating_increment(std::int32_t value) {
    return value == std::numeric_limits<std::int32_t>::max() ? value : value + 1;
}

std::int32_t saturating_decrement(std::int32_t value) {
    return value == std::numeric_limits<std::int32_t>::min() ? value : value - 1;
}
