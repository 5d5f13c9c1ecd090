// Writes six tables as a story source. The tables are loaded with the
// engine's own loaders; each command's rules are put in the order the
// engine tries them (higher priority, then later line), rules that can
// never win are left out, and the rest written as if / else if / else
// chains, those of one room under "if in ROOM". Where a shorter command's
// rule outranks a longer one's, the whole family of commands is written as
// one chain, with the longer commands nested in it.
#include "story_decompiler.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "game.hpp"
#include "language.hpp"
#include "story_lexer.hpp"
#include "typing.hpp"
#include "util.hpp"

namespace {

// Why the tables cannot be written; ends the decompiling.
struct Refusal {
    std::string problem;
};

[[noreturn]] void refuse(std::string problem) {
    throw Refusal{std::move(problem)};
}

// Gives FILE:LINE, the opening of the refusals about a record, so that the reader is led to the
// row in the table and not to a line of the story source.
std::string place(TableId id, std::int32_t line) {
    return std::string(table_kind(id).file_name) + ":" + std::to_string(line);
}

class CollectingReporter final : public Reporter {
  public:
    explicit CollectingReporter(std::vector<Diagnostic>& seen) : seen_(seen) {}
    void report(const Diagnostic& diagnostic) override { seen_.push_back(diagnostic); }

  private:
    std::vector<Diagnostic>& seen_;
};

// The game is created for its loaded tables alone, so whatever it says on the way is dropped.
class QuietNarrator final : public Narrator {
  public:
    void say(std::string_view) override {}
};

// The columns of each line of a table, cut as the loaders cut them.
std::map<std::int32_t, std::vector<std::string>> raw_columns(std::string_view text) {
    // Keyed by the line number for_each_line gives, so that a record's own line finds its row
    // again. A line without any piece still gets an entry, with no columns.
    std::map<std::int32_t, std::vector<std::string>> lines;
    for_each_line(text, [&](std::string_view line, std::int32_t number) {
        // The line is a read-only view while cut_piece works through a mutable char pointer, so
        // each line is cut in a copy of its own.
        std::string scratch(line);
        char* cursor = scratch.data();
        std::vector<std::string>& columns = lines[number];
        while (const Piece piece = cut_piece(cursor, "|")) {
            // The pieces point into scratch, which ends with this call; storing strings and not
            // views keeps the columns valid afterwards.
            columns.emplace_back(piece.view());
        }
    });
    return lines;
}

// A synonym must be one word of a command: not empty, no longer than a whole command may be, and
// free of spaces. The space is tested apart from is_typable because a command's words are
// separated by it.
bool typable_word(std::string_view text) {
    return !text.empty() && text.size() <= kCommandCapacity &&
           std::all_of(text.begin(), text.end(), [](char c) { return c != ' ' && is_typable(c); });
}

// A condition or change with the record it names resolved.
struct Test {
    // Type and name together make up a condition's identity: "has LAMP" and "here LAMP" are
    // different tests. The ordering serves the set in weaker(), the equality serves the searches
    // and prefix comparisons of the chains.
    PredicateType type;
    std::string name;
    bool operator<(const Test& other) const {
        return std::tie(type, name) < std::tie(other.type, other.name);
    }
    bool operator==(const Test& other) const { return type == other.type && name == other.name; }
};

// One rule as the chains need it.
struct Rule {
    // Pointers into the game's word table. Commands are compared by these, so two spellings that
    // are synonyms of the same word count as one command.
    std::vector<const Word*> words;
    std::vector<std::string> spelled;  // the words as the table writes them
    // In the order of the table, without PREDICATE_ANY; an empty list therefore means that the
    // rule holds always. variant_group compares these lists from the front, so their order must be
    // kept.
    std::vector<Test> tests;
    // The complete answer, message and changes together. The two are also kept apart below,
    // because variant_group has to compare the changes alone and build a new text out of several
    // messages.
    std::string body;
    std::string message;  // "*" for none
    std::string changes;  // what follows the message: " then ..." or ""
    std::int32_t priority;
    std::int32_t line;
};

class Decompiler {
  public:
    // Both arguments are held by reference, and the rules keep pointers into the game's tables, so
    // the game may be freed only after run() has returned.
    Decompiler(const TableTexts& tables, const Game& game) : tables_(tables), game_(game) {}

    std::string run() {
        check_names();
        words();
        flags();
        rooms();
        items();
        rules();
        return out_.str();
    }

  private:
    template <typename Table>
    void check_record_names(const Table& table, TableId id, std::string_view kind) {
        // The views point at the names inside the table, which does not change while this runs, so
        // nothing needs copying.
        std::set<std::string_view> seen;
        for (std::int32_t i = 0; i < table.count; ++i) {
            const auto& record = table.entries[static_cast<std::size_t>(i)];
            if (!is_story_name(record.name)) {
                refuse(place(id, record.line) + ": the " + std::string(kind) + " name '" +
                       std::string(record.name) +
                       "' is not a name of the story language (upper-case letters, digits, _)");
            }
            // insert() reports false when the name is already there, so the refusal names the line
            // of the later record and not that of the first.
            if (!seen.insert(record.name).second) {
                refuse(place(id, record.line) + ": a second " + std::string(kind) + " named " +
                       std::string(record.name) + ", which nothing can use");
            }
        }
    }

