// The frame loop of the window game and its two steps: the keys pressed
// since the last frame, then the whole window redrawn.
#pragma once

struct Game;

// Runs frames until the window is asked to close or the game quits; both
// are tested before every frame, the window first.
void game_run_until_close(Game& game);
void game_handle_input(Game& game);
void game_draw(Game& game);
