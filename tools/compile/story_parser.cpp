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

[[noreturn]] void fault(SourcePosition at, std::string message) {
    throw Fault{{at, std::move(message)}};
}

// Reads the tokens of one line in turn.
class Cursor {
  public:
    explicit Cursor(const SourceLine& line) : line_(line) {}

    bool done() const { return next_ >= line_.tokens.size(); }
    const Token* peek() const { return done() ? nullptr : &line_.tokens[next_]; }
    SourcePosition where() const {
        if (done()) {
            const Token& last = line_.tokens.back();
            return {last.at.line, last.at.column + static_cast<int>(last.value.size())};
        }
        return line_.tokens[next_].at;
    }

    bool next_is(TokenKind kind) const { return !done() && peek()->kind == kind; }
    bool next_is_keyword(std::string_view keyword) const {
        return next_is(TokenKind::keyword) && peek()->value == keyword;
    }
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
    const Token& expect(TokenKind kind, std::string_view what) {
        if (!next_is(kind)) {
            fault(where(), "expected " + std::string(what));
        }
        return line_.tokens[next_++];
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
    const SourceLine& line_;
    std::size_t next_ = 0;
};

// What rules written in a block share: the command so far, the block's
// command, the conditions above, and where the block stands.
struct RuleContext {
    std::vector<Token> words;
    int head = 0;
    StoryConditions conditions;
    bool in_room = false;
    bool own_conditions = false;  // conditions beyond the room's own
    bool extended = false;        // words beyond the block's command
};

// How far a chain of answers has come: whether an else may follow, and
// whether an answer without conditions closed it.
struct ChainState {
    bool may_continue = false;
    std::optional<SourcePosition> closed_at;
};

class Parser {
  public:
    Parser(const std::vector<SourceLine>& lines, std::vector<CompileError>& errors)
        : lines_(lines), errors_(errors) {}

    StoryModel run() {
        std::size_t i = 0;
        while (i < lines_.size()) {
            if (lines_[i].indent != 0) {
                errors_.push_back({{lines_[i].number, lines_[i].indent + 1},
                                   "this line is indented under nothing"});
                i = block_end(i);
                continue;
            }
            i = guarded(i, [&](std::size_t at) { return top_statement(at); });
        }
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
            j = guarded(j, visit);
        }
        return end;
    }

    void no_block(std::size_t i) const {
        if (block_end(i) != i + 1) {
            const SourceLine& child = lines_[i + 1];
            fault({child.number, child.indent + 1}, "nothing can be indented under this line");
        }
    }

    std::size_t top_statement(std::size_t i) {
        Cursor cursor(lines_[i]);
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
        ChainState chain;
        if (cursor.next_is(TokenKind::text)) {
            add_description(name, {}, cursor.expect(TokenKind::text, "a text"), chain);
        }
        cursor.finish();
        RuleContext context;
        context.in_room = true;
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
        std::vector<StoryConditions> choices{{}};
        if (cursor.take_keyword("if")) {
            choices = condition(cursor);
        } else if (cursor.take_keyword("else")) {
            choices = cursor.take_keyword("if") ? condition(cursor) : choices;
        }
        if (!cursor.next_is(TokenKind::text)) {
            cursor.expect(TokenKind::colon, "a description, or if, else if or else");
        }
        const Token& text = cursor.expect(TokenKind::text, "the description's text");
        cursor.finish();
        for (const StoryConditions& conditions : choices) {
            add_description(room_name, conditions, text, descriptions);
        }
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
        description.room = Token{TokenKind::name, "", text.at};
        description.text = nonempty(text);
        description.at = text.at;
        model_.fallback = std::move(description);
    }

    void add_description(const Token& room_name, const StoryConditions& conditions,
                         const Token& text, ChainState& chain) {
        if (conditions.empty()) {
            if (chain.closed_at) {
                fault(text.at, "never shown: the room's description without conditions at line " +
                                   std::to_string(chain.closed_at->line) + " is shown instead");
            }
            chain.closed_at = text.at;
        }
        model_.descriptions.push_back({room_name, conditions, nonempty(text), text.at});
    }

