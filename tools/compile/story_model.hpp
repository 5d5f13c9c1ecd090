// What a story source says once it is read: the declarations and the
// answers of the rules and the rooms' descriptions, each with its place in
// the source. The parser fills it; the table writer checks and compiles it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "effect.hpp"
#include "predicate.hpp"
#include "story_lexer.hpp"

// One condition: "in HUT", "has KEY", "here KEY", "not here KEY", a flag.
struct StoryCondition {
    PredicateType type;
    Token name;
};
using StoryConditions = std::vector<StoryCondition>;

// One change: "go HUT", "enable FLAG", "look" (whose name is empty).
struct StoryChange {
    EffectType type;
    Token name;
};

struct StoryBody {
    std::string message = "*";  // "*" says nothing
    std::vector<StoryChange> changes;
};

// Where an answer ranks among the answers of its command: given in a room
// with conditions of its own, in a room without, anywhere with conditions,
// anywhere without. Within a rank, earlier in the source wins.
enum class AnswerRank { room_variant, room_default, anywhere_variant, anywhere_default };

// One answer of a rule: a line of the action table.
struct StoryAnswer {
    std::vector<Token> words;  // the whole command, as written
    int head = 0;              // the command of the block it was written in
    StoryConditions conditions;
    StoryBody body;
    AnswerRank rank = AnswerRank::anywhere_default;
    SourcePosition at;
};

// One description of a room: a line of the description table.
struct StoryDescription {
    Token room;
    StoryConditions conditions;
    std::string text;
    SourcePosition at;
};

struct StoryWord {
    Token name;
    std::vector<Token> synonyms;
};

struct StoryFlag {
    Token name;
    std::int32_t value = 0;
};

struct StoryItem {
    Token name;
    std::string phrase;
    std::string takeable = "true";
    std::string description = "*";
    std::optional<Token> room;  // none: nowhere
};

struct StoryModel {
    std::vector<StoryWord> words;
    std::vector<StoryFlag> flags;
    std::vector<Token> rooms;
    std::vector<StoryItem> items;
    std::vector<StoryDescription> descriptions;
    std::optional<StoryDescription> fallback;  // its room is left empty
    std::vector<std::vector<Token>> heads;     // the commands blocks were written for
    std::vector<StoryAnswer> answers;          // in the order of the source
};

// Reads the lines into the model; faults go to `errors`.
StoryModel parse_story(const std::vector<SourceLine>& lines, std::vector<CompileError>& errors);
