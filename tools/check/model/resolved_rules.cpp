// Resolving the names of the rules' predicates and effects: the table each
// keyword's argument names, and the record play finds by that name.
#include "model/resolved_rules.hpp"

#include <algorithm>

#include "language.hpp"

namespace {

// kTableCount doubles as "no table": a keyword without an argument ends up there, and record_index
// answers it with kNoRecord.
std::size_t table_of(NameKind kind) {
    switch (kind) {
        case NameKind::room:
            return kRooms;
        case NameKind::item:
            return kItems;
        case NameKind::flag:
            return kFlags;
        case NameKind::none:
            break;
    }
    return kTableCount;
}

}  // namespace

// A type without a keyword gets the same answer as a keyword that takes no name, so callers need
// no separate test for it.
std::size_t named_table(PredicateType type) {
    const PredicateKeyword* keyword = predicate_keyword(type);
    return keyword == nullptr ? kTableCount : table_of(keyword->argument);
}

std::size_t named_table(EffectType type) {
    const EffectKeyword* keyword = effect_keyword(type);
    return keyword == nullptr ? kTableCount : table_of(keyword->argument);
}

// Only rooms, items and flags are looked up. Any other table number, kTableCount included, falls
// through to kNoRecord, which lets resolve_rules pass on the result of named_table unchecked.
std::int32_t record_index(const Game& game, std::size_t table, std::string_view name) {
    switch (table) {
        case kRooms:
            return index_of_name(*game.rooms, name);
        case kItems:
            return index_of_name(*game.items, name);
        case kFlags:
            return index_of_name(*game.flags, name);
        default:
            break;
    }
    return kNoRecord;
}

// The result runs parallel to the action table: entry r describes action r, with its predicates
// and effects in the action's own order. Code that holds a rule index can therefore use it on
// both.
std::vector<ResolvedRule> resolve_rules(const Game& game) {
    std::vector<ResolvedRule> rules(static_cast<std::size_t>(game.actions->count));
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const Action& action = game.actions->entries[r];
        for (const Predicate& p : action.predicates) {
            rules[r].predicates.push_back(
                {p.type, record_index(game, named_table(p.type), p.argument)});
        }
        for (const Effect& e : action.effects) {
            rules[r].effects.push_back(
                {e.type, record_index(game, named_table(e.type), e.argument)});
        }
        rules[r].quits = ends_game(action);
    }
    return rules;
}

// Asks what each effect writes instead of comparing with one effect type, so every type whose
// written parts include quit counts. A rule without effects does not end the game.
bool ends_game(const Action& action) {
    return std::any_of(action.effects.begin(), action.effects.end(), [](const Effect& effect) {
        return effect_writes(effect.type).has(StatePart::quit);
    });
}