    void check_names() {
        check_record_names(*game_.words, TableId::words, "word");
        check_record_names(*game_.flags, TableId::flags, "flag");
        check_record_names(*game_.rooms, TableId::rooms, "room");
        check_record_names(*game_.items, TableId::items, "item");
    }

    // Looks the name up in the table its kind belongs to. The kind none asks for no record, so any
    // text passes there, and callers need no separate case for it.
    bool named(NameKind kind, std::string_view name) const {
        switch (kind) {
            case NameKind::room:
                return find_by_name(*game_.rooms, name) != nullptr;
            case NameKind::item:
                return find_by_name(*game_.items, name) != nullptr;
            case NameKind::flag:
                return find_by_name(*game_.flags, name) != nullptr;
            case NameKind::none:
                return true;
        }
        return true;
    }

    // Declarations of one kind, several to a line as a person writes them.
    void declarations(std::string_view keyword, const std::vector<std::string>& entries) {
        // Counts the keyword and the separators too. With 90 characters on the line, an entry of 5
        // would make 90 + 2 + 5 = 97, so it starts a new line.
        constexpr std::size_t kWidth = 96;
        std::string line;
        for (const std::string& entry : entries) {
            // The 2 is the ", " before the entry. An empty line is never flushed, so an entry
            // longer than the width still gets written, on a line by itself.
            if (!line.empty() && line.size() + 2 + entry.size() > kWidth) {
                out_ << line << "\n";
                line.clear();
            }
            line += line.empty() ? std::string(keyword) + " " + entry : ", " + entry;
        }
        // With no entries nothing is written, not even the blank line that ends the group.
        if (!line.empty()) {
            out_ << line << "\n\n";
        }
    }

    void words() {
        // Shared by all the words and not reset for each, because a synonym must lead to one word
        // only, whichever word it was first seen under.
        std::set<std::string_view> synonyms;
        std::vector<std::string> entries;
        const WordTable& table = *game_.words;
        for (std::int32_t i = 0; i < table.count; ++i) {
            const Word& word = table.entries[static_cast<std::size_t>(i)];
            if (word.synonyms.empty()) {
                refuse(place(TableId::words, word.line) + ": the word " + std::string(word.name) +
                       " has no synonym, so no command reaches it");
            }
            std::string entry(word.name);
            // A word whose first synonym is its own name needs no "=": LAMP with the synonyms LAMP
            // and LIGHT becomes "LAMP LIGHT". With LIGHT first and LAMP second it becomes "LAMP =
            // LIGHT LAMP", which keeps the order and spells out the name as a synonym.
            if (word.synonyms.front() != word.name) {
                entry += " =";
            }
            for (std::size_t s = 0; s < word.synonyms.size(); ++s) {
                const std::string& synonym = word.synonyms[s];
                if (!typable_word(synonym)) {
                    refuse(place(TableId::words, word.line) + ": nobody can type the synonym '" +
                           synonym + "'");
                }
                if (!synonyms.insert(synonym).second) {
                    refuse(place(TableId::words, word.line) + ": the synonym " + synonym +
                           " already finds an earlier word");
                }
                // Leaves out the first synonym only when it equals the name already written. It
                // has still been through both checks above.
                if (s > 0 || word.synonyms.front() != word.name) {
                    entry += " " + synonym;
                }
            }
            entries.push_back(std::move(entry));
        }
        declarations("word", entries);
    }

    void flags() {
        std::vector<std::string> entries;
        const FlagTable& table = *game_.flags;
        for (std::int32_t i = 0; i < table.count; ++i) {
            const Flag& flag = table.entries[static_cast<std::size_t>(i)];
            std::string entry(flag.name);
            // A flag that starts at 0 is declared by its name alone; any other start value,
            // negative ones included, is written out.
            if (flag.value != 0) {
                entry += " = " + std::to_string(flag.value);
            }
            entries.push_back(std::move(entry));
        }
        declarations("flag", entries);
    }

    // Turns a loaded predicate list into tests, keeping their order. The id and line are there for
    // the refusal alone, as room descriptions and actions share this method.
    std::vector<Test> tests(const PredicateList& predicates, TableId id, std::int32_t line) const {
        std::vector<Test> result;
        for (const Predicate& predicate : predicates) {
            // Dropped because it sets no condition. Callers rely on this: they take an empty
            // result to mean "always holds".
            if (predicate.type == PREDICATE_ANY) {
                continue;
            }
            const PredicateKeyword* keyword = predicate_keyword(predicate.type);
            if (keyword == nullptr || predicate.argument.empty() ||
                !named(keyword->argument, predicate.argument)) {
                refuse(place(id, line) + ": a condition names nothing (" +
                       std::string(keyword != nullptr ? keyword->keyword : "?") + "(" +
                       predicate.argument + "))");
            }
            result.push_back({predicate.type, predicate.argument});
        }
        return result;
    }

