// One frame: every queued key handled by the command line, then the window
// cleared and the log and the command line drawn.
#include "frame_loop.hpp"

#include "console.hpp"
#include "game.hpp"
#include "platform/platform.hpp"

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
