// From the story model to the six tables: checks every name and every limit
// the engine has, gathers the words the rules use, ranks each command's
// answers and each room's descriptions into priorities, and writes the
// lines, each remembering the source line it came from.
#include "story_compiler.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <tuple>

#include "action.hpp"
#include "flag.hpp"
#include "item.hpp"
#include "language.hpp"
#include "room.hpp"
#include "room_in.hpp"
#include "story_model.hpp"
#include "tables.hpp"
#include "typing.hpp"
#include "word.hpp"

namespace {

// The index of a table in kTableKinds.
std::size_t table_slot(TableId id) {
    // The slot is looked up rather than assumed, so the writers name a table by its id and do not
    // depend on the order of kTableKinds. The same slot indexes both the tables and the source
    // lines of the story.
    for (std::size_t i = 0; i < kTableKinds.size(); ++i) {
        if (kTableKinds[i].id == id) {
            return i;
        }
    }
    return 0;
}

bool typable_synonym(std::string_view text) {
    if (text.empty() || text.size() > kCommandCapacity) {
        return false;
    }
    // The space is excluded separately because it parts the words of a command: a synonym holding
    // one could not stand as a single word.
    return std::all_of(text.begin(), text.end(), [](char c) { return c != ' ' && is_typable(c); });
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        // The separator goes in front of a part once there is text before it, so "a" and "b" with
        // a comma give "a,b", and an empty list gives an empty string.
        text += (text.empty() ? "" : std::string(separator)) + part;
    }
    return text;
}

std::string at_line(SourcePosition at) {
    return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column);
}

// Changes the model it is given, by adding words, and reports into the caller's error list instead
// of stopping. Its maps and head_ids_ fill up as it goes and run moves the story out, so one
// writer serves one run.
class TableWriter {
  public:
    TableWriter(StoryModel& model, std::vector<CompileError>& errors)
        : model_(model), errors_(errors) {}

    // The order matters. Words are gathered before the limits are checked, so that the added ones
    // count, and before commands are resolved to word records. Names are declared before anything
    // refers to them, so a rule may mention an item declared further down. The writers run even
    // after errors; compile_story then throws the story away.
    CompiledStory run() {
        declare_words();
        gather_words();
        declare_names();
        check_limits();
        check_answers();
        check_descriptions();
        const std::vector<std::int32_t> priorities = rank_answers();
        const std::vector<std::int32_t> description_priorities = rank_descriptions();
        write_words();
        write_flags();
        write_rooms();
        write_items();
        write_descriptions(description_priorities);
        write_actions(priorities);
        return std::move(story_);
    }

  private:
    void error(SourcePosition at, std::string message) {
        errors_.push_back({at, std::move(message)});
    }

    void declare_words() {
        std::set<std::string> names;
        for (std::size_t w = 0; w < model_.words.size(); ++w) {
            const StoryWord& word = model_.words[w];
            if (!names.insert(word.name.value).second) {
                error(word.name.at, "a second word named " + word.name.value);
            }
            if (word.synonyms.size() > kSynonymCapacity) {
                // Indexes start at 0, so the element at the capacity is the first one too many,
                // and the error points there. The other capacity errors follow the same pattern.
                error(word.synonyms[kSynonymCapacity].at,
                      "a word holds at most " + std::to_string(kSynonymCapacity) + " synonyms");
            }
            for (const Token& synonym : word.synonyms) {
                add_synonym(synonym, w);
            }
        }
    }

    void add_synonym(const Token& synonym, std::size_t word) {
        if (!typable_synonym(synonym.value)) {
            error(synonym.at, "a player cannot type " + synonym.value +
                                  ": commands are letters and digits, at most " +
                                  std::to_string(kCommandCapacity) + " characters");
        }
        // emplace leaves an existing entry alone, so the first word to claim a synonym keeps it
        // and the error can name that owner. An untypable synonym is entered too, after its own
        // error.
        const auto [place, fresh] = synonym_words_.emplace(synonym.value, word);
        if (!fresh) {
            error(synonym.at, synonym.value + " already stands for the word " +
                                  model_.words[place->second].name.value +
                                  ", which a player typing it always finds");
        }
    }

