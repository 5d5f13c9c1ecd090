// The game's entry point: open the window, play the splash unless
// SKIP_INTRO is "1", create the game, run frames until the window closes or
// the game quits, then close the window and tear the game down.
#include <cstdio>
#include <cstdlib>

#include "console.hpp"
#include "frame_loop.hpp"
#include "intro.hpp"
#include "platform/open_window.hpp"
#include "platform/platform.hpp"

int main() {
    if (!open_window(800, 450, "Greenhold")) {
        return 1;
    }
    SetTargetFPS(60);
    if (!skip_intro_requested(std::getenv("SKIP_INTRO"))) {
        display_loading();
        std::unique_ptr<Intro> intro = load_intro();
        intro_display(*intro);
        free_intro(std::move(intro));
    }
    std::unique_ptr<Game> game = game_create();
    if (game == nullptr) {
        CloseWindow();
        std::fputs("ERROR: the game has no room to start in; it cannot run\n", stderr);
        return 1;
    }
    game_run_until_close(*game);
    CloseWindow();
    free_game(std::move(game));
    return 0;
}
