// Reads a story source's lines into the model: the statements at the top,
// the blocks indented under rooms, items and rules, and the if / else if /
// else chains of rules and descriptions, flattened into answers that carry
// every condition above them.
#include <cstddef>
#include <limits>
#include <utility>

#include "story_model.hpp"

namespace {

// Ends the statement being read; its block is skipped.
struct Fault {
    CompileError error;
};

// Every call happens below Parser::guarded, which catches the Fault, so none leaves the parser.
// Being noreturn lets functions such as one_condition end in a fault without returning a value.
[[noreturn]] void fault(SourcePosition at, std::string message) {
    throw Fault{{at, std::move(message)}};
}

// Reads the tokens of one line in turn.
class Cursor {
  public:
    // Keeps a pointer so that cursors can be copied and assigned, which entry_rules uses to read
    // one stretch of a line several times. The line must outlive the cursor and hold at least one
    // token, as where() looks at the last one.
    explicit Cursor(const SourceLine& line) : line_(&line) {}

    bool done() const { return next_ >= line_->tokens.size(); }
    const Token* peek() const { return done() ? nullptr : &line_->tokens[next_]; }
    // At the end of the line this is the column just after the last token: a final KEY at column 9
    // gives 12, where the expected token should have stood.
    SourcePosition where() const {
        if (done()) {
            const Token& last = line_->tokens.back();
            return {last.at.line, last.at.column + static_cast<int>(last.value.size())};
        }
        return line_->tokens[next_].at;
    }

    bool next_is(TokenKind kind) const { return !done() && peek()->kind == kind; }
    // Whether the token after the next one is of `kind`.
    bool second_is(TokenKind kind) const {
        // Lets body() tell a comma before another change, which starts with a keyword, from a
        // comma before the next entry, which starts with a name.
        return next_ + 1 < line_->tokens.size() && line_->tokens[next_ + 1].kind == kind;
    }
    bool next_is_keyword(std::string_view keyword) const {
        return next_is(TokenKind::keyword) && peek()->value == keyword;
    }
    // Stays in place when the word is another, so that callers can try keywords one after the
    // other.
    bool take_keyword(std::string_view keyword) {
        if (!next_is_keyword(keyword)) {
            return false;
        }
        ++next_;
        return true;
    }
    bool take(TokenKind kind) {
        if (!next_is(kind)) {
            return false;
        }
        ++next_;
        return true;
    }
    // The reference points into the line's own tokens, so it stays good when the cursor moves on
    // but not beyond the life of the line.
    const Token& expect(TokenKind kind, std::string_view what) {
        if (!next_is(kind)) {
            fault(where(), "expected " + std::string(what));
        }
        return line_->tokens[next_++];
    }
    void expect_keyword(std::string_view keyword) {
        if (!take_keyword(keyword)) {
            fault(where(), "expected '" + std::string(keyword) + "'");
        }
    }
    void finish() const {
        if (!done()) {
            fault(where(), "unexpected '" + peek()->value + "' at the end of the line");
        }
    }

  private:
    const SourceLine* line_;
    std::size_t next_ = 0;
};

// What rules written in a block share: the command so far, the block's
// command, the conditions above, and where the block stands.
struct RuleContext {
    // The whole command, including the words that nested "on" lines added.
    std::vector<Token> words;
    // An index into the model's heads. Nested "on" lines keep the head of the outermost block.
    int head = 0;
    StoryConditions conditions;
    bool in_room = false;
    // The room's own "in" condition is not counted, so a plain answer in a room still ranks as
    // room_default.
    bool own_conditions = false;  // conditions beyond the room's own
    // Makes add_answer rank a longer command as a variant even when it has no conditions.
    bool extended = false;        // words beyond the block's command
};

// How far a chain of answers has come: whether an else may follow, and
// whether an answer without conditions closed it.
struct ChainState {
    bool may_continue = false;
    // Keeps the place of the closing answer, because the message for a later line names its line
    // number.
    std::optional<SourcePosition> closed_at;
};

// A recursive descent over line indexes: a statement takes the index of its line and returns the
// index of the first line it did not use. Answers are appended to the model as they are read, and
// their order there decides between answers of equal rank, so changing the order of calls changes
// the story.
class Parser {
  public:
    Parser(const std::vector<SourceLine>& lines, std::vector<CompileError>& errors)
        : lines_(lines), errors_(errors) {}

    StoryModel run() {
        std::size_t i = 0;
        while (i < lines_.size()) {
            if (lines_[i].indent != 0) {
                // Reported once for the whole block: block_end skips the lines below it that are
                // indented deeper.
                errors_.push_back({{lines_[i].number, lines_[i].indent + 1},
                                   "this line is indented under nothing"});
                i = block_end(i);
                continue;
            }
            i = guarded(i, [&](std::size_t at) { return top_statement(at); });
        }
        // A member is not moved on return by itself, hence the explicit move. It leaves the model
        // emptied, so a parser serves for one run.
        return std::move(model_);
    }

  private:
    // The end of the lines indented under line `i`.
    std::size_t block_end(std::size_t i) const {
        std::size_t j = i + 1;
        while (j < lines_.size() && lines_[j].indent > lines_[i].indent) {
            ++j;
        }
        return j;
    }

    // Runs one statement; a fault is noted and its block skipped.
    template <typename Statement>
    std::size_t guarded(std::size_t i, Statement&& statement) {
        try {
            return statement(i);
        } catch (const Fault& problem) {
            errors_.push_back(problem.error);
            return block_end(i);
        }
    }

