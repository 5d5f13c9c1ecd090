// Opening the game's window: the one call of the platform seam that is the program's own, not
// the graphics library's, so that the shell need not know which library it runs on. Each build
// defines it: the SDL2 adapter in sdl/window.cpp, the real library's build in raylib_window.cpp.
#pragma once

// Opens the window with InitWindow and says whether it is ready. When it is not, one line
// "ERROR: No window could be opened: <why>" has gone to standard error.
bool open_window(int width, int height, const char* title);