    static std::string unreachable_after(SourcePosition closed) {
        return "never reached: the answer without conditions at line " +
               std::to_string(closed.line) + " always comes first; write it last";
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

    // ": BODY" — a message, changes after "then", or "nothing".
    StoryBody body(Cursor& cursor) {
        StoryBody result;
        if (cursor.take_keyword("nothing")) {
            cursor.finish();
            return result;
        }
        bool changes = true;
        if (cursor.next_is(TokenKind::text)) {
            const Token& text = cursor.expect(TokenKind::text, "a message");
            result.message = nonempty(text);
            if (result.message == "*") {
                fault(text.at, "a message of only '*' says nothing in the tables; leave it out");
            }
            changes = cursor.take_keyword("then");
        }
        if (changes) {
            do {
                result.changes.push_back(change(cursor));
            } while (cursor.take(TokenKind::comma));
        }
        cursor.finish();
        return result;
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

    static RuleContext narrowed(const RuleContext& context, const StoryConditions& more) {
        RuleContext inner = context;
        inner.conditions.insert(inner.conditions.end(), more.begin(), more.end());
        inner.own_conditions = inner.own_conditions || !more.empty();
        return inner;
    }

    // on COMMAND, ... [if CONDITION] [: BODY], and its block. With a body,
    // the block goes on the chain the line starts; without, the block is
    // the chain, under the line's condition.
    std::size_t on(std::size_t i, Cursor& cursor, const RuleContext& outer) {
        const std::vector<std::vector<Token>> list = commands(cursor);
        const SourcePosition at = lines_[i].tokens[0].at;
        std::size_t end = block_end(i);
        for (const std::vector<Token>& words : list) {
            Cursor line = cursor;
            RuleContext context = outer;
            if (outer.words.empty()) {
                context.words = words;
                context.head = add_head(words);
            } else {
                context.words.insert(context.words.end(), words.begin(), words.end());
                context.extended = true;
            }
            end = rule_line(i, line, context, at, {});
        }
        return end;
    }

    // exit DIRECTION, ... to ROOM [if CONDITION] [: BODY], in a room: the
    // player goes to ROOM, after the body's message and before its changes.
    std::size_t exit(std::size_t i, Cursor& cursor, const RuleContext& room_context) {
        const std::vector<std::vector<Token>> list = commands(cursor);
        cursor.expect_keyword("to");
        const Token& target = cursor.expect(TokenKind::name, "the room the exit leads to");
        const SourcePosition at = lines_[i].tokens[0].at;
        std::size_t end = block_end(i);
        for (const std::vector<Token>& words : list) {
            Cursor line = cursor;
            RuleContext context = room_context;
            context.words = words;
            context.head = add_head(words);
            end = rule_line(i, line, context, at, StoryChange{EFFECT_GOTO, target});
        }
        return end;
    }

    std::size_t rule_line(std::size_t i, Cursor& cursor, const RuleContext& context,
                          SourcePosition at, std::optional<StoryChange> first_change) {
        std::vector<StoryConditions> choices{{}};
        if (cursor.take_keyword("if")) {
            choices = condition(cursor);
        }
        ChainState chain;
        if (cursor.take(TokenKind::colon)) {
            StoryBody answer = body(cursor);
            if (first_change) {
                answer.changes.insert(answer.changes.begin(), *first_change);
            }
            for (const StoryConditions& conditions : choices) {
                add_answer(context, conditions, answer, at);
            }
            chain.may_continue = choices.front().size() > 0;
            if (!chain.may_continue) {
                chain.closed_at = at;
            }
            return each_child(i, [&](std::size_t j) { return chain_line(j, context, chain); });
        }
        if (first_change) {
            fault(cursor.where(), "expected ':' and what the exit says");
        }
        cursor.finish();
        std::size_t end = block_end(i);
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
            chain.may_continue = true;
            return on(i, cursor, context);
        }
        const SourcePosition at = cursor.where();
        const std::vector<StoryConditions> choices = chain_step(cursor, chain);
        if (cursor.take(TokenKind::colon)) {
            const StoryBody answer = body(cursor);
            no_block(i);
            for (const StoryConditions& conditions : choices) {
                add_answer(context, conditions, answer, at);
            }
            return i + 1;
        }
        cursor.finish();
        std::size_t end = block_end(i);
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

    // refuse COMMAND, ...: TEXT — the answer anywhere, where "{command}"
    // in the text stands for the command in lower case.
    void refuse(Cursor& cursor) {
        const std::vector<std::vector<Token>> list = commands(cursor);
        cursor.expect(TokenKind::colon, "':' and the refusal");
        const Token& text = cursor.expect(TokenKind::text, "the refusal's text");
        cursor.finish();
        for (const std::vector<Token>& words : list) {
            std::string spoken;
            for (const Token& word : words) {
                if (!spoken.empty()) {
                    spoken += ' ';
                }
                spoken += lower(word.value);
            }
            StoryBody answer;
            answer.message = nonempty(text);
            for (std::size_t k; (k = answer.message.find("{command}")) != std::string::npos;) {
                answer.message.replace(k, 9, spoken);
            }
            RuleContext context;
            context.words = words;
            context.head = add_head(words);
            add_answer(context, {}, std::move(answer), words.front().at);
        }
    }

    static std::string lower(std::string text) {
        for (char& c : text) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c == '_' ? ' ' : c;
        }
        return text;
    }

    // item NAME PHRASE [DESCRIPTION] [at ROOM] [takeable TEXT] [take] [drop],
    // with "take: BODY" and "drop: BODY" indented under it.
    std::size_t item(std::size_t i, Cursor& cursor, std::optional<Token> room_name) {
        StoryItem entry;
        entry.name = cursor.expect(TokenKind::name, "an item's name");
        entry.phrase = nonempty(cursor.expect(TokenKind::text, "what the game calls the item"));
        if (cursor.next_is(TokenKind::text)) {
            entry.description = nonempty(cursor.expect(TokenKind::text, "a description"));
        }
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
            carrying(entry.name, verb, default_body(entry.name, verb.value));
        }
        cursor.finish();
        model_.items.push_back(entry);
        return each_child(i, [&](std::size_t j) {
            Cursor line(lines_[j]);
            const Token verb = line.peek() != nullptr ? *line.peek() : Token{};
            if (!line.take_keyword("take") && !line.take_keyword("drop")) {
                fault(line.where(), "expected take or drop");
            }
            StoryBody answer = default_body(entry.name, verb.value);
            if (line.take(TokenKind::colon)) {
                answer = body(line);
            }
            line.finish();
            no_block(j);
            carrying(entry.name, verb, std::move(answer));
            return j + 1;
        });
    }