    // Calls `visit(index)` for each line of the block under line `i`, which
    // must all stand at the block's first indentation; returns its end.
    template <typename Visit>
    std::size_t each_child(std::size_t i, Visit&& visit) {
        const std::size_t end = block_end(i);
        std::size_t j = i + 1;
        const int indent = j < end ? lines_[j].indent : 0;
        while (j < end) {
            if (lines_[j].indent != indent) {
                errors_.push_back({{lines_[j].number, lines_[j].indent + 1},
                                   "this line's indentation matches no line above it"});
                j = block_end(j);
                continue;
            }
            // The visitor is handed on as an lvalue and not forwarded, because the same one serves
            // every line of the block.
            j = guarded(j, visit);
        }
        return end;
    }

    // The fault points at the first child but ends the statement on line `i`, so guarded skips the
    // child's block along with it.
    void no_block(std::size_t i) const {
        if (block_end(i) != i + 1) {
            const SourceLine& child = lines_[i + 1];
            fault({child.number, child.indent + 1}, "nothing can be indented under this line");
        }
    }

    std::size_t top_statement(std::size_t i) {
        Cursor cursor(lines_[i]);
        // There is a first token to look at because split_source leaves out lines without any.
        const Token& first = *cursor.peek();
        if (cursor.take_keyword("word")) {
            words(cursor);
        } else if (cursor.take_keyword("flag")) {
            flags(cursor);
        } else if (cursor.take_keyword("room")) {
            return room(i, cursor);
        } else if (cursor.take_keyword("item")) {
            return item(i, cursor, std::nullopt);
        } else if (cursor.take_keyword("on")) {
            // The empty context has no words, which tells on() to open a new head, and no room, so
            // the answers rank as anywhere.
            return on(i, cursor, RuleContext{});
        } else if (cursor.take_keyword("refuse")) {
            refuse(cursor);
        } else if (cursor.take_keyword("fallback")) {
            fallback(cursor);
        } else {
            fault(first.at, "expected word, flag, room, item, on, refuse or fallback, not '" +
                                first.value + "'");
        }
        no_block(i);
        return i + 1;
    }

    // word NAME SYNONYM..., NAME = SYNONYM..., ...
    void words(Cursor& cursor) {
        do {
            StoryWord word;
            word.name = cursor.expect(TokenKind::name, "a word");
            if (!cursor.take(TokenKind::equals)) {
                // Without "=" the name is typed as itself: "word LAMP LANTERN" gives LAMP and
                // LANTERN, while "word LAMP = LANTERN" gives LANTERN alone. Only the form with "="
                // can end up with no synonym.
                word.synonyms.push_back(word.name);
            }
            while (cursor.next_is(TokenKind::name)) {
                word.synonyms.push_back(*cursor.peek());
                cursor.take(TokenKind::name);
            }
            if (word.synonyms.empty()) {
                fault(word.name.at, "the word " + word.name.value +
                                        " has no synonym, so nothing a player types reaches it");
            }
            model_.words.push_back(std::move(word));
        } while (cursor.take(TokenKind::comma));
        cursor.finish();
    }

    // flag NAME [= VALUE], ...
    void flags(Cursor& cursor) {
        do {
            StoryFlag flag;
            flag.name = cursor.expect(TokenKind::name, "a flag's name");
            if (cursor.take(TokenKind::equals)) {
                flag.value = number(cursor);
            }
            model_.flags.push_back(std::move(flag));
        } while (cursor.take(TokenKind::comma));
        cursor.finish();
    }

    // The lexer makes a name of unsigned digits, so both kinds are let in and the characters
    // decide. A "-" can only stand first, as the lexer takes none inside a word.
    static std::int32_t number(Cursor& cursor) {
        const Token* token = cursor.peek();
        if (token == nullptr ||
            (token->kind != TokenKind::number && token->kind != TokenKind::name) ||
            token->value.find_first_not_of("-0123456789") != std::string::npos) {
            fault(cursor.where(), "expected a number");
        }
        const std::string& digits = token->value;
        long long value = 0;
        const bool negative = digits[0] == '-';
        for (std::size_t k = negative ? 1 : 0; k < digits.size(); ++k) {
            value = value * 10 + (digits[k] - '0');
            // The bound is one above the largest value, 2147483648, so that -2147483648 passes
            // here; the same digits without the sign are refused after the loop. Testing at each
            // digit also keeps a long number from overflowing `value`.
            if (value > static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1) {
                fault(token->at, "the number " + digits + " is beyond the 32-bit range");
            }
        }
        value = negative ? -value : value;
        if (value > std::numeric_limits<std::int32_t>::max()) {
            fault(token->at, "the number " + digits + " is beyond the 32-bit range");
        }
        cursor.take(token->kind);
        return static_cast<std::int32_t>(value);
    }

    // room NAME [DESCRIPTION], with its descriptions, exits, rules and
    // items indented under it.
    std::size_t room(std::size_t i, Cursor& cursor) {
        const Token name = cursor.expect(TokenKind::name, "a room's name");
        model_.rooms.push_back(name);
        // Shared by the text on the room's line and the descriptions in its block, so a second
        // description without conditions is caught wherever it stands.
        ChainState chain;
        if (cursor.next_is(TokenKind::text)) {
            // The doubled braces are one choice with no conditions. An empty list of choices would
            // add no description at all.
            add_descriptions(name, {{}}, cursor.expect(TokenKind::text, "a text"), chain);
        }
        cursor.finish();
        RuleContext context;
        context.in_room = true;
        // Every rule in the room's block starts from this condition, which is how a rule written
        // under a room comes to hold only there. own_conditions stays false on purpose.
        context.conditions.push_back({PREDICATE_IN, name});
        return each_child(i,
                          [&](std::size_t j) { return room_statement(j, name, context, chain); });
    }