    // An empty list gives an empty text, which answer_line turns into an "else". A type without a
    // case of its own is written as its bare name.
    static std::string condition_text(const std::vector<Test>& tests) {
        std::string text;
        for (const Test& test : tests) {
            text += text.empty() ? "" : " and ";
            switch (test.type) {
                case PREDICATE_IN:
                    text += "in " + test.name;
                    break;
                case PREDICATE_HAS_ITEM:
                    text += "has " + test.name;
                    break;
                case PREDICATE_ITEM_HERE:
                    text += "here " + test.name;
                    break;
                case PREDICATE_ITEM_NOT_HERE:
                    text += "not here " + test.name;
                    break;
                default:
                    text += test.name;
                    break;
            }
        }
        return text;
    }

    // Whether every condition of `a` is one of `b`'s: then `a` holds
    // whenever `b` does.
    static bool weaker(const std::vector<Test>& a, const std::vector<Test>& b) {
        // Comparing through a set makes the order of the conditions irrelevant. With a = {in HALL}
        // and b = {in HALL, has LAMP} the answer is true, the other way round it is false; an
        // empty a is weaker than everything.
        std::set<Test> theirs(b.begin(), b.end());
        return std::all_of(a.begin(), a.end(), [&](const Test& t) { return theirs.count(t); });
    }

    // Points into the game's table of descriptions, with the conditions already resolved so that
    // sorting and filtering need not do it again.
    struct Shown {
        const RoomIn* description;
        std::vector<Test> tests;
    };

    // A room's descriptions in the order the engine prefers them, without
    // those that are never shown.
    std::vector<Shown> descriptions_of(const Room& room) const {
        std::vector<Shown> all;
        const RoomInTable& table = *game_.room_ins;
        for (std::int32_t i = 0; i < table.count; ++i) {
            const RoomIn& description = table.entries[static_cast<std::size_t>(i)];
            // Rooms are matched by address, so this must be given the record inside the game's
            // table, not a copy. Priorities below -1 are left out, the same bound loaded_rules
            // uses.
            if (description.room == &room && description.priority >= -1) {
                all.push_back({&description,
                               tests(description.predicates, TableId::room_ins, description.line)});
            }
        }
        std::stable_sort(all.begin(), all.end(), [](const Shown& a, const Shown& b) {
            return std::make_pair(a.description->priority, a.description->line) >
                   std::make_pair(b.description->priority, b.description->line);
        });
        std::vector<Shown> alive;
        // A description is hidden when an earlier one holds whenever it does. Checking against the
        // survivors is enough: whatever hid a dropped one also hides all that the dropped one
        // would have. It follows that a description without conditions can only be the last
        // survivor, which rooms(), joined_descriptions() and fallback_possible() rely on when they
        // look at back().
        for (const Shown& shown : all) {
            const bool hidden = std::any_of(alive.begin(), alive.end(), [&](const Shown& earlier) {
                return weaker(earlier.tests, shown.tests);
            });
            if (!hidden) {
                alive.push_back(shown);
            }
        }
        return alive;
    }

    // When no description of the current room holds, the engine shows the
    // table's first one: the fallback.
    void rooms() {
        const RoomTable& table = *game_.rooms;
        const RoomInTable& descriptions = *game_.room_ins;
        // Written only if some room can be left without a description that holds; otherwise the
        // table's first entry is never needed as a fallback.
        if (descriptions.count > 0 && fallback_possible()) {
            out_ << "fallback: " << quote_story_text(descriptions.entries[0].description) << "\n\n";
        }
        for (std::int32_t i = 0; i < table.count; ++i) {
            const Room& room = table.entries[static_cast<std::size_t>(i)];
            // The description without conditions, which comes last, on the
            // room's own line; the variants below it.
            std::vector<Shown> shown = descriptions_of(room);
            out_ << "room " << room.name;
            if (const std::optional<std::string> joined = joined_descriptions(shown)) {
                out_ << " " << *joined << "\n";
                continue;
            }
            // Popping the unconditional description leaves only entries with conditions for the
            // loop below, so no "if" is written with nothing after it.
            if (!shown.empty() && shown.back().tests.empty()) {
                out_ << " " << quote_story_text(shown.back().description->description);
                shown.pop_back();
            }
            out_ << "\n";
            for (const Shown& entry : shown) {
                out_ << "  if " << condition_text(entry.tests) << ": "
                     << quote_story_text(entry.description->description) << "\n";
            }
        }
        out_ << "\n";
    }

    // A room's descriptions as one text with its variants inside, when
    // they end in one without conditions and share enough of their text.
    std::optional<std::string> joined_descriptions(const std::vector<Shown>& shown) const {
        // The last text becomes the "{else}" part, which has no condition of its own, so a list
        // ending in a conditional description cannot be joined without losing that condition.
        if (shown.size() < 2 || !shown.back().tests.empty()) {
            return std::nullopt;
        }
        std::vector<std::string> texts;
        std::vector<std::vector<Test>> conditions;
        for (const Shown& entry : shown) {
            texts.emplace_back(entry.description->description);
            conditions.push_back(entry.tests);
        }
        return text_with_variants(texts, conditions);
    }

