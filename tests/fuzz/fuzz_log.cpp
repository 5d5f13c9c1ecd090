// libFuzzer target: push_line_to_log with arbitrary text (cut at the first
// NUL), into an empty log and behind a line already held, judged by
// log_check.hpp.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "log.hpp"
#include "log_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));

    Log fresh;
    push_line_to_log(fresh, text);
    fuzz_check::require(fuzz_check::check_broken_text(fresh.lines, 0, text) == fresh.lines.size(),
                        "a text left lines of its own behind it", text);

    // A text starts on a line of its own and leaves the lines before it as
    // they were.
    Log held;
    push_line_to_log(held, "Held.");
    push_line_to_log(held, text);
    fuzz_check::require(held.lines.front() == "Held.", "a held line changed", held.lines.front());
    fuzz_check::require(fuzz_check::check_broken_text(held.lines, 1, text) == held.lines.size(),
                        "a text left lines of its own behind it", text);
    fuzz_check::require(held.lines.size() == fresh.lines.size() + 1,
                        "a text broke differently behind a held line", text);
    return 0;
}