    // A command's word that no word has as a synonym becomes a word of its
    // own, in the order the source first uses it.
    void gather_words() {
        for (const StoryAnswer& answer : model_.answers) {
            for (const Token& word : answer.words) {
                // An untypable word is left out here and reported by check_command. Any other word
                // is in synonym_words_ after this loop, which check_command relies on for its
                // lookup.
                if (synonym_words_.count(word.value) == 0 && typable_synonym(word.value)) {
                    // The word serves as its own name and only synonym. Entering it at once makes
                    // a second use of it find this record instead of adding another.
                    model_.words.push_back({word, {word}});
                    synonym_words_.emplace(word.value, model_.words.size() - 1);
                }
            }
        }
    }

    // Each kind has its own map, so a room and an item may share a name; only a repeat within one
    // kind is an error.
    void declare(std::map<std::string, SourcePosition>& names, const Token& name,
                 std::string_view kind) {
        if (!names.emplace(name.value, name.at).second) {
            error(name.at, "a second " + std::string(kind) + " named " + name.value);
        }
    }

    void declare_names() {
        for (const StoryFlag& flag : model_.flags) {
            declare(flags_, flag.name, "flag");
        }
        // Rooms go before items because an item's starting room is looked up as soon as the item
        // is declared, wherever the source puts the two.
        for (const Token& room : model_.rooms) {
            declare(rooms_, room, "room");
        }
        for (const StoryItem& item : model_.items) {
            declare(items_, item.name, "item");
            if (item.room) {
                check_name(NameKind::room, *item.room);
            }
        }
        if (model_.rooms.empty()) {
            // No token exists to point at, so the error goes to the start of the source.
            error({1, 1}, "a story needs a room to start in");
        }
    }

    void over_capacity(std::size_t count, std::int32_t capacity, std::string_view what,
                       SourcePosition at) {
        if (count > static_cast<std::size_t>(capacity)) {
            error(at,
                  "the tables hold at most " + std::to_string(capacity) + " " + std::string(what));
        }
    }

    void check_limits() {
        // over_capacity makes the same comparison, but its last argument reads the element at the
        // capacity, which exists only when the list is longer than that. This outer test keeps the
        // index in range, here and in the blocks below.
        if (model_.words.size() > static_cast<std::size_t>(kWordCapacity)) {
            over_capacity(model_.words.size(), kWordCapacity, "words",
                          model_.words[kWordCapacity].name.at);
        }
        if (model_.flags.size() > static_cast<std::size_t>(kFlagCapacity)) {
            over_capacity(model_.flags.size(), kFlagCapacity, "flags",
                          model_.flags[kFlagCapacity].name.at);
        }
        if (model_.rooms.size() > static_cast<std::size_t>(kRoomCapacity)) {
            over_capacity(model_.rooms.size(), kRoomCapacity, "rooms",
                          model_.rooms[kRoomCapacity].at);
        }
        if (model_.items.size() > static_cast<std::size_t>(kItemCapacity)) {
            over_capacity(model_.items.size(), kItemCapacity, "items",
                          model_.items[kItemCapacity].name.at);
        }
        const std::size_t fallback = model_.fallback ? 1 : 0;
        if (model_.descriptions.size() + fallback > static_cast<std::size_t>(kRoomInCapacity)) {
            // The fallback takes one row, so one description fewer fits. With a capacity of 10, a
            // fallback and 10 descriptions make 11 rows, and the error points at index 9, the
            // tenth description.
            over_capacity(model_.descriptions.size() + fallback, kRoomInCapacity,
                          "room descriptions, the fallback included",
                          model_.descriptions[kRoomInCapacity - fallback].at);
        }
        if (model_.answers.size() > static_cast<std::size_t>(kActionCapacity)) {
            over_capacity(model_.answers.size(), kActionCapacity, "rules",
                          model_.answers[kActionCapacity].at);
        }
    }