    // `texts` as one text, each under its conditions (the last under none),
    // with the part they share outside the variants; none when they share
    // too little for one text to read better than several.
    static std::optional<std::string> text_with_variants(
        const std::vector<std::string>& texts, const std::vector<std::vector<Test>>& conditions) {
        // The least number of characters, prefix and suffix together, that the texts must have in
        // common. "The lamp is lit." and "The lamp is low." share "The lamp is l", cut back to the
        // 12 characters "The lamp is "; the common full stop is cut back to nothing. 12 is just
        // enough, and the result is "The lamp is {if ...}lit.{else}low.{end}".
        constexpr std::size_t kShared = 12;
        // Bounds both scans below, so that no text is read past its end.
        std::size_t shortest = texts.front().size();
        for (const std::string& text : texts) {
            shortest = std::min(shortest, text.size());
        }
        std::size_t prefix = 0;
        while (prefix < shortest && std::all_of(texts.begin(), texts.end(), [&](const auto& t) {
                   return t[prefix] == texts.front()[prefix];
               })) {
            ++prefix;
        }
        // Whole words only: each part starts or ends at a space.
        const auto at_space = [&](auto&& character_at, std::size_t k) {
            // A cut after k characters is good when, in every text, a space stands on either side
            // of it or the text ends there. It reads character k - 1, so k must be at least 1;
            // both loops test that first. The accessor lets the same check serve from the front
            // and from the back.
            return std::all_of(texts.begin(), texts.end(), [&](const std::string& t) {
                return character_at(t, k - 1) == ' ' || k == t.size() || character_at(t, k) == ' ';
            });
        };
        const auto from_start = [](const std::string& t, std::size_t k) { return t[k]; };
        while (prefix > 0 && !at_space(from_start, prefix)) {
            --prefix;
        }
        std::size_t suffix = 0;
        const auto from_end = [](const std::string& t, std::size_t k) {
            return t[t.size() - 1 - k];
        };
        // Counting the prefix in keeps the two shared parts from overlapping in the shortest text.
        // Without it, a text like "a a" beside "a a a" could have its middle counted twice, and
        // the length of the middle, an unsigned subtraction below, would wrap around.
        while (prefix + suffix < shortest &&
               std::all_of(texts.begin(), texts.end(), [&](const auto& t) {
                   return from_end(t, suffix) == from_end(texts.front(), suffix);
               })) {
            ++suffix;
        }
        while (suffix > 0 && !at_space(from_end, suffix)) {
            --suffix;
        }
        if (prefix + suffix < kShared) {
            return std::nullopt;
        }
        // Quotes the part and takes the two quotation marks off again, so that the pieces can be
        // put together inside one pair of quotes with their special characters still escaped.
        const auto escaped = [](std::string_view text) {
            const std::string quoted = quote_story_text(text);
            return quoted.substr(1, quoted.size() - 2);
        };
        const std::string& any = texts.front();
        std::string out = "\"" + escaped(std::string_view(any).substr(0, prefix));
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const std::string& text = texts[k];
            const std::string middle =
                escaped(std::string_view(text).substr(prefix, text.size() - prefix - suffix));
            const bool last = k + 1 == texts.size();
            // An empty middle may be left out for the last text only. An earlier variant with
            // nothing to add must still be written, or its case would fall through to a later
            // variant and show that text.
            if (!last || !middle.empty()) {  // an empty else goes without saying
                out += k == 0  ? "{if " + condition_text(conditions[k]) + "}"
                       : !last ? "{else if " + condition_text(conditions[k]) + "}"
                               : std::string("{else}");
            }
            out += middle;
        }
        return out + "{end}" + escaped(std::string_view(any).substr(any.size() - suffix)) + "\"";
    }

    // Whether some room has no description that always holds.
    bool fallback_possible() const {
        // Looks at the last surviving description alone, since one without conditions can stand
        // nowhere else. A room with no description at all counts as well.
        const RoomTable& table = *game_.rooms;
        for (std::int32_t i = 0; i < table.count; ++i) {
            const std::vector<Shown> shown =
                descriptions_of(table.entries[static_cast<std::size_t>(i)]);
            if (shown.empty() || !shown.back().tests.empty()) {
                return true;
            }
        }
        return false;
    }

