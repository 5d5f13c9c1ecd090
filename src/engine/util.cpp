// The engine's reporting function, the line splitter and the field cutting
// and number reading shared by the six table loaders.
#include "util.hpp"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace {

std::function<void(std::string_view)>& report_sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

LoadPosition& current_load_position() {
    static LoadPosition position;
    return position;
}

}  // namespace

void report(std::string_view line) {
    if (auto& sink = report_sink()) {
        sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void set_report_sink(std::function<void(std::string_view)> sink) {
    report_sink() = std::move(sink);
}

const LoadPosition& load_position() {
    return current_load_position();
}

void begin_loading_table(std::string_view table_file) {
    current_load_position() = LoadPosition{table_file, 0};
}

void end_loading_table() {
    current_load_position() = LoadPosition{};
}

void report_load_problem(std::string_view what) {
    const LoadPosition& position = load_position();
    std::string line(position.table);
    line += ':';
    line += std::to_string(position.line);
    line += ": ";
    line += what;
    report(line);
}

void parse_multiline_string(Game& game, std::string_view text, LineLoader loader) {
    std::string scratch;
    std::size_t position = 0;
    int line_number = 0;
    for (;;) {
        const std::size_t newline = text.find('\n', position);
        if (newline == std::string_view::npos) {
            break;
        }
        scratch.assign(text.substr(position, newline - position));
        current_load_position().line = ++line_number;
        loader(game, scratch.data());
        position = newline + 1;
    }
}

std::int32_t read_table_number(const char* text) {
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
        if (magnitude <= max + 1) {
            magnitude = magnitude * 10 + (*p - '0');
        }
        if (magnitude > max + 1) {
            out_of_range = true;
        }
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > max || value < min) {
        out_of_range = true;
    }
    if (!out_of_range) {
        return static_cast<std::int32_t>(value);
    }
    const std::int32_t clamped = static_cast<std::int32_t>(negative ? min : max);
    report_load_problem("the number " + std::string(text) +
                        " lies outside the 32-bit range; read as " + std::to_string(clamped));
    return clamped;
}

CallText cut_call_text(std::string_view text) {
    CallText call;
    std::size_t start = text.find_first_not_of('(');
    if (start == std::string_view::npos) {
        return call;
    }
    const std::size_t open = text.find('(', start);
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

std::int32_t saturating_increment(std::int32_t value) {
    return value == std::numeric_limits<std::int32_t>::max() ? value : value + 1;
}

std::int32_t saturating_decrement(std::int32_t value) {
    return value == std::numeric_limits<std::int32_t>::min() ? value : value - 1;
}
