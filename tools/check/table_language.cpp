// Keywords and name kinds of the table language, and rule texts as written.
#include "table_language.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "game.hpp"
#include "typing.hpp"
#include "util.hpp"

namespace {

// Indexed by the number of the PredicateType, so the order must follow the enum. A new kind needs
// its keyword here and a wider range test in predicate_text.
constexpr std::array<std::string_view, 6> kPredicateKeywords{
    "*", "IN", "ITEM_HERE", "ITEM_NOT_HERE", "HAS_ITEM", "ENABLED",
};

// Indexed by the number of the EffectType in the same way. The empty first entry only holds the
// place of EFFECT_NONE, which effect_text turns away before the lookup.
constexpr std::array<std::string_view, 12> kEffectKeywords{
    "",          "GOTO",      "INCREMENT", "DECREMENT", "ENABLE",  "DISABLE",
    "QUIT_GAME", "LOOK_ROOM", "TAKE",      "DROP",      "DESTROY", "CHECK_INVENTORY",
};

std::string call_text(std::string_view keyword, const std::string& argument) {
    return std::string(keyword) + "(" + argument + ")";
}

}  // namespace

std::size_t named_table(PredicateType type) {
    switch (type) {
        case PREDICATE_IN:
            return kRooms;
        case PREDICATE_ITEM_HERE:
        case PREDICATE_ITEM_NOT_HERE:
        case PREDICATE_HAS_ITEM:
            return kItems;
        case PREDICATE_ENABLED:
            return kFlags;
        case PREDICATE_ANY:
        case PREDICATE_INVALID:
            break;
    }
    return kTableCount;
}

// kTableCount means that the argument names no record. changes_state builds on this: an effect
// with a table here counts as a change to the room, an item or a flag, so a new effect that alters
// state must get its own case.
std::size_t named_table(EffectType type) {
    switch (type) {
        case EFFECT_GOTO:
            return kRooms;
        case EFFECT_TAKE:
        case EFFECT_DROP:
        case EFFECT_DESTROY:
            return kItems;
        case EFFECT_INCREMENT:
        case EFFECT_DECREMENT:
        case EFFECT_ENABLE:
        case EFFECT_DISABLE:
            return kFlags;
        default:
            break;
    }
    return kTableCount;
}

std::string predicate_text(const Predicate& predicate) {
    if (predicate.type == PREDICATE_ANY) {
        return "*";
    }
    // The range test has to precede the cast, which would turn a negative type into a huge index.
    if (predicate.type < PREDICATE_ANY || predicate.type > PREDICATE_ENABLED) {
        return "an invalid predicate";
    }
    return call_text(kPredicateKeywords[static_cast<std::size_t>(predicate.type)],
                     predicate.argument);
}

std::string effect_text(const Effect& effect) {
    if (effect.type <= EFFECT_NONE || effect.type > EFFECT_CHECK_INVENTORY) {
        return "an unknown effect";
    }
    return call_text(kEffectKeywords[static_cast<std::size_t>(effect.type)], effect.argument);
}

RawColumns cut_raw_columns(const std::string& line) {
    RawColumns raw;
    // The pieces are cut from a copy because the cursor needs writable text. Each piece is copied
    // into its column before the copy goes away, and a column for which no piece is found stays
    // empty.
    std::string scratch = line;
    char* cursor = scratch.data();
    for (std::string& column : raw.columns) {
        if (const Piece piece = cut_piece(cursor, "|")) {
            column = piece.view();
        }
    }
    return raw;
}

std::string rule_words_text(const LoadedTables& loaded, std::int32_t index) {
    const int line = loaded.record_line(kActions, index);
    return cut_raw_columns(loaded.raw_line(kActions, line)).columns[0];
}

// Position by pointer distance, so the action must be an element of this very game's table; a copy
// of it would give a meaningless number.
std::int32_t action_index(const Game& game, const Action* action) {
    return static_cast<std::int32_t>(action - game.actions->entries.data());
}

std::int32_t room_index(const Game& game, const Room* room) {
    return room == nullptr ? -1 : static_cast<std::int32_t>(room - game.rooms->entries.data());
}

// Quitting does not count as a change here; ends_game answers for that. An effect with an empty
// argument names no record and is passed over.
bool changes_state(const Action& action) {
    for (const Effect& effect : action.effects) {
        if (named_table(effect.type) != kTableCount && !effect.argument.empty()) {
            return true;
        }
    }
    return false;
}

bool ends_game(const Action& action) {
    for (const Effect& effect : action.effects) {
        if (effect.type == EFFECT_QUIT_GAME) {
            return true;
        }
    }
    return false;
}

namespace {

// A synonym is typed as one piece of a command: typable characters, no
// space, within the command line's capacity.
bool typable(const std::string& text) {
    // The limit is inclusive: a text of exactly kCommandCapacity characters is accepted.
    if (text.empty() || text.size() > kCommandCapacity) {
        return false;
    }
    for (const char c : text) {
        if (c == ' ' || !is_typable(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool room_has_description(const Game& game, const Room& room) {
    for (std::int32_t i = 0; i < game.room_ins->count; ++i) {
        // Rooms are compared by address, so `room` must be a reference into this game's room table
        // rather than a copy.
        if (game.room_ins->entries[static_cast<std::size_t>(i)].room == &room) {
            return true;
        }
    }
    return false;
}

std::string typable_synonym(const Game& game, const Word& word) {
    for (const std::string& synonym : word.synonyms) {
        // A synonym may be listed under more than one word, so it is accepted only if looking it
        // up leads back to this word. Otherwise typing it would be understood as another word.
        if (typable(synonym) && find_word(*game.words, synonym, Reporting{}) == &word) {
            return synonym;
        }
    }
    return "";
}
