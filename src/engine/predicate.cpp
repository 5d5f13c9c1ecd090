// Parsing and evaluating predicates. Names stay text and are looked up anew
// at every evaluation, so a predicate may name a table loaded after it.
#include "predicate.hpp"

#include "game.hpp"
#include "util.hpp"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, PredicateType>, 5> kKeywords{{
    {"IN", PREDICATE_IN},
    {"ITEM_HERE", PREDICATE_ITEM_HERE},
    {"ITEM_NOT_HERE", PREDICATE_ITEM_NOT_HERE},
    {"HAS_ITEM", PREDICATE_HAS_ITEM},
    {"ENABLED", PREDICATE_ENABLED},
}};

const Item* named_item(const Game& game, const Predicate& predicate) {
    return find_item(static_cast<const ItemTable&>(*game.items), predicate.argument);
}

}  // namespace

Predicate create_predicate(Game& /*game*/, std::string_view text) {
    Predicate predicate;
    const CallText call = cut_call_text(text);
    if (call.keyword.empty()) {
        // Nothing but "(": no keyword to recognise.
        report("Invalid predicate " + std::string(text));
        predicate.type = PREDICATE_INVALID;
        return predicate;
    }
    if (call.keyword == "*") {
        predicate.type = PREDICATE_ANY;
        return predicate;
    }
    for (const auto& [keyword, type] : kKeywords) {
        if (call.keyword == keyword) {
            predicate.type = type;
            predicate.argument = call.argument;
            return predicate;
        }
    }
    report("Invalid predicate " + std::string(call.keyword));
    predicate.type = PREDICATE_INVALID;
    return predicate;
}

bool predicate_fulfilled(Game& game, const Predicate& predicate) {
    switch (predicate.type) {
        case PREDICATE_ANY:
            return true;
        case PREDICATE_IN:
            return !predicate.argument.empty() && game.current_room != nullptr &&
                   game.current_room->name == predicate.argument;
        case PREDICATE_ITEM_HERE: {
            const Item* item = predicate.argument.empty() ? nullptr : named_item(game, predicate);
            return item != nullptr && item->room != nullptr && item->room == game.current_room;
        }
        case PREDICATE_ITEM_NOT_HERE: {
            const Item* item = predicate.argument.empty() ? nullptr : named_item(game, predicate);
            return item != nullptr && item->room != game.current_room;
        }
        case PREDICATE_HAS_ITEM: {
            const Item* item = predicate.argument.empty() ? nullptr : named_item(game, predicate);
            return item != nullptr && item->in_inventory;
        }
        case PREDICATE_ENABLED:
            return !predicate.argument.empty() && flag_value(*game.flags, predicate.argument) > 0;
        case PREDICATE_INVALID:
            break;
    }
    report("Invalid predicate type");
    return false;
}