    void items() {
        // The room and the takeable condition are written from the table's own columns, as the
        // loaded record holds the room as a pointer, which cannot tell "*" from a name that found
        // no room.
        const auto columns = raw_columns(tables_.items);
        const ItemTable& table = *game_.items;
        for (std::int32_t i = 0; i < table.count; ++i) {
            const Item& item = table.entries[static_cast<std::size_t>(i)];
            // Found by the line the loader recorded. Columns 2 and 4, counted from 0, are read
            // below, so the row needs at least five.
            const std::vector<std::string>& raw = columns.at(item.line);
            out_ << "item " << item.name << " " << quote_story_text(item.display_name);
            if (item.description != "*") {
                out_ << " " << quote_story_text(item.description);
            }
            if (raw[4] != "*") {
                if (item.room == nullptr) {
                    refuse(place(TableId::items, item.line) + ": no room is named " + raw[4]);
                }
                out_ << " at " << raw[4];
            }
            // "true" is the plain case and goes unsaid; other text, such as the reason an item
            // cannot be had, is carried over word for word in quotes.
            if (raw[2] != "true") {
                out_ << " takeable " << quote_story_text(raw[2]);
            }
            out_ << "\n";
        }
        if (table.count > 0) {
            out_ << "\n";
        }
    }

    std::string body(const Action& action) const {
        std::string text;
        if (action.message != "*") {
            text = quote_story_text(action.message);
        }
        const std::string changes = changes_of(action);
        // With both parts the answer reads "MESSAGE" then CHANGES, with changes alone there is no
        // "then", and with a message alone nothing is added. A rule with neither still needs an
        // answer, hence the "nothing" below.
        text += text.empty() ? changes : changes.empty() ? "" : " then " + changes;
        return text.empty() ? "nothing" : text;
    }

    // The changes of an action as written after "then"; empty for none.
    std::string changes_of(const Action& action) const {
        std::string changes;
        for (const Effect& effect : action.effects) {
            changes += change_text(effect, action.line);
        }
        // Each change comes with a leading ", ", so the first two characters are cut off: ", go
        // HALL, take LAMP" becomes "go HALL, take LAMP". EFFECT_NONE adds an empty text and leaves
        // no stray comma.
        return changes.empty() ? changes : changes.substr(2);
    }

    std::string change_text(const Effect& effect, std::int32_t line) const {
        // The story language's words for the effects. An effect type that is not listed here ends
        // in the refusal after the loop, so a new effect needs a row here before stories using it
        // can be written.
        static constexpr std::pair<EffectType, std::string_view> kSpellings[] = {
            {EFFECT_GOTO, "go"},
            {EFFECT_ENABLE, "enable"},
            {EFFECT_DISABLE, "disable"},
            {EFFECT_INCREMENT, "increment"},
            {EFFECT_DECREMENT, "decrement"},
            {EFFECT_TAKE, "take"},
            {EFFECT_DROP, "drop"},
            {EFFECT_DESTROY, "destroy"},
            {EFFECT_LOOK_ROOM, "look"},
            {EFFECT_CHECK_INVENTORY, "inventory"},
            {EFFECT_QUIT_GAME, "quit"},
        };
        if (effect.type == EFFECT_NONE) {
            return "";
        }
        const EffectKeyword* keyword = effect_keyword(effect.type);
        for (const auto& [type, spelling] : kSpellings) {
            if (type != effect.type) {
                continue;
            }
            if (keyword->argument == NameKind::none) {
                return ", " + std::string(spelling);
            }
            if (effect.argument.empty() || !named(keyword->argument, effect.argument)) {
                refuse(place(TableId::actions, line) + ": a change names nothing (" +
                       std::string(keyword->keyword) + "(" + effect.argument + "))");
            }
            return ", " + std::string(spelling) + " " + effect.argument;
        }
        refuse(place(TableId::actions, line) + ": an effect the language has no word for");
    }

    std::vector<Rule> loaded_rules() const {
        const auto columns = raw_columns(tables_.actions);
        std::vector<Rule> all;
        const ActionTable& table = *game_.actions;
        for (std::int32_t i = 0; i < table.count; ++i) {
            const Action& action = table.entries[static_cast<std::size_t>(i)];
            Rule rule;
            // The first column holds the command as typed in the table. It is cut in a local copy,
            // giving the spellings that run parallel to action.words.
            std::string scratch = columns.at(action.line).at(0);
            char* cursor = scratch.data();
            while (const Piece piece = cut_piece(cursor, " ")) {
                rule.spelled.emplace_back(piece.view());
            }
            for (std::int32_t w = 0; w < action.word_count; ++w) {
                const Word* word = action.words[static_cast<std::size_t>(w)];
                // An empty slot means the spelling found no word. It is refused and not skipped,
                // because dropping it would turn the command into a shorter one that matches more.
                if (word == nullptr) {
                    refuse(place(TableId::actions, action.line) + ": the word " +
                           rule.spelled[static_cast<std::size_t>(w)] + " is in no word's synonyms");
                }
                rule.words.push_back(word);
            }
            rule.tests = tests(action.predicates, TableId::actions, action.line);
            rule.body = body(action);
            rule.message = std::string(action.message);
            rule.changes = changes_of(action);
            rule.priority = action.priority;
            rule.line = action.line;
            // The filter comes after the conversion, so a row that will be dropped can still cause
            // a refusal. Rules without words must not get through: families() groups by
            // words.front().
            if (rule.priority >= -1 && !rule.words.empty()) {
                all.push_back(std::move(rule));
            }
        }
        return all;
    }

