// The page's compiler of story sources: a source text the player opens is
// compiled to the six tables with the story language's own compiler, the
// tables then staged as any six opened files are, and kept with the source
// line of each table line for the checker (story_check.cpp). Texts cross as
// bytes: the page writes the file's name and the source into the buffer this
// unit hands out, and reads the diagnostics, or each table, from its result
// buffer.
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
//                                    (of the story held: tables staged since
//                                    take its place)
//   greenhold_source_result_data(), greenhold_source_result_size()
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "author_module.hpp"
#include "story_compiler.hpp"

AuthorModule& author_module() {
    static AuthorModule kept;
    return kept;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE char* greenhold_source_input(std::size_t size) {
    author_module().input.assign(size, '\0');
    return author_module().input.data();
}

EMSCRIPTEN_KEEPALIVE const char* greenhold_source_result_data() {
    return author_module().result.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t greenhold_source_result_size() {
    return author_module().result.size();
}

EMSCRIPTEN_KEEPALIVE int greenhold_compile_source(std::size_t name_size) {
    AuthorModule& kept = author_module();
    const std::string_view input = kept.input;
    const std::string_view name = input.substr(0, name_size);
    CompileResult compiled = compile_story(input.substr(name.size()));
    kept.result.clear();
    for (const CompileError& error : compiled.errors) {
        kept.result += format_compile_error(name, error) + "\n";
    }
    if (compiled.story) {
        kept.story.contents = std::move(compiled.story->tables);
        kept.story.source_lines = std::move(compiled.story->source_lines);
        kept.story.source_path = name;
    }
    return static_cast<int>(compiled.errors.size());
}

EMSCRIPTEN_KEEPALIVE void greenhold_compiled_table(std::size_t index) {
    AuthorModule& kept = author_module();
    kept.result = index < kept.story.contents.size() ? kept.story.contents[index] : std::string{};
}

}  // extern "C"
