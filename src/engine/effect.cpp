// Parsing and applying effects. Each effect looks its name up when it runs;
// a name that finds nothing changes nothing.
#include "effect.hpp"

#include "game.hpp"
#include "language.hpp"
#include "util.hpp"

namespace {

// Parses effect texts once, at loading, and applies the results each time their rule wins.
// create_effect splits a text into keyword and argument and has the keyword matched exactly
// against kEffectKeywords, while the argument stays plain text. cause_effect switches on the
// resulting type and changes the Game it is handed, directly or through the helpers here.
EffectType effect_type_of(std::string_view keyword) {
    for (const EffectKeyword& entry : kEffectKeywords) {
        if (keyword == entry.keyword) {
            return entry.type;
        }
    }
    return EFFECT_INVALID;
}

void change_flag(Game& game, const Effect& effect) {
    Flag* flag = find_flag(*game.flags, effect.argument, game.reporting);
    if (flag == nullptr) {
        return;
    }
    switch (effect.type) {
        case EFFECT_INCREMENT:
            // A plain ++ at the 32-bit maximum would be undefined behaviour, hence the helper.
            flag->value = saturating_increment(flag->value);
            break;
        case EFFECT_DECREMENT:
            flag->value = saturating_decrement(flag->value);
            break;
        case EFFECT_ENABLE:
            flag->value = 1;
            break;
        // Stands for EFFECT_DISABLE, the one remaining type that cause_effect sends here; another
        // type routed here would clear the flag too.
        default:
            flag->value = 0;
            break;
    }
}

void go_to_room(Game& game, const Effect& effect) {
    if (Room* room = find_room(*game.rooms, effect.argument, game.reporting)) {
        // Describes the room only on its first visit, so going back to a visited one prints
        // nothing by itself.
        change_current_room(game, *room);
    }
}

bool needs_argument(EffectType type) {
    const EffectKeyword* entry = effect_keyword(type);
    return entry != nullptr && entry->argument != NameKind::none;
}

}  // namespace

Effect create_effect(std::string_view text, const Reporting& reporting) {
    Effect effect;
    const CallText call = cut_call_text(text);
    // An empty text is no error: it gives EFFECT_NONE without a report.
    if (call.keyword.empty()) {
        effect.type = EFFECT_NONE;
        return effect;
    }
    effect.type = effect_type_of(call.keyword);
    if (effect.type == EFFECT_INVALID) {
        reporting(DiagnosticCode::unknown_effect, call.keyword);
    }
    effect.argument = call.argument;
    return effect;
}

void cause_effect(Game& game, const Effect& effect) {
    // An effect lacking its name stops here, before a lookup could report an empty name as not
    // found.
    if (needs_argument(effect.type) && effect.argument.empty()) {
        return;
    }
    switch (effect.type) {
        case EFFECT_GOTO:
            go_to_room(game, effect);
            break;
        case EFFECT_INCREMENT:
        case EFFECT_DECREMENT:
        case EFFECT_ENABLE:
        case EFFECT_DISABLE:
            change_flag(game, effect);
            break;
        case EFFECT_QUIT_GAME:
            // Only marks the end: carry_out_action still runs the rule's remaining effects.
            game.quit = true;
            break;
        case EFFECT_LOOK_ROOM:
            describe_current_room(game);
            break;
        case EFFECT_TAKE:
            take_item(game, effect.argument);
            break;
        case EFFECT_DROP:
            drop_item(game, effect.argument);
            break;
        case EFFECT_DESTROY:
            destroy_item(game, effect.argument);
            break;
        case EFFECT_CHECK_INVENTORY:
            check_inventory(game);
            break;
        case EFFECT_NONE:
        case EFFECT_INVALID:
            break;
    }
}
