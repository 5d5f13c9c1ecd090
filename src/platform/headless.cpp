// The platform of the terminal tools: the graphics API with no window behind
// it. Nothing is drawn, no key is ever pressed, and the clock is real time.
#include <chrono>

#include "platform/platform.hpp"

namespace {

const auto start_time = std::chrono::steady_clock::now();

}  // namespace

extern "C" {

void InitWindow(int, int, const char*) {}
bool IsWindowReady(void) {
    return false;
}
void SetTargetFPS(int) {}
bool WindowShouldClose(void) {
    return true;
}
void CloseWindow(void) {}
void BeginDrawing(void) {}
void EndDrawing(void) {}
void ClearBackground(Color) {}
void DrawText(const char*, int, int, int, Color) {}
int MeasureText(const char*, int) {
    return 0;
}
void DrawRectangle(int, int, int, int, Color) {}
void DrawTexture(Texture2D, int, int, Color) {}
Image LoadImage(const char*) {
    return Image{nullptr, 0, 0, 0, 0};
}
Texture2D LoadTextureFromImage(Image) {
    return Texture2D{0, 0, 0, 0, 0};
}
void UnloadImage(Image) {}
void UnloadTexture(Texture2D) {}
double GetTime(void) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_time).count();
}
int GetRenderWidth(void) {
    return 0;
}
int GetRenderHeight(void) {
    return 0;
}
int GetKeyPressed(void) {
    return 0;
}
}
