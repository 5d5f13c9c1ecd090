// The page's compiler of story sources: a source text the player opens is
// compiled to the six tables with the story language's own compiler, the
// tables then staged as any six opened files are. Texts cross as bytes: the
// page writes the file's name and the source into the buffer this unit hands
// out, and reads the diagnostics, or each table, from its result buffer.
//
// The calls:
//   greenhold_source_input(size)     a buffer of `size` bytes for the input
//   greenhold_compile_source(n)      the input is a file name of n bytes, then
//                                    the source; answers the number of errors
//                                    (0: compiled), the result holding one
//                                    "NAME:LINE:COLUMN: error: MESSAGE" line
//                                    for each
//   greenhold_compiled_table(index)  the result holds table `index` (load
//                                    order) of the last source that compiled
//   greenhold_source_result_data(), greenhold_source_result_size()
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "story_compiler.hpp"

namespace {

struct SourceState {
    std::string input;
    std::string result;
    std::array<std::string, 6> tables;  // of the last source that compiled
};

SourceState& state() {
    static SourceState kept;
    return kept;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* greenhold_source_input(std::size_t size) {
    state().input.assign(size, '\0');
    return state().input.data();
}

EMSCRIPTEN_KEEPALIVE const char* greenhold_source_result_data() {
    return state().result.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t greenhold_source_result_size() {
    return state().result.size();
}

EMSCRIPTEN_KEEPALIVE int greenhold_compile_source(std::size_t name_size) {
    SourceState& kept = state();
    const std::string_view input = kept.input;
    const std::string_view name = input.substr(0, name_size);
    const CompileResult compiled = compile_story(input.substr(name.size()));
    kept.result.clear();
    for (const CompileError& error : compiled.errors) {
        kept.result += format_compile_error(name, error) + "\n";
    }
    if (compiled.story) {
        kept.tables = compiled.story->tables;
    }
    return static_cast<int>(compiled.errors.size());
}

EMSCRIPTEN_KEEPALIVE void greenhold_compiled_table(std::size_t index) {
    SourceState& kept = state();
    kept.result = index < kept.tables.size() ? kept.tables[index] : std::string{};
}

}  // extern "C"