    std::size_t room_statement(std::size_t i, const Token& room_name, const RuleContext& context,
                               ChainState& descriptions) {
        Cursor cursor(lines_[i]);
        if (cursor.take_keyword("on")) {
            return on(i, cursor, context);
        }
        if (cursor.take_keyword("exit")) {
            return exit(i, cursor, context);
        }
        if (cursor.take_keyword("item")) {
            return item(i, cursor, room_name);
        }
        // One choice without conditions; a bare text and a plain else both keep it. An else adds
        // no negated condition, as the tables rely on order instead.
        std::vector<StoryConditions> choices{{}};
        if (cursor.take_keyword("if")) {
            choices = condition(cursor);
        } else if (cursor.take_keyword("else")) {
            choices = cursor.take_keyword("if") ? condition(cursor) : choices;
        }
        // The colon may be left out when the text follows directly; anything else must be a colon
        // here, so the message can list what a room's line may start with.
        if (!cursor.next_is(TokenKind::text)) {
            cursor.expect(TokenKind::colon, "a description, or if, else if or else");
        }
        const Token& text = cursor.expect(TokenKind::text, "the description's text");
        cursor.finish();
        add_descriptions(room_name, choices, text, descriptions);
        no_block(i);
        return i + 1;
    }

    // fallback: TEXT — what a room none of whose descriptions holds shows.
    void fallback(Cursor& cursor) {
        cursor.expect(TokenKind::colon, "':' and the text");
        const Token& text = cursor.expect(TokenKind::text, "the fallback's text");
        cursor.finish();
        if (model_.fallback) {
            fault(text.at, "a second fallback; a story has one");
        }
        StoryDescription description;
        // The token has no name but keeps the text's position, so that a later fault about the
        // fallback has a place to point at.
        description.room = Token{TokenKind::name, "", text.at};
        // Takes the unescaped value and does not go through variants(), so a fallback has no
        // conditional parts and a "{if" in it is plain text.
        description.text = nonempty(text);
        description.at = text.at;
        model_.fallback = std::move(description);
    }

    // The descriptions of one text, each variant under each choice.
    void add_descriptions(const Token& room_name, const std::vector<StoryConditions>& choices,
                          const Token& text, ChainState& chain) {
        const std::vector<Variant> texts = variants(text);
        for (const StoryConditions& choice : choices) {
            for (const Variant& variant : texts) {
                StoryConditions conditions = choice;
                conditions.insert(conditions.end(), variant.conditions.begin(),
                                  variant.conditions.end());
                if (conditions.empty()) {
                    if (chain.closed_at) {
                        fault(text.at,
                              "never shown: the room's description without conditions at line " +
                                  std::to_string(chain.closed_at->line) + " is shown instead");
                    }
                    chain.closed_at = text.at;
                }
                model_.descriptions.push_back({room_name, conditions, variant.text, text.at});
            }
        }
    }

    static std::string unreachable_after(SourcePosition closed) {
        return "never reached: the answer without conditions at line " +
               std::to_string(closed.line) + " always comes first; write it last";
    }

    // A text's variants: the texts it stands for, each with the conditions
    // under which it is the one shown, in the order they are tried. A text
    // without "{if ...}" stands for itself alone, without conditions.
    struct Variant {
        StoryConditions conditions;
        std::string text;
    };

    // One "{if ...}" ... "{end}" of a text: its branches, each a text
    // under one choice of conditions; an "{else}" is a branch without.
    struct Branch {
        StoryConditions conditions;
        std::string text;
    };

