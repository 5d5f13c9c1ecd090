// The story language's compiler: one source file of rooms, items, flags,
// words and rules, compiled to the six tables the engine loads. The rules'
// priorities follow from the order of the source; every refusal names the
// source line and column.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A place in the source: 1-based line and column.
struct SourcePosition {
    int line = 0;
    int column = 0;
};

struct CompileError {
    SourcePosition at;
    std::string message;
};

// The six tables, in the order of kTableKinds, and for every line of each
// the source line it was compiled from.
struct CompiledStory {
    std::array<std::string, 6> tables;
    std::array<std::vector<int>, 6> source_lines;
};

struct CompileResult {
    std::optional<CompiledStory> story;  // none when there is an error
    std::vector<CompileError> errors;    // in source order
};

// Compiles a whole source text. The same source always gives the same tables.
CompileResult compile_story(std::string_view source);

// "FILE:LINE:COLUMN: error: MESSAGE".
std::string format_compile_error(std::string_view file, const CompileError& error);

// The source file's name ending the story language's files use.
inline constexpr std::string_view kStoryFileEnding = ".story";