    // Whatever is neither room nor item reads as a flag, so callers must filter out NameKind::none
    // first.
    static std::string_view kind_name(NameKind kind) {
        return kind == NameKind::room ? "room" : kind == NameKind::item ? "item" : "flag";
    }

    void check_name(NameKind kind, const Token& name) {
        const auto& names = kind == NameKind::room   ? rooms_
                            : kind == NameKind::item ? items_
                                                     : flags_;
        if (names.count(name.value) != 0) {
            return;
        }
        std::string message = "no " + std::string(kind_name(kind)) + " is named " + name.value;
        // A name of the wrong kind is a likely slip, so the message adds what the name does belong
        // to. If it is both an item and a flag, both are mentioned.
        for (const NameKind other : {NameKind::room, NameKind::item, NameKind::flag}) {
            const auto& others = other == NameKind::room   ? rooms_
                                 : other == NameKind::item ? items_
                                                           : flags_;
            if (other != kind && others.count(name.value) != 0) {
                message += " (" + name.value + " is a " + std::string(kind_name(other)) + ")";
            }
        }
        error(name.at, message);
    }

    void check_condition_names(const StoryConditions& conditions) {
        for (const StoryCondition& condition : conditions) {
            for (const PredicateKeyword& keyword : kPredicateKeywords) {
                // The keyword table decides which map the name is looked up in. Conditions whose
                // keyword takes no argument have no name to check.
                if (keyword.type == condition.type && keyword.argument != NameKind::none) {
                    check_name(keyword.argument, condition.name);
                }
            }
        }
    }

    void check_conditions(const StoryConditions& conditions, SourcePosition at) {
        check_condition_names(conditions);
        // This limit is for answers only. Descriptions have a smaller check of their own and so
        // call check_condition_names directly. Exactly the capacity still fits.
        if (conditions.size() > kActionListCapacity) {
            error(at, "this answer has " + std::to_string(conditions.size()) +
                          " conditions; the tables hold at most " +
                          std::to_string(kActionListCapacity));
        }
    }

    void check_answers() {
        for (const StoryAnswer& answer : model_.answers) {
            check_conditions(answer.conditions, answer.at);
            for (const StoryChange& change : answer.body.changes) {
                const EffectKeyword* keyword = effect_keyword(change.type);
                if (keyword != nullptr && keyword->argument != NameKind::none) {
                    check_name(keyword->argument, change.name);
                }
            }
            // Changes are counted apart from conditions: an answer may fill both lists to the
            // capacity.
            if (answer.body.changes.size() > kActionListCapacity) {
                error(answer.at, "this answer makes " + std::to_string(answer.body.changes.size()) +
                                     " changes; the tables hold at most " +
                                     std::to_string(kActionListCapacity));
            }
            check_command(answer);
        }
    }

    void check_command(const StoryAnswer& answer) {
        if (answer.words.size() > kActionWordCapacity) {
            error(answer.words[kActionWordCapacity].at,
                  "a command has at most " + std::to_string(kActionWordCapacity) + " words");
        }
        // Length of the shortest way to type the command, taking each word's shortest synonym and
        // one space between words. For "take lamp" with "get" as a synonym of "take", it is 3,
        // then 3 + 1 + 4 = 8.
        std::size_t shortest = 0;
        for (const Token& word : answer.words) {
            if (!typable_synonym(word.value)) {
                error(word.at,
                      "a player cannot type " + word.value + ": commands are letters and digits");
                // Stop here, since gather_words skips untypable words and at() below would throw
                // for one that has no record.
                return;
            }
            std::size_t length = word.value.size();
            for (const Token& synonym : model_.words[synonym_words_.at(word.value)].synonyms) {
                length = std::min(length, synonym.value.size());
            }
            shortest += length + (shortest == 0 ? 0 : 1);
        }
        // Only a command whose shortest form is too long is refused; longer synonyms are no error
        // as long as some form fits.
        if (shortest > kCommandCapacity) {
            error(answer.words.front().at, "this command is longer than the " +
                                               std::to_string(kCommandCapacity) +
                                               " characters a player can type");
        }
    }