    // True when the shorter command is the beginning of the longer one, equal commands included.
    // The size test comes first because std::equal reads as many words from the longer list as the
    // shorter one has.
    static bool extends(const Rule& longer, const Rule& shorter) {
        return shorter.words.size() <= longer.words.size() &&
               std::equal(shorter.words.begin(), shorter.words.end(), longer.words.begin());
    }

    // The rules of each first word, in the order the engine tries them,
    // without those that never win.
    std::vector<std::vector<Rule>> families() const {
        std::vector<Rule> all = loaded_rules();
        std::stable_sort(all.begin(), all.end(), [](const Rule& a, const Rule& b) {
            return std::make_pair(a.priority, a.line) > std::make_pair(b.priority, b.line);
        });
        std::vector<std::vector<Rule>> grouped;
        std::map<const Word*, std::size_t> index;
        std::vector<std::int32_t> first_line;
        for (Rule& rule : all) {
            // Families are keyed by the address of the first word. The index offered is the size
            // before growing, which is where a new family lands; for a known word emplace changes
            // nothing and gives back the old slot.
            const auto [slot, fresh] = index.emplace(rule.words.front(), grouped.size());
            if (fresh) {
                grouped.emplace_back();
            }
            std::vector<Rule>& family = grouped[slot->second];
            // An earlier rule hides this one if its command begins this command and its conditions
            // are no stricter. TAKE without conditions at priority 5 hides TAKE LAMP at priority
            // 3, while an earlier TAKE LAMP never hides TAKE.
            const bool hidden = std::any_of(family.begin(), family.end(), [&](const Rule& earlier) {
                return extends(rule, earlier) && weaker(earlier.tests, rule.tests);
            });
            if (!hidden) {
                family.push_back(std::move(rule));
            }
        }
        // In the order of the tables, by each family's first line.
        std::sort(grouped.begin(), grouped.end(), [](const auto& a, const auto& b) {
            const auto first = [](const std::vector<Rule>& f) {
                // A family is sorted by priority, so its front need not have the lowest line and
                // all of its rules are looked at. No family is empty, as each is created together
                // with its first rule.
                std::int32_t line = f.front().line;
                for (const Rule& r : f) {
                    line = std::min(line, r.line);
                }
                return line;
            };
            return first(a) < first(b);
        });
        return grouped;
    }

    // Whether the compiler's order, longer commands first, is the engine's.
    static bool longer_first(const std::vector<Rule>& family) {
        // Only pairs where the earlier command begins the later, longer one matter. TAKE if has
        // KEY at priority 5 before TAKE LAMP at priority 3 gives false, and the family becomes one
        // block; TAKE LAMP before TAKE RED LAMP is no conflict, since neither begins the other.
        for (std::size_t a = 0; a < family.size(); ++a) {
            for (std::size_t b = a + 1; b < family.size(); ++b) {
                if (family[b].words.size() > family[a].words.size() &&
                    extends(family[b], family[a])) {
                    return false;
                }
            }
        }
        return true;
    }

    // Uses the table's own spelling and not the word's name. A start of 1 leaves out the first
    // word, which family_block has already written in its heading.
    static std::string spelled(const Rule& rule, std::size_t from) {
        std::string text;
        for (std::size_t w = from; w < rule.spelled.size() && w < rule.words.size(); ++w) {
            text += text.empty() ? rule.spelled[w] : " " + rule.spelled[w];
        }
        return text;
    }

    void rules() {
        // The order inside a family carries the meaning. Separate blocks are used only where
        // putting longer commands first changes nothing; otherwise the rules stay in one block in
        // the engine's order.
        for (const std::vector<Rule>& family : families()) {
            if (longer_first(family)) {
                separate_blocks(family);
            } else {
                family_block(family);
            }
        }
    }

    void separate_blocks(const std::vector<Rule>& family) {
        // Rules with the same words are gathered in the order they are tried, so each chain keeps
        // its order. The heading takes the spelling of the chain's first rule, whichever synonyms
        // the others were written with.
        std::vector<std::vector<const Rule*>> commands;
        for (const Rule& rule : family) {
            auto same = std::find_if(commands.begin(), commands.end(),
                                     [&](const auto& c) { return c.front()->words == rule.words; });
            if (same == commands.end()) {
                commands.push_back({&rule});
            } else {
                same->push_back(&rule);
            }
        }
        for (const std::vector<const Rule*>& chain : commands) {
            const std::string words = spelled(*chain.front(), 0);
            if (chain.size() == 1) {
                const Rule& only = *chain.front();
                out_ << "on " << words
                     << (only.tests.empty() ? "" : " if " + condition_text(only.tests)) << ": "
                     << only.body << "\n";
            } else if (const auto whole = variant_group(chain, 0, chain.size(), std::nullopt);
                       whole && whole->end == chain.size() && chain.back()->tests.empty()) {
                // Reached when the whole chain, ending in a rule without conditions, fits into one
                // message with variants; the conditions are then all inside the text and the
                // heading needs none.
                out_ << "on " << words << ": " << whole->body << "\n";
            } else {
                out_ << "on " << words << "\n";
                chain_lines(chain, "  ");
            }
        }
    }

