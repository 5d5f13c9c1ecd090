// The one seam between the program and the graphics library: the subset of
// its API the game uses. With the real library installed this header is just
// <raylib.h>; otherwise it declares the same names, values and signatures,
// implemented by the SDL2 adapter (sdl/) or the tests' double.
#pragma once

#if defined(GREENHOLD_USE_RAYLIB)

#include <raylib.h>

#else

struct Color {
    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;
};

struct Vector2 {
    float x;
    float y;
};

struct Image {
    void* data;
    int width;
    int height;
    int mipmaps;
    int format;
};

struct Texture2D {
    unsigned int id;
    int width;
    int height;
    int mipmaps;
    int format;
};

// clang-format off
#define BLACK Color{0, 0, 0, 255}
#define WHITE Color{255, 255, 255, 255}
#define RAYWHITE Color{245, 245, 245, 255}
#define YELLOW Color{253, 249, 0, 255}
// clang-format on

enum KeyboardKey {
    KEY_NULL = 0,
    KEY_SPACE = 32,
    KEY_ZERO = 48,
    KEY_ONE = 49,
    KEY_TWO = 50,
    KEY_THREE = 51,
    KEY_FOUR = 52,
    KEY_FIVE = 53,
    KEY_SIX = 54,
    KEY_SEVEN = 55,
    KEY_EIGHT = 56,
    KEY_NINE = 57,
    KEY_A = 65,
    KEY_B = 66,
    KEY_C = 67,
    KEY_D = 68,
    KEY_E = 69,
    KEY_F = 70,
    KEY_G = 71,
    KEY_H = 72,
    KEY_I = 73,
    KEY_J = 74,
    KEY_K = 75,
    KEY_L = 76,
    KEY_M = 77,
    KEY_N = 78,
    KEY_O = 79,
    KEY_P = 80,
    KEY_Q = 81,
    KEY_R = 82,
    KEY_S = 83,
    KEY_T = 84,
    KEY_U = 85,
    KEY_V = 86,
    KEY_W = 87,
    KEY_X = 88,
    KEY_Y = 89,
    KEY_Z = 90,
    KEY_ESCAPE = 256,
    KEY_ENTER = 257,
    KEY_TAB = 258,
    KEY_BACKSPACE = 259,
    KEY_INSERT = 260,
    KEY_DELETE = 261,
    KEY_RIGHT = 262,
    KEY_LEFT = 263,
    KEY_DOWN = 264,
    KEY_UP = 265,
    KEY_KP_0 = 320,
    KEY_KP_9 = 329,
    KEY_KP_ENTER = 335,
    KEY_LEFT_SHIFT = 340,
};

extern "C" {
void InitWindow(int width, int height, const char* title);
bool IsWindowReady(void);
void SetTargetFPS(int fps);
bool WindowShouldClose(void);
void CloseWindow(void);
void BeginDrawing(void);
void EndDrawing(void);
void ClearBackground(Color color);
void DrawText(const char* text, int posX, int posY, int fontSize, Color color);
int MeasureText(const char* text, int fontSize);
void DrawRectangle(int posX, int posY, int width, int height, Color color);
void DrawTexture(Texture2D texture, int posX, int posY, Color tint);
Image LoadImage(const char* fileName);
Texture2D LoadTextureFromImage(Image image);
void UnloadImage(Image image);
void UnloadTexture(Texture2D texture);
double GetTime(void);
int GetRenderWidth(void);
int GetRenderHeight(void);
int GetKeyPressed(void);
}

#endif