    void check_descriptions() {
        for (const StoryDescription& description : model_.descriptions) {
            check_name(NameKind::room, description.room);
            check_condition_names(description.conditions);
            if (description.conditions.size() > kRoomInPredicateCapacity) {
                error(description.at, "a description has at most " +
                                          std::to_string(kRoomInPredicateCapacity) + " conditions");
            }
        }
    }

    // The word records of a command; empty when a word is unknown.
    std::vector<std::size_t> resolved(const std::vector<Token>& words) const {
        std::vector<std::size_t> records;
        for (const Token& word : words) {
            const auto found = synonym_words_.find(word.value);
            if (found == synonym_words_.end()) {
                // One unknown word empties the whole result, so a partly resolved command cannot
                // pass for a shorter one. Callers see the empty list and leave the command out.
                return {};
            }
            records.push_back(found->second);
        }
        return records;
    }

    // Commands sharing their first word compete, and are ranked together:
    // longer commands before shorter ones, each command's answers by their
    // rank and then in the order of the source; the first answer gets the
    // highest priority. An answer below one without conditions for a
    // command it extends can never win, and is refused.
    std::vector<std::int32_t> rank_answers() {
        // precedes reads head_ids_, so it must be filled before the sort below.
        identify_heads();
        // An answer whose command does not resolve keeps 0. Its bad word has been reported by
        // then, so that 0 does not reach a finished story.
        std::vector<std::int32_t> priorities(model_.answers.size(), 0);
        std::map<std::size_t, std::vector<std::size_t>> families;
        std::vector<std::vector<std::size_t>> words(model_.answers.size());
        for (std::size_t a = 0; a < model_.answers.size(); ++a) {
            words[a] = resolved(model_.answers[a].words);
            if (!words[a].empty()) {
                // The family is keyed by the record, not the spelling: with "get" and "take" as
                // synonyms of one word, "get lamp" and "take lamp" compete in the same family.
                families[words[a].front()].push_back(a);
            }
        }
        for (auto& [first, members] : families) {
            std::stable_sort(members.begin(), members.end(),
                             [&](std::size_t x, std::size_t y) { return precedes(x, y); });
            for (std::size_t k = 0; k < members.size(); ++k) {
                // Three members get 3, 2 and 1. Priorities compare only within a family, so each
                // family counts down to 1 by itself.
                priorities[members[k]] = static_cast<std::int32_t>(members.size() - k);
                check_reachable(members, k, words);
            }
        }
        return priorities;
    }

    // Longer commands first; blocks of the same command count as one, from
    // the first; then the answers' ranks, then the order of the source.
    bool precedes(std::size_t x, std::size_t y) const {
        const StoryAnswer& a = model_.answers[x];
        const StoryAnswer& b = model_.answers[y];
        const auto key = [&](const StoryAnswer& answer, std::size_t index) {
            const auto head = static_cast<std::size_t>(answer.head);
            // Tuples compare from left to right, so a two-word command, at -2, comes before a
            // one-word command, at -1. The size is made signed before the minus, as an unsigned
            // value would wrap. The head id keeps blocks of one command together; without it,
            // commands of equal length would mix by rank. The index settles what is left, so no
            // two answers tie.
            return std::make_tuple(-static_cast<long>(model_.heads[head].size()), head_ids_[head],
                                   answer.rank, index);
        };
        return key(a, x) < key(b, y);
    }

    // Each block's command as the first block written for the same words.
    void identify_heads() {
        std::map<std::vector<std::size_t>, std::size_t> first;
        for (std::size_t h = 0; h < model_.heads.size(); ++h) {
            // emplace returns the entry already there when the words were seen before, so its
            // value is the first block's index. Blocks "take lamp", "go north" and "get lamp" get
            // 0, 1 and 0 if "get" and "take" are one word. Comparing records instead of text is
            // what joins the first and third.
            head_ids_.push_back(first.emplace(resolved(model_.heads[h]), h).first->second);
        }
    }