    static StoryBody default_body(const Token& item_name, const std::string& verb) {
        StoryBody answer;
        answer.message =
            (verb == "take" ? "You pick up the " : "You drop the ") + lower(item_name.value) + ".";
        return answer;
    }

    // TAKE ITEM where the item lies here, or DROP ITEM while it is carried.
    void carrying(const Token& item_name, const Token& verb, StoryBody answer) {
        const bool take = verb.value == "take";
        Token verb_word{TokenKind::name, take ? "TAKE" : "DROP", verb.at};
        Token item_word = item_name;
        item_word.at = verb.at;
        RuleContext context;
        context.words = {verb_word, item_word};
        context.head = add_head(context.words);
        answer.changes.insert(answer.changes.begin(),
                              StoryChange{take ? EFFECT_TAKE : EFFECT_DROP, item_name});
        add_answer(context, {{take ? PREDICATE_ITEM_HERE : PREDICATE_HAS_ITEM, item_name}},
                   std::move(answer), verb.at);
    }

    const std::vector<SourceLine>& lines_;
    std::vector<CompileError>& errors_;
    StoryModel model_;
};

}  // namespace

StoryModel parse_story(const std::vector<SourceLine>& lines, std::vector<CompileError>& errors) {
    return Parser(lines, errors).run();
}