    // The end of the rules from `k` that stand each alone, in no run of a room.
    static std::size_t single_end(const std::vector<const Rule*>& chain, std::size_t k) {
        // For rules in the rooms HALL, HALL, CELLAR and one in no room, run_end from 0 is 2, so
        // single_end from 0 is 0; from 2 it is 4. It serves as the limit for variant groups
        // outside a room, so that they never swallow the beginning of a room's run.
        std::size_t end = k;
        while (end < chain.size() && run_end(chain, end) == end + 1) {
            ++end;
        }
        return end;
    }

    // The end of the run of rules from `k` in the room of rule `k`.
    static std::size_t run_end(const std::vector<const Rule*>& chain, std::size_t k) {
        // A rule that names no room is a run of one, even if the next names none either; two empty
        // results would otherwise compare as equal.
        const std::optional<Test> room = room_of(*chain[k]);
        std::size_t end = k + 1;
        while (room && end < chain.size() && room_of(*chain[end]) == room) {
            ++end;
        }
        return end;
    }

    // One command's chain; runs of rules in one room under "if in ROOM",
    // and neighbours with the same answer joined with "or".
    void chain_lines(const std::vector<const Rule*>& chain, const std::string& lead) {
        std::size_t k = 0;
        bool first = true;
        while (k < chain.size()) {
            std::size_t end = run_end(chain, k);
            // A room gets a block of its own from two rules on; a single rule keeps "in ROOM"
            // among its other conditions.
            if (end - k >= 2) {
                const Test room = *room_of(*chain[k]);
                const std::string in_room = (first ? "if " : "else if ") + ("in " + room.name);
                const auto whole = variant_group(chain, k, end, room);
                // The run shrinks to a single line only if the group covers all of it and its last
                // rule asks for nothing but the room. Otherwise a condition of that last rule
                // would be lost.
                if (whole && whole->end == end && without(chain[end - 1]->tests, room).empty()) {
                    out_ << lead << in_room << ": " << whole->body << "\n";
                    first = false;
                    k = end;
                    continue;
                }
                out_ << lead << in_room << "\n";
                for (std::size_t r = k; r < end;) {
                    const auto group = variant_group(chain, r, end, room);
                    // A group is written under the conditions of its last rule, since those are
                    // the ones all its rules share; what the others ask beyond them is already
                    // inside the message. Without a group the line stands for rule r alone, and
                    // either way r moves on past the last rule covered.
                    const std::size_t last = group ? group->end - 1 : r;
                    answer_line(lead + "  ", r == k,
                                condition_text(without(chain[last]->tests, room)),
                                group ? group->body : chain[r]->body);
                    r = last + 1;
                }
            } else if (const auto group =
                           variant_group(chain, k, single_end(chain, k), std::nullopt);
                       group && !(first && chain[group->end - 1]->tests.empty())) {
                answer_line(lead, first, condition_text(chain[group->end - 1]->tests), group->body);
                end = group->end;
            } else {
                std::string condition = condition_text(chain[k]->tests);
                // Only direct neighbours are joined, which keeps the order of the chain: has KEY
                // and has ROD with the same answer become "if has KEY or has ROD". It stops before
                // a room's run, and before a rule without conditions, which has to become the
                // "else".
                while (!condition.empty() && end < chain.size() && run_end(chain, end) == end + 1 &&
                       !chain[end]->tests.empty() && chain[end]->body == chain[k]->body) {
                    condition += " or " + condition_text(chain[end]->tests);
                    ++end;
                }
                answer_line(lead, first, condition, chain[k]->body);
            }
            first = false;
            k = end;
        }
    }

    // Takes the list by value, so the rule keeps its own. When a room is given it must be among
    // the tests, since erasing at end() is undefined; callers pass only rules from that room's
    // run.
    static std::vector<Test> without(std::vector<Test> tests, const std::optional<Test>& room) {
        if (room) {
            tests.erase(std::find(tests.begin(), tests.end(), *room));
        }
        return tests;
    }

    struct VariantGroup {
        std::size_t end;   // after the group's last rule
        std::string body;  // its answer, the messages as one text with variants
    };