    // Works on the raw text because the unescaped value no longer tells \{ from {. `done` holds
    // the variants of everything before the open {if}, and `group` the branches since; {end}
    // multiplies the two. For "Dark.{if LIT} Not now.{end}" the result is "Dark. Not now." when
    // LIT, then "Dark." without conditions.
    std::vector<Variant> variants(const Token& text) {
        // Starts from one empty variant, not from none: append and joined extend what is there and
        // would otherwise have nothing to extend.
        std::vector<Variant> done{{}};
        std::vector<Branch> group;     // the branches of the open "{if}"
        std::size_t branch_start = 0;  // the current branch's first choice in `group`
        std::optional<SourcePosition> open_at;
        bool has_else = false;
        const std::string& raw = text.raw;
        const auto column_of = [&](std::size_t k) {
            // The text's position is that of its opening quote, so raw character 0 stands one
            // column further right.
            return SourcePosition{text.at.line, text.at.column + 1 + static_cast<int>(k)};
        };
        // Outside an {if} the piece goes to every variant so far. Inside, it goes to the current
        // branch only, which is several entries of `group` when its condition has an "or".
        const auto append = [&](std::string_view piece) {
            if (!open_at) {
                for (Variant& variant : done) {
                    variant.text += piece;
                }
            }
            for (std::size_t k = open_at ? branch_start : group.size(); k < group.size(); ++k) {
                group[k].text += piece;
            }
        };
        for (std::size_t k = 0; k < raw.size();) {
            if (raw[k] == '\\') {
                // The lexer let no backslash through without a character after it, so k + 1 is in
                // range. The character is added unread, so \{if stays text.
                append(std::string_view(raw).substr(k + 1, 1));
                k += 2;
                continue;
            }
            const std::string_view mark = variant_mark(raw, k, column_of(k));
            if (mark.empty()) {
                // Searching from k + 1 takes at least one character, so a "{" that opens no mark,
                // as in {command}, becomes text and the loop moves on.
                const std::size_t stop = std::min(raw.find_first_of("\\{", k + 1), raw.size());
                append(std::string_view(raw).substr(k, stop - k));
                k = stop;
                continue;
            }
            const SourcePosition at = column_of(k);
            const bool opens = mark.substr(0, 2) == "if";
            if (opens && open_at) {
                fault(at, "a variant inside a variant: close the first with {end}");
            }
            if (!opens && !open_at) {
                fault(at, "'{" + std::string(mark) + "}' follows no {if ...}");
            }
            if (has_else && mark != "end") {
                fault(at, "nothing can follow an {else} but {end}");
            }
            // Set before the new branch's choices are pushed, so that append reaches all of them
            // and none of the earlier branches.
            branch_start = group.size();
            if (mark == "end") {
                // Without an {else} the last branch has conditions, and an empty branch without
                // any is added for when none of them holds. After an {else} the last branch
                // already has none.
                if (group.empty() || !group.back().conditions.empty()) {
                    group.push_back({{}, ""});
                }
                done = joined(done, group);
                group.clear();
                open_at.reset();
            } else if (mark == "else") {
                group.push_back({{}, ""});
                has_else = true;
            } else {
                // Skips "if" or "else if" to reach the condition. For {if LIT} with its brace at k
                // = 5 the mark starts at 6 and the condition at 8, which is the column handed on
                // for faults.
                const std::size_t skip = std::min(mark.size(), opens ? std::size_t{2} : 7);
                for (StoryConditions& conditions :
                     text_condition(mark.substr(skip), column_of(k + 1 + skip))) {
                    // An "or" gives one branch per choice, each with a copy of the same text,
                    // since a table line can only join its conditions with "and".
                    group.push_back({std::move(conditions), ""});
                }
                if (opens) {
                    open_at = at;
                }
            }
            has_else = has_else && mark != "end";
            // The mark's length leaves out its two braces.
            k += mark.size() + 2;
        }
        if (open_at) {
            fault(*open_at, "this {if ...} has no {end}");
        }
        // Checked at the end, when the pieces are joined: "{if LIT}Bright.{end}" alone is refused
        // because its variant for an unlit room would be empty, while "Warm.{if LIT} Bright.{end}"
        // passes.
        for (const Variant& variant : done) {
            if (variant.text.empty()) {
                fault(text.at, variant.conditions.empty() && done.size() == 1
                                   ? "an empty text: a table's column cannot be empty"
                                   : "a variant of this text is empty: a table's column cannot "
                                     "be empty");
            }
        }
        return done;
    }

    // "if ...", "else if ...", "else" or "end" when a mark of them starts
    // at `k`; otherwise empty (a "{" of any other kind is text).
    static std::string_view variant_mark(const std::string& raw, std::size_t k, SourcePosition at) {
        if (raw[k] != '{') {
            return {};
        }
        const std::size_t close = raw.find('}', k);
        const std::string_view rest = std::string_view(raw).substr(k + 1);
        // The word must be followed by a space, a "}" or the end of the text, so {iffy} is text.
        // An "{if" at the very end still counts as a mark and gets the fault for a missing brace.
        const auto starts = [&](std::string_view word) {
            return rest.substr(0, word.size()) == word &&
                   (rest.size() == word.size() || rest[word.size()] == ' ' ||
                    rest[word.size()] == '}');
        };
        const bool marked = starts("if") || starts("else if") || rest.substr(0, 5) == "else}" ||
                            rest.substr(0, 4) == "end}";
        if (marked && close == std::string::npos) {
            fault(at, "this '{' starts a variant but has no closing '}'");
        }
        return marked ? std::string_view(raw).substr(k + 1, close - k - 1) : std::string_view();
    }

    // Every text so far followed by every branch of a closed "{if}".
    static std::vector<Variant> joined(const std::vector<Variant>& done,
                                       const std::vector<Branch>& group) {
        std::vector<Variant> next;
        for (const Variant& variant : done) {
            for (const Branch& branch : group) {
                Variant longer = variant;
                longer.conditions.insert(longer.conditions.end(), branch.conditions.begin(),
                                         branch.conditions.end());
                longer.text += branch.text;
                next.push_back(std::move(longer));
            }
        }
        return next;
    }

    // The condition of an "{if ...}" or "{else if ...}", read as a line's.
    std::vector<StoryConditions> text_condition(std::string_view written, SourcePosition at) {
        // Refused before lexing, because the lexer would take "#" for a comment and silently drop
        // the rest of the condition.
        if (const std::size_t hash = written.find('#'); hash != std::string_view::npos) {
            fault({at.line, at.column + static_cast<int>(hash)},
                  "unexpected '#' in a condition: a comment cannot stand inside a text");
        }
        std::vector<Token> tokens;
        CompileError error;
        if (!split_fragment(written, at, tokens, error)) {
            fault(error.at, error.message);
        }
        if (tokens.empty()) {
            fault(at, "expected a condition");
        }
        // A line local to this function is enough, since the conditions copy their tokens before
        // it goes away. The tokens were found non-empty above, as the cursor requires.
        const SourceLine line{at.line, 0, std::move(tokens)};
        Cursor cursor(line);
        std::vector<StoryConditions> choices = condition(cursor);
        cursor.finish();
        return choices;
    }

    static std::string nonempty(const Token& text) {
        if (text.value.empty()) {
            fault(text.at, "an empty text: a table's column cannot be empty");
        }
        return text.value;
    }

