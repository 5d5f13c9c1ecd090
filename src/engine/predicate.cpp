// Parsing and evaluating predicates. Names stay text and are looked up anew
// at every evaluation, so a predicate may name a table loaded after it.
#include "predicate.hpp"

#include "game.hpp"
#include "language.hpp"
#include "util.hpp"

namespace {

// The cast picks the const overload of find_item, since a const Game still hands out a table that
// can be changed.
const Item* named_item(const Game& game, const Predicate& predicate) {
    return find_item(static_cast<const ItemTable&>(*game.items), predicate.argument);
}

}  // namespace

Predicate create_predicate(std::string_view text, const Reporting& reporting) {
    Predicate predicate;
    const CallText call = cut_call_text(text);
    if (call.keyword.empty()) {
        // Nothing but "(": no keyword to recognise.
        reporting(DiagnosticCode::invalid_predicate, text);
        predicate.type = PREDICATE_INVALID;
        return predicate;
    }
    for (const PredicateKeyword& entry : kPredicateKeywords) {
        if (call.keyword == entry.keyword) {
            predicate.type = entry.type;
            // An argument is kept just for the keywords that take one. For "*" it stays empty
            // whatever the text held.
            if (entry.argument != NameKind::none) {
                predicate.argument = call.argument;
            }
            return predicate;
        }
    }
    reporting(DiagnosticCode::invalid_predicate, call.keyword);
    predicate.type = PREDICATE_INVALID;
    return predicate;
}

bool predicate_fulfilled(Game& game, const Predicate& predicate) {
    switch (predicate.type) {
        case PREDICATE_ANY:
            return true;
        case PREDICATE_IN:
            // An empty argument is ruled out first, here and in the cases below, so a condition
            // without its name does not hold and starts no lookup.
            return !predicate.argument.empty() && game.current_room != nullptr &&
                   game.current_room->name == predicate.argument;
        case PREDICATE_ITEM_HERE: {
            const Item* item = predicate.argument.empty() ? nullptr : named_item(game, predicate);
            // Without the null test, an item that is nowhere would count as here whenever there is
            // no current room, both pointers being null.
            return item != nullptr && item->room != nullptr && item->room == game.current_room;
        }
        case PREDICATE_ITEM_NOT_HERE: {
            const Item* item = predicate.argument.empty() ? nullptr : named_item(game, predicate);
            // With the player in a room, a carried item or one that is nowhere counts as not here,
            // its room being null. An unknown item is neither here nor not here.
            return item != nullptr && item->room != game.current_room;
        }
        case PREDICATE_HAS_ITEM: {
            const Item* item = predicate.argument.empty() ? nullptr : named_item(game, predicate);
            return item != nullptr && item->in_inventory;
        }
        case PREDICATE_ENABLED:
            // Flags are counters: 1 and 2 both hold, 0 and -1 do not.
            return !predicate.argument.empty() &&
                   flag_value(*game.flags, predicate.argument, game.reporting) > 0;
        // Leaves the switch for the report below, which an invalid predicate therefore makes at
        // each evaluation.
        case PREDICATE_INVALID:
            break;
    }
    game.reporting(DiagnosticCode::invalid_predicate_type);
    return false;
}