    // Needs members already sorted, since everything before k is what outranks answer k. Only
    // those are searched, and only the ones without conditions can block it for good.
    void check_reachable(const std::vector<std::size_t>& members, std::size_t k,
                         const std::vector<std::vector<std::size_t>>& words) {
        const std::vector<std::size_t>& mine = words[members[k]];
        for (std::size_t earlier = 0; earlier < k; ++earlier) {
            const StoryAnswer& other = model_.answers[members[earlier]];
            const std::vector<std::size_t>& theirs = words[members[earlier]];
            // The other command must be a prefix of this one: records 4 block 4 7, but 4 9 do not.
            // The size test has to come before std::equal, which reads as many elements from mine
            // as theirs has.
            if (other.conditions.empty() && theirs.size() <= mine.size() &&
                std::equal(theirs.begin(), theirs.end(), mine.begin())) {
                error(model_.answers[members[k]].at,
                      "never answers: the answer without conditions at " + at_line(other.at) +
                          " always answers this command first");
                // One blocking answer is enough, so an unreachable answer is reported once.
                return;
            }
        }
    }

    // A room's descriptions: those with conditions first, in the order of
    // the source, then the one without.
    std::vector<std::int32_t> rank_descriptions() {
        std::vector<std::int32_t> priorities(model_.descriptions.size(), 0);
        std::map<std::string, std::vector<std::size_t>> rooms;
        for (std::size_t d = 0; d < model_.descriptions.size(); ++d) {
            rooms[model_.descriptions[d].room.value].push_back(d);
        }
        for (auto& [room, members] : rooms) {
            // The comparison says only that conditions go before none; the stable sort keeps the
            // source order within both groups. Without conditions, with, with, in that order,
            // become 1, 3 and 2, so the plain description no longer hides the other two.
            std::stable_sort(members.begin(), members.end(), [&](std::size_t x, std::size_t y) {
                return !model_.descriptions[x].conditions.empty() &&
                       model_.descriptions[y].conditions.empty();
            });
            for (std::size_t k = 0; k < members.size(); ++k) {
                priorities[members[k]] = static_cast<std::int32_t>(members.size() - k);
            }
        }
        return priorities;
    }

    // Every row goes through here, which keeps the two lists in step: the nth line of a table came
    // from the nth entry of its source lines. The text must therefore hold no line break of its
    // own.
    void line(TableId id, std::string text, SourcePosition at) {
        const std::size_t slot = table_slot(id);
        story_.tables[slot] += text + "\n";
        story_.source_lines[slot].push_back(at.line);
    }

    void write_words() {
        // Includes the words gather_words appended, after the declared ones; their row points at
        // the place where the source first used them.
        for (const StoryWord& word : model_.words) {
            std::vector<std::string> synonyms;
            for (const Token& synonym : word.synonyms) {
                synonyms.push_back(synonym.value);
            }
            line(TableId::words, word.name.value + "|" + joined(synonyms, ","), word.name.at);
        }
    }

    void write_flags() {
        for (const StoryFlag& flag : model_.flags) {
            line(TableId::flags, flag.name.value + "|" + std::to_string(flag.value), flag.name.at);
        }
    }

    void write_rooms() {
        for (const Token& room : model_.rooms) {
            line(TableId::rooms, room.value, room.at);
        }
    }

    void write_items() {
        for (const StoryItem& item : model_.items) {
            line(TableId::items,
                 item.name.value + "|" + item.phrase + "|" + item.takeable + "|" +
                     item.description + "|" + (item.room ? item.room->value : "*"),
                 item.name.at);
        }
    }

    static std::string predicates_text(const StoryConditions& conditions) {
        std::vector<std::string> parts;
        for (const StoryCondition& condition : conditions) {
            const PredicateKeyword* keyword = predicate_keyword(condition.type);
            parts.push_back(std::string(keyword->keyword) + "(" + condition.name.value + ")");
        }
        // A star marks an empty list, so the column is never blank. Two conditions are written as
        // KEYWORD(NAME) & KEYWORD(NAME).
        return parts.empty() ? "*" : joined(parts, " & ");
    }

