// Texts of the table language, from the engine's keyword tables, and rule
// texts as written.
#include "model/table_text.hpp"

#include "game.hpp"
#include "language.hpp"
#include "typing.hpp"
#include "util.hpp"

namespace {

std::string call_text(std::string_view keyword, const std::string& argument) {
    return std::string(keyword) + "(" + argument + ")";
}

}  // namespace

// Every table other than rooms and items is called a flag, so the caller must pass one that a name
// can refer to.
const char* record_kind(std::size_t table) {
    return table == kRooms ? "room" : table == kItems ? "item" : "flag";
}

std::string predicate_text(const Predicate& predicate) {
    const PredicateKeyword* keyword = predicate_keyword(predicate.type);
    if (keyword == nullptr) {
        return "an invalid predicate";
    }
    // This predicate is written bare, without the parentheses that call_text would add.
    if (predicate.type == PREDICATE_ANY) {
        return std::string(keyword->keyword);
    }
    return call_text(keyword->keyword, predicate.argument);
}

std::string effect_text(const Effect& effect) {
    const EffectKeyword* keyword = effect_keyword(effect.type);
    if (keyword == nullptr) {
        return "an unknown effect";
    }
    return call_text(keyword->keyword, effect.argument);
}

// The cutting needs writable characters, so it works on a copy. The columns are strings of their
// own because that copy is gone on return. Text past the fifth column is ignored.
RawColumns cut_raw_columns(std::string_view line) {
    RawColumns raw;
    std::string scratch(line);
    char* cursor = scratch.data();
    for (std::string& column : raw.columns) {
        if (const Piece piece = cut_piece(cursor, "|")) {
            column = piece.view();
        }
    }
    return raw;
}

std::string rule_words_text(const LoadedTables& loaded, std::int32_t index) {
    return cut_raw_columns(loaded.record_text(kActions, index)).columns[0];
}