    // The if / else if / else that starts a line of a chain; the choices
    // of conditions it stands for (one per "or").
    std::vector<StoryConditions> chain_step(Cursor& cursor, ChainState& chain) {
        const SourcePosition at = cursor.where();
        if (chain.closed_at) {
            fault(at, unreachable_after(*chain.closed_at));
        }
        if (cursor.take_keyword("if")) {
            // Set before the condition is read, so that a fault in the condition does not also
            // make the following else look misplaced.
            chain.may_continue = true;
            return condition(cursor);
        }
        if (cursor.take_keyword("else")) {
            if (!chain.may_continue) {
                fault(at, "an else must follow an if or an else if");
            }
            if (cursor.take_keyword("if")) {
                return condition(cursor);
            }
            chain.closed_at = at;
            return {{}};
        }
        fault(at, "expected if, else if or else");
    }

    // CONDITION and CONDITION ... [or ...].
    std::vector<StoryConditions> condition(Cursor& cursor) {
        std::vector<StoryConditions> choices(1);
        do {
            // The list starts with one empty choice, which the first round fills; only later
            // rounds add one. No choice returned is empty, as one_condition adds a condition or
            // faults.
            if (!choices.back().empty()) {
                choices.emplace_back();
            }
            do {
                choices.back().push_back(one_condition(cursor));
            } while (cursor.take_keyword("and"));
        } while (cursor.take_keyword("or"));
        return choices;
    }

    StoryCondition one_condition(Cursor& cursor) {
        if (cursor.take_keyword("in")) {
            return {PREDICATE_IN, cursor.expect(TokenKind::name, "a room's name")};
        }
        if (cursor.take_keyword("has")) {
            return {PREDICATE_HAS_ITEM, cursor.expect(TokenKind::name, "an item's name")};
        }
        if (cursor.take_keyword("here")) {
            return {PREDICATE_ITEM_HERE, cursor.expect(TokenKind::name, "an item's name")};
        }
        // Taken before "not" is consumed, so the fault points at the "not" and not at the word
        // after it.
        const SourcePosition at = cursor.where();
        if (cursor.take_keyword("not")) {
            if (cursor.take_keyword("here")) {
                return {PREDICATE_ITEM_NOT_HERE, cursor.expect(TokenKind::name, "an item's name")};
            }
            fault(at,
                  "the tables can test 'not here ITEM' but no other 'not': write the answer for "
                  "when it holds first, and this one after it under else");
        }
        if (cursor.next_is(TokenKind::name)) {
            return {PREDICATE_ENABLED, cursor.expect(TokenKind::name, "a flag's name")};
        }
        fault(at, "expected a condition: in ROOM, has ITEM, here ITEM, not here ITEM or a flag");
    }

    // One answer a body stands for: its message's variant, with the
    // variant's conditions.
    struct Said {
        StoryConditions conditions;
        StoryBody body;
    };

    // ": BODY" — a message, changes after "then", or "nothing": one answer
    // for each variant of the message. It ends at the end of the line or
    // at a comma before the next entry of the statement.
    std::vector<Said> body(Cursor& cursor) {
        StoryBody result;
        if (cursor.take_keyword("nothing")) {
            // One answer with the default body, message "*" and no changes. It still takes its
            // place in the chain and so keeps weaker answers from being given.
            return {{{}, result}};
        }
        // One variant with an empty text means that no message was written. variants() refuses
        // empty texts, so the two cases cannot be confused below.
        std::vector<Variant> texts{{}};
        bool changes = true;
        if (cursor.next_is(TokenKind::text)) {
            texts = message_variants(cursor.expect(TokenKind::text, "a message"));
            // After a message, changes come only with "then"; without a message at least one
            // change is required.
            changes = cursor.take_keyword("then");
        }
        if (changes) {
            do {
                result.changes.push_back(change(cursor));
            } while (cursor.next_is(TokenKind::comma) && cursor.second_is(TokenKind::keyword) &&
                     cursor.take(TokenKind::comma));
        }
        std::vector<Said> said;
        for (Variant& variant : texts) {
            // Each variant gets its own copy of the changes: the conditions choose the wording,
            // and the changes happen whichever is said.
            StoryBody one = result;
            if (!variant.text.empty()) {
                one.message = std::move(variant.text);
            }
            said.push_back({std::move(variant.conditions), std::move(one)});
        }
        return said;
    }

    // The variants of a message, none of which may be the tables' "*".
    std::vector<Variant> message_variants(const Token& text) {
        std::vector<Variant> texts = variants(text);
        for (const Variant& variant : texts) {
            if (variant.text == "*") {
                fault(text.at, "a message of only '*' says nothing in the tables; leave it out");
            }
        }
        return texts;
    }

    // Whether the statement goes on with another entry after a comma.
    static bool another_entry(Cursor& cursor) {
        if (cursor.take(TokenKind::comma)) {
            return true;
        }
        cursor.finish();
        return false;
    }

    StoryChange change(Cursor& cursor) {
        struct Spelling {
            std::string_view keyword;
            EffectType type;
            bool named;
        };
        static constexpr Spelling kChanges[] = {
            {"go", EFFECT_GOTO, true},
            {"enable", EFFECT_ENABLE, true},
            {"disable", EFFECT_DISABLE, true},
            {"increment", EFFECT_INCREMENT, true},
            {"decrement", EFFECT_DECREMENT, true},
            {"take", EFFECT_TAKE, true},
            {"drop", EFFECT_DROP, true},
            {"destroy", EFFECT_DESTROY, true},
            {"look", EFFECT_LOOK_ROOM, false},
            {"inventory", EFFECT_CHECK_INVENTORY, false},
            {"quit", EFFECT_QUIT_GAME, false},
        };
        const SourcePosition at = cursor.where();
        for (const Spelling& spelling : kChanges) {
            if (cursor.take_keyword(spelling.keyword)) {
                // A change without a name still carries a position, that of its keyword.
                Token name{TokenKind::name, "", at};
                if (spelling.named) {
                    name = cursor.expect(TokenKind::name, "a name");
                }
                return {spelling.type, name};
            }
        }
        fault(at,
              "expected a change: go, enable, disable, increment, decrement, take, drop, "
              "destroy, look, inventory or quit");
    }

