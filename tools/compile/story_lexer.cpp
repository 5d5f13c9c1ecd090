// Cuts a story source into lines of tokens. A name is upper-case letters,
// digits and "_"; a keyword is lower-case letters; a text is quoted, with
// \", \\ and \{ as its only escapes; "#" outside a text starts a comment.
#include "story_lexer.hpp"

#include <cstddef>

namespace {

bool is_name_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_keyword_character(char c) {
    return c >= 'a' && c <= 'z';
}

// The cast matters where char is signed: a byte of 128 or more would be negative and pass for a
// control character, so UTF-8 letters could not stand in a text.
bool is_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
}

class LineLexer {
  public:
    // A whole line starts at column 1; a fragment passes the column of its first character, so
    // that faults inside it point into the full source line.
    LineLexer(std::string_view text, int number, int first_column = 1)
        : text_(text), number_(number), first_column_(first_column) {}

    // The line's tokens; false (with `error` set) on the first fault.
    bool run(SourceLine& line, CompileError& error) {
        line.number = number_;
        // Only spaces count as indentation. A tab stops this loop and is then refused by
        // next_token, so an indent is a plain count of spaces that the parser can compare.
        while (position_ < text_.size() && text_[position_] == ' ') {
            ++position_;
        }
        line.indent = static_cast<int>(position_);
        while (position_ < text_.size()) {
            const char c = text_[position_];
            if (c == ' ') {
                ++position_;
            } else if (c == '#') {
                // A "#" inside a text is consumed by read_text and does not get here. A word stops
                // before "#", so a comment may follow it without a space.
                break;
            } else if (!next_token(line.tokens, error)) {
                return false;
            }
        }
        return true;
    }

  private:
    SourcePosition here() const { return {number_, static_cast<int>(position_) + first_column_}; }

    bool fail(CompileError& error, std::string message) const {
        error = {here(), std::move(message)};
        return false;
    }

    // Called with the position on a character that is neither a space nor "#". It moves past one
    // token, or sets the error and leaves the line unfinished.
    bool next_token(std::vector<Token>& tokens, CompileError& error) {
        const char c = text_[position_];
        const SourcePosition at = here();
        if (c == '"') {
            std::string value;
            const std::size_t start = position_ + 1;
            if (!read_text(value, error)) {
                return false;
            }
            // After read_text the position is one past the closing quote, so the raw part ends at
            // position_ - 1. For "ab" at position 0, start is 1, the position is 4 and the length
            // is 2.
            tokens.push_back({TokenKind::text, std::move(value), at,
                              std::string(text_.substr(start, position_ - 1 - start))});
            return true;
        }
        if (c == ':' || c == ',' || c == '=') {
            ++position_;
            const TokenKind kind = c == ':'   ? TokenKind::colon
                                   : c == ',' ? TokenKind::comma
                                              : TokenKind::equals;
            tokens.push_back({kind, std::string(1, c), at});
            return true;
        }
        if (c == '-' || is_name_character(c) || is_keyword_character(c)) {
            return read_word(tokens, error);
        }
        if (c == '\t') {
            return fail(error, "a tab; indent and separate with spaces");
        }
        if (is_control(c)) {
            return fail(error, "a control character");
        }
        return fail(error, std::string("unexpected character '") + c + "'");
    }

    // Reads the longest run of letters, digits and "_" and classifies it afterwards. Digits are
    // name characters, so 12 becomes a name token and only -12 a number token; the parser's
    // number() accepts both.
    bool read_word(std::vector<Token>& tokens, CompileError& error) {
        const SourcePosition at = here();
        const std::size_t start = position_;
        if (text_[position_] == '-') {
            ++position_;
        }
        while (position_ < text_.size() &&
               (is_name_character(text_[position_]) || is_keyword_character(text_[position_]))) {
            ++position_;
        }
        const std::string word(text_.substr(start, position_ - start));
        if (word[0] == '-') {
            if (word.size() == 1 || word.find_first_not_of("0123456789", 1) != std::string::npos) {
                error = {at, "a number is written with digits after its sign"};
                return false;
            }
            tokens.push_back({TokenKind::number, word, at});
            return true;
        }
        // The word holds at least one character, because next_token looked at it first. A digit or
        // "_" rules out a keyword, so "go2" falls through to the mixed-case fault.
        const bool lower =
            word.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
        if (lower) {
            tokens.push_back({TokenKind::keyword, word, at});
            return true;
        }
        if (!is_story_name(word)) {
            error = {at,
                     "'" + word + "' mixes cases: names are upper case and keywords lower case"};
            return false;
        }
        tokens.push_back({TokenKind::name, word, at});
        return true;
    }

    bool read_text(std::string& value, CompileError& error) {
        const SourcePosition opening = here();
        ++position_;
        while (position_ < text_.size()) {
            const char c = text_[position_];
            if (c == '"') {
                ++position_;
                return true;
            }
            if (c == '\\') {
                // The size check comes first so that a backslash ending the line is a fault and
                // not a read past the end.
                if (position_ + 1 >= text_.size() ||
                    std::string_view("\"\\{").find(text_[position_ + 1]) ==
                        std::string_view::npos) {
                    return fail(error, "only \\\", \\\\ and \\{ are escapes in a text");
                }
                // Steps onto the escaped character, which is appended below without passing the
                // tests above; that is how \" avoids closing the text.
                ++position_;
            } else if (c == '|') {
                return fail(error, "a text cannot hold '|': it separates the tables' columns");
            } else if (is_control(c)) {
                return fail(error, c == '\t' ? "a tab in a text" : "a control character in a text");
            }
            value += text_[position_];
            ++position_;
        }
        // Points at the opening quote, since the end of the line would not show which text was
        // left open.
        error = {opening, "this text has no closing quote"};
        return false;
    }

    std::string_view text_;
    int number_;
    int first_column_;
    std::size_t position_ = 0;
};

}  // namespace

bool is_story_name(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!is_name_character(c)) {
            return false;
        }
    }
    return true;
}

// A faulty line does not stop the reading, so one run reports the first lexical fault of each
// line. The count goes up for blank lines too, which keeps the numbers those of the source.
std::vector<SourceLine> split_source(std::string_view source, std::vector<CompileError>& errors) {
    std::vector<SourceLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) {
            // A last line without a newline ends at the end of the source; start then becomes size
            // + 1 and the loop stops. A final newline adds no empty line.
            end = source.size();
        }
        std::string_view text = source.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        ++number;
        SourceLine line;
        CompileError error;
        if (!LineLexer(text, number).run(line, error)) {
            errors.push_back(std::move(error));
        } else if (!line.tokens.empty()) {
            lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    return lines;
}

// The tokens are replaced only on success; on a fault the caller's vector keeps what it held.
bool split_fragment(std::string_view fragment, SourcePosition start, std::vector<Token>& tokens,
                    CompileError& error) {
    SourceLine line;
    if (!LineLexer(fragment, start.line, start.column).run(line, error)) {
        return false;
    }
    tokens = std::move(line.tokens);
    return true;
}

// The "{" is escaped because a bare one could open a variant such as {if LIT} when the text is
// read again. For example, a{b becomes "a\{b".
std::string quote_story_text(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\' || c == '{') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}