    // The longest run of rules from `from` (before `limit`) that one answer
    // with its variants inside its message can stand for: the same changes,
    // and the conditions of each (but the room's) the last one's and more.
    std::optional<VariantGroup> variant_group(const std::vector<const Rule*>& chain,
                                              std::size_t from, std::size_t limit,
                                              const std::optional<Test>& room) const {
        std::optional<VariantGroup> best;
        const Rule& head = *chain[from];
        // Starts at the second rule, as a group of one would have no variants. Every candidate for
        // the last rule is checked afresh from the beginning, because the shared conditions are
        // those of that last rule.
        for (std::size_t last = from + 1; last < limit; ++last) {
            const Rule& tail = *chain[last];
            const std::vector<Test> common = without(tail.tests, room);
            std::vector<std::string> texts;
            std::vector<std::vector<Test>> conditions;
            bool fits = true;
            for (std::size_t r = from; r <= last && fits; ++r) {
                const Rule& rule = *chain[r];
                const std::vector<Test> own = without(rule.tests, room);
                // The changes must be equal because they are written once, after the text, and a
                // rule without a message has no text to give. Each earlier rule must ask more than
                // the last, starting with the same conditions in the same order. In room HALL, {in
                // HALL, has KEY, LIT} followed by {in HALL, has KEY} fits: the line is guarded by
                // "has KEY", and LIT goes into the message.
                fits = rule.changes == head.changes && rule.message != "*" &&
                       (!room || room_of(rule) == room) &&
                       (r == last || (own.size() > common.size() &&
                                      std::equal(common.begin(), common.end(), own.begin())));
                if (fits) {
                    texts.push_back(rule.message);
                    // Only what goes beyond the shared conditions is kept. For the last rule that
                    // is nothing, which is what text_with_variants expects of its final entry.
                    conditions.emplace_back(
                        own.begin() + static_cast<std::ptrdiff_t>(common.size()), own.end());
                }
            }
            if (!fits) {
                break;
            }
            // Texts with too little in common leave the best group so far as it is, and the next
            // last rule is tried.
            if (const std::optional<std::string> text = text_with_variants(texts, conditions)) {
                best = VariantGroup{
                    last + 1,
                    *text + (head.changes.empty() ? std::string() : " then " + head.changes)};
            }
        }
        return best;
    }

    // The first "in" condition counts, wherever it stands among the tests; without one the rule
    // belongs to no room's run.
    static std::optional<Test> room_of(const Rule& rule) {
        for (const Test& test : rule.tests) {
            if (test.type == PREDICATE_IN) {
                return test;
            }
        }
        return std::nullopt;
    }

    void answer_line(const std::string& lead, bool first, const std::string& condition,
                     const std::string& answer) {
        // No condition means "else", whatever `first` says, so a caller must not open a chain with
        // an empty condition. The guard on `first` in chain_lines is there for that.
        if (condition.empty()) {
            out_ << lead << "else: " << answer << "\n";
        } else {
            out_ << lead << (first ? "if " : "else if ") << condition << ": " << answer << "\n";
        }
    }

    // A family whose shorter commands outrank longer ones somewhere: one
    // chain under its first word, the longer commands nested with "on".
    void family_block(const std::vector<Rule>& family) {
        // Any rule could provide the heading's word, as they all share the same first one; the
        // rule tried first lends its spelling.
        const Rule& any = family.front();
        out_ << "on " << any.spelled.front() << "\n";
        for (std::size_t k = 0; k < family.size(); ++k) {
            const Rule& rule = family[k];
            const std::string condition =
                rule.tests.empty() ? "" : " if " + condition_text(rule.tests);
            // Longer commands stand between the conditions of the short one, exactly where the
            // engine would try them. Sorting or grouping the lines here would change which rule
            // wins.
            if (rule.words.size() > 1) {
                out_ << "  on " << spelled(rule, 1) << condition << ": " << rule.body << "\n";
            } else if (rule.tests.empty()) {
                out_ << "  else: " << rule.body << "\n";
            } else {
                // The condition begins with " if"; dropping these three characters leaves the
                // space and the text, so " if has KEY" gives "  if has KEY" after the lead.
                out_ << "  if" << condition.substr(3) << ": " << rule.body << "\n";
            }
        }
    }

    const TableTexts& tables_;
    const Game& game_;
    std::ostringstream out_;
};

}  // namespace

std::optional<std::string> decompile_story(const TableTexts& tables, std::string& problem) {
    // Declared before the game, so that it is destroyed after it: the reporter inside the game
    // refers to this vector.
    std::vector<Diagnostic> seen;
    std::unique_ptr<Game> game = game_create(tables, std::make_unique<QuietNarrator>(),
                                             std::make_unique<CollectingReporter>(seen));
    for (const Diagnostic& diagnostic : seen) {
        // Any diagnostic about a table other than the notice that it loaded ends the work, even if
        // a game was created, since the records may then differ from the text. Diagnostics that
        // concern no table are passed over.
        if (diagnostic.code != DiagnosticCode::table_loaded && diagnostic.table) {
            problem = place(*diagnostic.table, diagnostic.line) + ": " +
                      format_diagnostic(diagnostic) + "; only tables that load cleanly decompile";
            if (game) {
                free_game(std::move(game));
            }
            return std::nullopt;
        }
    }
    // Comes after the loop so that a fault in a table is reported as such first; only a game
    // refused without one is put down to there being no room.
    if (!game) {
        problem = "rooms.txt: there is no room to start in";
        return std::nullopt;
    }
    // Stays empty when a refusal is thrown, as the assignment is then never reached. The caller
    // finds either a source here or a reason in problem.
    std::optional<std::string> source;
    try {
        source = "# A story decompiled from its six tables.\n\n" + Decompiler(tables, *game).run();
    } catch (const Refusal& refusal) {
        problem = refusal.problem;
    }
    free_game(std::move(game));
    return source;
}
