// A test double of the graphics API: it records every draw call with its
// arguments and serves a scripted key queue, clock and close request, so the
// console, frame loop and splash can be checked exactly without a window.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace fake {

enum class Call { begin, end, clear, text, rectangle, texture };

struct DrawCall {
    Call kind;
    std::string text;  // text calls
    int x = 0;
    int y = 0;
    int size = 0;          // font size, or rectangle width
    int height = 0;        // rectangle height
    Color color{};         // colour or tint
    unsigned texture = 0;  // texture calls
};

// Forgets every call and script; the clock starts at 0 and each EndDrawing
// advances it by 1/60 s; the render size is 800 x 450.
void reset();

const std::vector<DrawCall>& calls();
std::vector<DrawCall> calls_of(Call kind);
// The text calls made during the last frame (between the last BeginDrawing
// and its EndDrawing).
std::vector<DrawCall> last_frame_texts();

// Keys waiting before the first frame are `batches[0]`; every EndDrawing
// polls the next batch in, emptying the queue first.
void script_keys(std::vector<std::vector<int>> batches);

// WindowShouldClose reports true once this many frames have ended.
void request_close_after_frames(int frames);

void set_time(double seconds);
void set_render_size(int width, int height);

// Image paths for which LoadImage fails (with a warning line).
void set_missing_images(std::vector<std::string> paths);

int frames_ended();
int close_queries();
int key_queries();
const std::vector<std::string>& loaded_images();
const std::vector<unsigned>& unloaded_textures();

}  // namespace fake