    // Words up to "if", ":", "," or the end.
    static std::vector<Token> command(Cursor& cursor) {
        std::vector<Token> words;
        while (cursor.next_is(TokenKind::name)) {
            words.push_back(*cursor.peek());
            cursor.take(TokenKind::name);
        }
        if (words.empty()) {
            fault(cursor.where(), "expected the words of a command");
        }
        return words;
    }

    static std::vector<std::vector<Token>> commands(Cursor& cursor) {
        std::vector<std::vector<Token>> list;
        do {
            list.push_back(command(cursor));
        } while (cursor.take(TokenKind::comma));
        return list;
    }

    // Gives each command of each block an entry of its own, even if the same words were used
    // before. The index stays valid because heads are only appended.
    int add_head(const std::vector<Token>& words) {
        model_.heads.push_back(words);
        return static_cast<int>(model_.heads.size()) - 1;
    }

    void add_answer(const RuleContext& context, const StoryConditions& more, StoryBody body,
                    SourcePosition at) {
        StoryAnswer answer;
        answer.words = context.words;
        answer.head = context.head;
        answer.conditions = context.conditions;
        answer.conditions.insert(answer.conditions.end(), more.begin(), more.end());
        // A longer command counts as more specific, like a condition. Under "on PUT" in a room,
        // the answers of a nested "on LAMP" rank as room_variant even when they have no
        // conditions.
        const bool own = context.own_conditions || !more.empty() || context.extended;
        if (context.in_room) {
            answer.rank = own ? AnswerRank::room_variant : AnswerRank::room_default;
        } else {
            answer.rank = own ? AnswerRank::anywhere_variant : AnswerRank::anywhere_default;
        }
        answer.body = std::move(body);
        answer.at = at;
        model_.answers.push_back(std::move(answer));
    }

    // Used where a condition stands above a block without giving an answer itself. Adding no
    // conditions, as for a plain else, leaves the rank of the answers below unchanged.
    static RuleContext narrowed(const RuleContext& context, const StoryConditions& more) {
        RuleContext inner = context;
        inner.conditions.insert(inner.conditions.end(), more.begin(), more.end());
        inner.own_conditions = inner.own_conditions || !more.empty();
        return inner;
    }

    // Adds the answers of one body under each choice of conditions.
    void add_answers(const RuleContext& context, const std::vector<StoryConditions>& choices,
                     const std::vector<Said>& said, SourcePosition at) {
        // Choices are the outer loop, so the variants of one choice stay together and in their
        // order, ending with the one that has no conditions of its own.
        for (const StoryConditions& conditions : choices) {
            for (const Said& one : said) {
                StoryConditions all = conditions;
                all.insert(all.end(), one.conditions.begin(), one.conditions.end());
                add_answer(context, all, one.body, at);
            }
        }
    }

    // The entries of one statement, each read by `entry(at, more)`, which
    // sets `more` when a comma after its answer starts another; answers
    // the end of the block, which goes with the last.
    template <typename Entry>
    std::size_t each_entry(std::size_t i, Cursor& cursor, Entry&& entry) {
        // The first entry is placed at the statement's keyword, later ones at their first word
        // after the comma. An entry that sets `more` has its return value dropped, since the block
        // belongs to the last one.
        for (SourcePosition at = lines_[i].tokens[0].at;; at = cursor.where()) {
            bool more = false;
            const std::size_t end = entry(at, more);
            if (!more) {
                return end;
            }
        }
    }

    // The rules of one entry: each of its commands with the rest of the
    // entry, in the context `context_of(words)` gives; the cursor is left
    // after the entry.
    template <typename ContextOf>
    std::size_t entry_rules(std::size_t i, Cursor& cursor,
                            const std::vector<std::vector<Token>>& list, ContextOf&& context_of,
                            SourcePosition at, std::optional<StoryChange> first_change,
                            bool& more) {
        std::size_t end = block_end(i);
        // Each command reads the rest of the entry again from the same cursor. For "on NORTH, N:
        // go HUT" the part from ":" is read twice, once in each context, and so is the block
        // below. The caller's cursor moves only after the last command; moving it earlier would
        // leave the others nothing to read.
        Cursor rest = cursor;
        for (const std::vector<Token>& words : list) {
            Cursor line = cursor;
            end = rule_line(i, line, context_of(words), at, first_change, more);
            rest = line;
        }
        cursor = rest;
        return end;
    }

    // on COMMAND, ... [if CONDITION] [: BODY], and its block. With a body,
    // the block goes on the chain the line starts; without, the block is
    // the chain, under the line's condition. After a body, a comma starts
    // another entry of the statement.
    std::size_t on(std::size_t i, Cursor& cursor, const RuleContext& outer) {
        return each_entry(i, cursor, [&](SourcePosition at, bool& more) {
            const std::vector<std::vector<Token>> list = commands(cursor);
            const auto context_of = [&](const std::vector<Token>& words) {
                RuleContext context = outer;
                // Words above mean a nested "on": its words are appended and the head kept, so PUT
                // with LAMP under it is the command PUT LAMP with the head of PUT. A room's
                // context has no words, so a rule directly in it opens a new head.
                if (outer.words.empty()) {
                    context.words = words;
                    context.head = add_head(words);
                } else {
                    context.words.insert(context.words.end(), words.begin(), words.end());
                    context.extended = true;
                }
                return context;
            };
            return entry_rules(i, cursor, list, context_of, at, std::nullopt, more);
        });
    }

