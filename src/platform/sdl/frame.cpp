// The frame of the SDL2 adapter: drawing calls are recorded and carried out in EndDrawing, which
// then paces the frames and polls the input. A frame that clears the window and repeats the
// frame on show call for call is not drawn again (the player reading costs ~nothing).
#include <cmath>

#include "sdl_internal.hpp"

namespace sdl_adapter {

// Anchor and frame count are reset together, because each due time is the anchor plus the count
// times the period.
void start_pacing() {
    state.pacing.anchor = Clock::now();
    state.pacing.frames = 0;
}

void wait_for_next_frame() {
    Pacing& pacing = state.pacing;
    if (pacing.fps <= 0) {
        return;
    }
    const Seconds period(1.0 / pacing.fps);
    ++pacing.frames;
    // Counting from the anchor rather than from the last wake-up keeps small errors from adding
    // up: at 60 fps the third frame is due 50 ms after the anchor, however late the second one
    // woke.
    const Clock::time_point due = pacing.anchor + std::chrono::duration_cast<Clock::duration>(
                                                      period * static_cast<double>(pacing.frames));
    const Clock::time_point now = Clock::now();
    if (now > due + std::chrono::duration_cast<Clock::duration>(period)) {
        start_pacing();  // more than a frame behind: do not rush to catch up
        return;
    }
    if (now < due) {
        // SDL_Delay takes whole milliseconds, so 16.7 ms left becomes a 16 ms sleep, and less than
        // 1 ms left is not slept at all.
        const double ms = std::floor(Seconds(due - now).count() * 1000.0);
        if (ms >= 1.0) {
            SDL_Delay(static_cast<Uint32>(ms));
        }
    }
}

// Red goes in the top byte and alpha in the lowest, so {255, 128, 0, 255} becomes 0xFF8000FF;
// unpack() relies on the same order.
std::uint32_t pack(Color color) {
    return std::uint32_t{color.r} << 24 | std::uint32_t{color.g} << 16 |
           std::uint32_t{color.b} << 8 | std::uint32_t{color.a};
}

void record(const DrawCommand& command) {
    state.commands.push_back(command);
}

namespace {

Color unpack(std::uint32_t rgba) {
    return Color{static_cast<unsigned char>(rgba >> 24), static_cast<unsigned char>(rgba >> 16),
                 static_cast<unsigned char>(rgba >> 8), static_cast<unsigned char>(rgba)};
}

// SDL keeps both modulations on the texture, so they are set before each copy; otherwise the tint
// of an earlier draw would carry over.
void draw_tinted(SDL_Texture* texture, const SDL_Rect& where, Color tint) {
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopy(state.renderer.get(), texture, nullptr, &where);
}

void fill(const DrawCommand& command) {
    SDL_Renderer* renderer = state.renderer.get();
    const Color color = unpack(command.rgba);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    if (command.kind == DrawCommand::Kind::clear) {
        SDL_RenderClear(renderer);
        return;
    }
    const SDL_Rect rect{command.x, command.y, command.width, command.height};
    SDL_RenderFillRect(renderer, &rect);
}

void carry_out(const DrawCommand& command) {
    const SDL_Rect where{command.x, command.y, command.width, command.height};
    switch (command.kind) {
        case DrawCommand::Kind::clear:
        case DrawCommand::Kind::rectangle:
            fill(command);
            break;
        case DrawCommand::Kind::text:
            draw_tinted(command.text, where, unpack(command.rgba));
            break;
        case DrawCommand::Kind::texture:
            // An id that yields no texture draws nothing, and the rest of the frame goes on.
            if (SDL_Texture* texture = texture_by_id(command.texture_id); texture != nullptr) {
                draw_tinted(texture, where, unpack(command.rgba));
            }
            break;
    }
}

// Only a frame that starts by clearing depends on nothing but its own calls.
bool frame_already_shown() {
    // The emptiness test must come before front(), which needs at least one command.
    return !state.must_redraw && !state.commands.empty() &&
           state.commands.front().kind == DrawCommand::Kind::clear && state.commands == state.shown;
}

void draw_frame() {
    for (const DrawCommand& command : state.commands) {
        carry_out(command);
    }
    SDL_RenderPresent(state.renderer.get());
    // The list just drawn becomes the one to compare with; the older list lands in state.commands,
    // where EndDrawing clears it.
    state.shown.swap(state.commands);
    state.must_redraw = false;
}

}  // namespace

}  // namespace sdl_adapter

using namespace sdl_adapter;

extern "C" {

// Zero or less turns pacing off. The restart matters when the rate changes: 600 frames counted at
// 60 fps would, at 30 fps, put the next one about 20 s after the old anchor instead of 10 s.
void SetTargetFPS(int fps) {
    state.pacing.fps = fps > 0 ? fps : 0;
    start_pacing();
}

void BeginDrawing(void) {}

void EndDrawing(void) {
    if (!window_open()) {
        return;
    }
    if (!frame_already_shown()) {
        draw_frame();
    }
    // Needed on both paths: a skipped frame leaves its own calls here, a drawn one the previous
    // frame's.
    state.commands.clear();
    ++state.frame;
    forget_unused_texts();
    wait_for_next_frame();
    // Polling comes after draw_frame() has reset must_redraw, so a window event read here still
    // forces the next frame to be drawn.
    poll_input();
}

void ClearBackground(Color color) {
    if (!window_open()) {
        return;
    }
    DrawCommand clear;
    clear.kind = DrawCommand::Kind::clear;
    clear.rgba = pack(color);
    record(clear);
}

void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    if (!window_open() || width <= 0 || height <= 0) {
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::rectangle;
    command.x = posX;
    command.y = posY;
    command.width = width;
    command.height = height;
    command.rgba = pack(color);
    record(command);
}

}  // extern "C"
