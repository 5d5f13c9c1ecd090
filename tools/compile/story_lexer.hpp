// The story language's lines and tokens: a line's indentation, its names
// (upper case), keywords (lower case), quoted texts and punctuation, with
// comments from "#" to the end of the line; and the quoting of a text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "story_compiler.hpp"

enum class TokenKind { name, keyword, text, number, colon, comma, equals };

struct Token {
    TokenKind kind;
    std::string value;  // a text without its quotes and escapes
    SourcePosition at;
    std::string raw = {};  // a text as written between its quotes
};

struct SourceLine {
    int number = 0;
    int indent = 0;  // leading spaces
    std::vector<Token> tokens;
};

// The lines holding tokens, in order; blank and comment-only lines are
// left out. Lexical faults go to `errors`, and their lines are left out.
std::vector<SourceLine> split_source(std::string_view source, std::vector<CompileError>& errors);

// The tokens of `fragment`, a part of a line whose first character stands
// at `start`: how the conditions inside a text are read. False, with
// `error` set, on a lexical fault.
bool split_fragment(std::string_view fragment, SourcePosition start, std::vector<Token>& tokens,
                    CompileError& error);

// `text` in quotes, with '"', '\' and '{' escaped: as a source text is
// written.
std::string quote_story_text(std::string_view text);

// Upper-case letters, digits and "_": what a name is made of.
bool is_story_name(std::string_view text);