    // exit DIRECTION, ... to ROOM [if CONDITION] [: BODY], in a room: the
    // player goes to ROOM, after the body's message and before its changes.
    // After a body, a comma starts another exit.
    std::size_t exit(std::size_t i, Cursor& cursor, const RuleContext& room_context) {
        return each_entry(i, cursor, [&](SourcePosition at, bool& more) {
            const std::vector<std::vector<Token>> list = commands(cursor);
            cursor.expect_keyword("to");
            const Token& target = cursor.expect(TokenKind::name, "the room the exit leads to");
            const auto context_of = [&](const std::vector<Token>& words) {
                RuleContext context = room_context;
                context.words = words;
                context.head = add_head(words);
                return context;
            };
            // The target is handed over as a first change, which rule_line puts ahead of the
            // body's own changes.
            return entry_rules(i, cursor, list, context_of, at, StoryChange{EFFECT_GOTO, target},
                               more);
        });
    }

    // The rest of a rule's line and its block; `more` tells whether the
    // line goes on with another entry, which then owns the block.
    std::size_t rule_line(std::size_t i, Cursor& cursor, const RuleContext& context,
                          SourcePosition at, std::optional<StoryChange> first_change, bool& more) {
        std::vector<StoryConditions> choices{{}};
        if (cursor.take_keyword("if")) {
            choices = condition(cursor);
        }
        more = false;
        ChainState chain;
        if (cursor.take(TokenKind::colon)) {
            std::vector<Said> said = body(cursor);
            more = another_entry(cursor);
            if (first_change) {
                for (Said& one : said) {
                    one.body.changes.insert(one.body.changes.begin(), *first_change);
                }
            }
            add_answers(context, choices, said, at);
            if (more) {
                // The block is left unread: the line's last entry reads it, and reading it here
                // would attach it to this entry too.
                return i + 1;
            }
            // With a condition on the line, the block may open with an else. Without one the
            // line's answer fits every case, so the chain is closed and any answer in the block is
            // a fault.
            chain.may_continue = choices.front().size() > 0;
            if (!chain.may_continue) {
                chain.closed_at = at;
            }
            // The block gets the context without the line's condition, as its lines are
            // alternatives to that answer and not details of it.
            return each_child(i, [&](std::size_t j) { return chain_line(j, context, chain); });
        }
        // An exit needs a body, if only "nothing": the change of room is added to the body's
        // answers, and the lines of a block do not receive it.
        if (first_change) {
            fault(cursor.where(), "expected ':' and what the exit says");
        }
        cursor.finish();
        std::size_t end = block_end(i);
        // The block is read once for each "or" choice, with a fresh chain each time; a shared one
        // would still be closed by an else from the first reading.
        for (const StoryConditions& conditions : choices) {
            ChainState inner;
            const RuleContext narrow = narrowed(context, conditions);
            end = each_child(i, [&](std::size_t j) { return chain_line(j, narrow, inner); });
        }
        if (end == i + 1) {
            fault(cursor.where(), "expected ':' and an answer, or answers indented below");
        }
        return end;
    }

    // One line of a rule's chain: if / else if / else with an answer or a
    // block, or "on WORDS" for a longer command.
    std::size_t chain_line(std::size_t i, const RuleContext& context, ChainState& chain) {
        Cursor cursor(lines_[i]);
        if (cursor.next_is_keyword("on")) {
            if (chain.closed_at) {
                fault(cursor.where(), unreachable_after(*chain.closed_at));
            }
            cursor.take_keyword("on");
            // A nested "on" counts as a step of the chain, so an else may follow it with the
            // answer for the shorter command.
            chain.may_continue = true;
            return on(i, cursor, context);
        }
        const SourcePosition at = cursor.where();
        const std::vector<StoryConditions> choices = chain_step(cursor, chain);
        if (cursor.take(TokenKind::colon)) {
            // Unlike a rule's first line, a chain line holds a single entry, so finish() refuses a
            // comma after the body.
            const std::vector<Said> said = body(cursor);
            cursor.finish();
            no_block(i);
            add_answers(context, choices, said, at);
            return i + 1;
        }
        cursor.finish();
        std::size_t end = block_end(i);
        // A step with neither an answer nor a block would leave its condition without any effect,
        // so it is a fault.
        if (end == i + 1) {
            fault(cursor.where(), "expected ':' and an answer, or answers indented below");
        }
        for (const StoryConditions& conditions : choices) {
            ChainState inner;
            const RuleContext narrow = narrowed(context, conditions);
            end = each_child(i, [&](std::size_t j) { return chain_line(j, narrow, inner); });
        }
        return end;
    }

    // refuse COMMAND, ...: TEXT [, COMMAND, ...: TEXT]... — the answer
    // anywhere, where "{command}" in the text stands for the command in
    // lower case.
    void refuse(Cursor& cursor) {
        do {
            const std::vector<std::vector<Token>> list = commands(cursor);
            cursor.expect(TokenKind::colon, "':' and the refusal");
            const Token& text = cursor.expect(TokenKind::text, "the refusal's text");
            const std::vector<Variant> texts = variants(text);
            for (const std::vector<Token>& words : list) {
                RuleContext context;
                context.words = words;
                context.head = add_head(words);
                for (const Variant& variant : texts) {
                    StoryBody answer;
                    // Done for each command, as the text differs: for TAKE OLD_LAMP, "You cannot
                    // {command}." becomes "You cannot take old lamp."
                    answer.message = with_command(variant.text, words);
                    add_answer(context, variant.conditions, std::move(answer), words.front().at);
                }
            }
        } while (another_entry(cursor));
    }

