// Creating and tearing down the game, entering rooms, carrying out commands,
// and the frame loop that feeds keys to the command line and redraws.
#include "game.hpp"

#include "data.hpp"
#include "platform/platform.hpp"
#include "util.hpp"

namespace {

constexpr Vector2 kCommandLinePosition{20.0f, 400.0f};

void link_console(Game& game) {
    game.log = create_log();
    std::unique_ptr<Input> input = create_input(kCommandLinePosition);
    input->log = game.log.get();
    input->length = 0;
    game.log->input = input.get();
    input->game = &game;
    input->text[0] = kPromptMark;
    game.input = std::move(input);
}

}  // namespace

TableTexts builtin_tables() {
    return TableTexts{
        {data_words_txt, data_words_txt_len},       {data_flags_txt, data_flags_txt_len},
        {data_actions_txt, data_actions_txt_len},   {data_rooms_txt, data_rooms_txt_len},
        {data_room_ins_txt, data_room_ins_txt_len}, {data_items_txt, data_items_txt_len},
    };
}

std::unique_ptr<Game> game_create() {
    return game_create(builtin_tables());
}

std::unique_ptr<Game> game_create(const TableTexts& tables) {
    auto game = std::make_unique<Game>();
    game->quit = false;
    game_load_words(*game, tables.words);
    game_load_flags(*game, tables.flags);
    game_load_actions(*game, tables.actions);
    game_load_rooms(*game, tables.rooms);
    game_load_room_ins(*game, tables.room_ins);
    game_load_items(*game, tables.items);
    if (game->rooms->count == 0) {
        report("rooms.txt: the room table is empty, so there is no room to start in");
        return nullptr;
    }
    link_console(*game);
    change_current_room(*game, game->rooms->entries[0]);
    return game;
}

void free_game(std::unique_ptr<Game> game) {
    free_rooms(*game->rooms);
    free_input(std::move(game->input));
    free_log(std::move(game->log));
    game.reset();
}

void change_current_room(Game& game, Room& room) {
    game.current_room = &room;
    if (!room.visited) {
        describe_current_room(game);
    }
    room.visited = true;
}

void game_handle_command(Game& game, std::string_view command) {
    Log& log = *game.input->log;
    if (command.empty()) {
        push_line_to_log(log, "?");
        return;
    }
    const Action* action = find_action(game, command);
    if (action == nullptr) {
        push_line_to_log(log, "I don't know how to " + std::string(command));
        return;
    }
    if (action->message != "*") {
        push_line_to_log(log, action->message);
    }
    for (const Effect& effect : action->effects) {
        cause_effect(game, effect);
    }
}

void game_run_until_close(Game& game) {
    while (!WindowShouldClose() && !game.quit) {
        game_handle_input(game);
        game_draw(game);
    }
}

void game_handle_input(Game& game) {
    handle_pressed_keys(*game.input);
}

void game_draw(Game& game) {
    BeginDrawing();
    ClearBackground(BLACK);
    draw_log(*game.log);
    draw_text(*game.input);
    EndDrawing();
}