    // The fallback comes first, where the engine looks when none of a
    // room's descriptions holds, at a priority that never wins.
    void write_descriptions(const std::vector<std::int32_t>& priorities) {
        // The row needs some room's name, so the first is used. Without rooms there is none to
        // take, and that error is already recorded. Ranked descriptions start at 1, well above
        // this row.
        if (model_.fallback && !model_.rooms.empty()) {
            line(TableId::room_ins, model_.rooms.front().value + "|*|-2|" + model_.fallback->text,
                 model_.fallback->at);
        }
        for (std::size_t d = 0; d < model_.descriptions.size(); ++d) {
            const StoryDescription& description = model_.descriptions[d];
            line(TableId::room_ins,
                 description.room.value + "|" + predicates_text(description.conditions) + "|" +
                     std::to_string(priorities[d]) + "|" + description.text,
                 description.at);
        }
    }

    void write_actions(const std::vector<std::int32_t>& priorities) {
        for (std::size_t a = 0; a < model_.answers.size(); ++a) {
            const StoryAnswer& answer = model_.answers[a];
            std::vector<std::string> words;
            for (const Token& word : answer.words) {
                // The command is written with the words as the source spells them, not the names
                // of their records; each is a synonym of some word by now, so it can be found in
                // the words table.
                words.push_back(word.value);
            }
            std::vector<std::string> effects;
            for (const StoryChange& change : answer.body.changes) {
                effects.push_back(std::string(effect_keyword(change.type)->keyword) + "(" +
                                  change.name.value + ")");
            }
            // Unlike the conditions, an empty list of changes leaves its column blank instead of
            // writing a star.
            line(TableId::actions,
                 joined(words, " ") + "|" + predicates_text(answer.conditions) + "|" +
                     std::to_string(priorities[a]) + "|" + answer.body.message + "|" +
                     joined(effects, " & "),
                 answer.at);
        }
    }

    StoryModel& model_;
    std::vector<CompileError>& errors_;
    // From each synonym to the index of its word in model_.words. Indexes stay right when
    // gather_words appends, where pointers into the vector might not.
    std::map<std::string, std::size_t> synonym_words_;
    std::map<std::string, SourcePosition> flags_, rooms_, items_;
    CompiledStory story_;
    // For each block in model_.heads, the index of the first block with the same command.
    std::vector<std::size_t> head_ids_;
};

}  // namespace

CompileResult compile_story(std::string_view source) {
    CompileResult result;
    const std::vector<SourceLine> lines = split_source(source, result.errors);
    StoryModel model = parse_story(lines, result.errors);
    // Runs even when splitting or parsing has found errors, so that one compilation reports what
    // all three stages find.
    CompiledStory story = TableWriter(model, result.errors).run();
    // The stages add errors in their own order, so they are sorted into reading order. The message
    // is part of the key because std::unique below removes only neighbours, and equal errors must
    // end up side by side.
    std::sort(result.errors.begin(), result.errors.end(),
              [](const CompileError& a, const CompileError& b) {
                  return std::tie(a.at.line, a.at.column, a.message) <
                         std::tie(b.at.line, b.at.column, b.message);
              });
    // Answers that share a command token each report the same trouble at the same place; one copy
    // is kept.
    result.errors.erase(std::unique(result.errors.begin(), result.errors.end(),
                                    [](const CompileError& a, const CompileError& b) {
                                        return a.at.line == b.at.line &&
                                               a.at.column == b.at.column && a.message == b.message;
                                    }),
                        result.errors.end());
    // The story is handed over only when no stage found an error, so a caller that finds one can
    // write its tables without looking at the errors.
    if (result.errors.empty()) {
        result.story = std::move(story);
    }
    return result;
}

std::string format_compile_error(std::string_view file, const CompileError& error) {
    return std::string(file) + ":" + std::to_string(error.at.line) + ":" +
           std::to_string(error.at.column) + ": error: " + error.message;
}