    // `text` with "{command}" standing for `words` in lower case.
    static std::string with_command(std::string text, const std::vector<Token>& words) {
        std::string spoken;
        for (const Token& word : words) {
            if (!spoken.empty()) {
                spoken += ' ';
            }
            spoken += lower(word.value);
        }
        // Ends because the replacement is made of name characters in lower case and spaces, so it
        // cannot contain "{command}" again. The 9 is the length of that mark.
        for (std::size_t k; (k = text.find("{command}")) != std::string::npos;) {
            text.replace(k, 9, spoken);
        }
        return text;
    }

    static std::string lower(std::string text) {
        for (char& c : text) {
            // Turns "_" into a space as well, for names that are shown to the player.
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c == '_' ? ' ' : c;
        }
        return text;
    }

    // item NAME PHRASE [DESCRIPTION] [at ROOM] [takeable TEXT] [take [TEXT]]
    // [drop [TEXT]], with "take: BODY" and "drop: BODY" indented under it.
    std::size_t item(std::size_t i, Cursor& cursor, std::optional<Token> room_name) {
        StoryItem entry;
        entry.name = cursor.expect(TokenKind::name, "an item's name");
        entry.phrase = nonempty(cursor.expect(TokenKind::text, "what the game calls the item"));
        if (cursor.next_is(TokenKind::text)) {
            entry.description = nonempty(cursor.expect(TokenKind::text, "a description"));
        }
        // The room whose block the item is written in is the default; "at" replaces it and
        // "nowhere" clears it. At the top level the item starts with no room.
        entry.room = room_name;
        if (cursor.take_keyword("at")) {
            entry.room = cursor.expect(TokenKind::name, "a room's name");
        } else if (cursor.take_keyword("nowhere")) {
            entry.room.reset();
        }
        if (cursor.take_keyword("takeable")) {
            entry.takeable = nonempty(cursor.expect(TokenKind::text, "the takeable column"));
        }
        while (cursor.next_is_keyword("take") || cursor.next_is_keyword("drop")) {
            const Token verb = *cursor.peek();
            cursor.take(TokenKind::keyword);
            // Holds the stock message until a text replaces it. The clauses may come in either
            // order, and each adds its own answers through carrying().
            std::vector<Said> said{{{}, default_body(entry.name, verb.value)}};
            if (cursor.next_is(TokenKind::text)) {
                said.clear();
                for (Variant& variant :
                     message_variants(cursor.expect(TokenKind::text, "a message"))) {
                    StoryBody message;
                    message.message = std::move(variant.text);
                    said.push_back({std::move(variant.conditions), std::move(message)});
                }
            }
            carrying(entry.name, verb, said);
        }
        cursor.finish();
        // Copied and not moved, because the lines of the block below still use the entry's name.
        model_.items.push_back(entry);
        return each_child(i, [&](std::size_t j) {
            Cursor line(lines_[j]);
            const Token verb = line.peek() != nullptr ? *line.peek() : Token{};
            if (!line.take_keyword("take") && !line.take_keyword("drop")) {
                fault(line.where(), "expected take or drop");
            }
            // A bare "take" or "drop" keeps the stock message; with a colon the whole body is
            // replaced, so changes without a message say nothing.
            std::vector<Said> said{{{}, default_body(entry.name, verb.value)}};
            if (line.take(TokenKind::colon)) {
                said = body(line);
            }
            line.finish();
            no_block(j);
            carrying(entry.name, verb, said);
            return j + 1;
        });
    }

    static StoryBody default_body(const Token& item_name, const std::string& verb) {
        StoryBody answer;
        // Uses the item's name and not its phrase: BRASS_KEY gives "You pick up the brass key."
        answer.message =
            (verb == "take" ? "You pick up the " : "You drop the ") + lower(item_name.value) + ".";
        return answer;
    }

    // TAKE ITEM where the item lies here, or DROP ITEM while it is carried.
    void carrying(const Token& item_name, const Token& verb, std::vector<Said> said) {
        const bool take = verb.value == "take";
        Token verb_word{TokenKind::name, take ? "TAKE" : "DROP", verb.at, ""};
        Token item_word = item_name;
        // The item's word is placed at the verb that caused the rule, so a fault about the command
        // points there and not at the item's declaration.
        item_word.at = verb.at;
        RuleContext context;
        context.words = {verb_word, item_word};
        context.head = add_head(context.words);
        for (Said& one : said) {
            // The item is moved before the body's own changes, so a change such as "look" comes
            // after it has been taken or dropped.
            one.body.changes.insert(one.body.changes.begin(),
                                    StoryChange{take ? EFFECT_TAKE : EFFECT_DROP, item_name});
        }
        add_answers(context, {{{take ? PREDICATE_ITEM_HERE : PREDICATE_HAS_ITEM, item_name}}}, said,
                    verb.at);
    }

    const std::vector<SourceLine>& lines_;
    std::vector<CompileError>& errors_;
    StoryModel model_;
};

}  // namespace

// Faults are added to those already in `errors`, and a model is returned even then, so the caller
// must look at `errors` before using it. The model holds copies of the tokens and does not depend
// on `lines` afterwards.
StoryModel parse_story(const std::vector<SourceLine>& lines, std::vector<CompileError>& errors) {
    return Parser(lines, errors).run();
}
