// The recording, scripted implementation of the graphics API used by tests.
#include "fake_platform.hpp"

#include <algorithm>
#include <cstdio>
#include <deque>

namespace {

// Replaces the graphics API with one shared record that a test scripts and then reads back.
// Drawing calls append to a single list in call order, image and texture calls log paths and ids,
// and queries answer from stored values. A frame passes in EndDrawing, which counts it, moves the
// clock and swaps in the next batch of keys. The record outlives a test, so reset comes before any
// scripting.
constexpr double kFrameSeconds = 1.0 / 60.0;  // the clock's step at each EndDrawing

struct State {
    std::vector<fake::DrawCall> calls;
    std::vector<std::vector<int>> batches;
    std::size_t next_batch = 0;
    std::deque<int> queue;
    // Negative means that no close was requested; 0 would close before the first frame.
    int close_after = -1;
    double time = 0.0;
    int width = 800;
    int height = 450;
    int frames = 0;
    int close_queries = 0;
    int key_queries = 0;
    // Ids start at 1 because LoadTextureFromImage returns id 0 for a failed image.
    unsigned next_texture = 1;
    std::vector<std::string> missing;
    std::vector<std::string> loaded;
    std::vector<unsigned> unloaded;
    bool window_open = false;
};

State& state() {
    static State s;
    return s;
}

// Keys left unread are dropped here, and after the last batch the queue stays empty. With batches
// {{65}, {}, {66}}, 65 waits at once, nothing after the first EndDrawing, and 66 after the second.
void poll_next_batch() {
    State& s = state();
    s.queue.clear();
    if (s.next_batch < s.batches.size()) {
        s.queue.assign(s.batches[s.next_batch].begin(), s.batches[s.next_batch].end());
        ++s.next_batch;
    }
}

}  // namespace

namespace fake {

void reset() {
    state() = State{};
}

const std::vector<DrawCall>& calls() {
    return state().calls;
}

std::vector<DrawCall> calls_of(Call kind) {
    std::vector<DrawCall> found;
    for (const DrawCall& call : state().calls) {
        if (call.kind == kind) {
            found.push_back(call);
        }
    }
    return found;
}

std::vector<DrawCall> last_frame_texts() {
    const auto& all = state().calls;
    // Searching backwards finds the latest begin, and base() then points just past it. With no
    // begin recorded, base() is the start of the list, so every text call is returned.
    auto begin = std::find_if(all.rbegin(), all.rend(),
                              [](const DrawCall& c) { return c.kind == Call::begin; });
    std::vector<DrawCall> texts;
    for (auto it = begin.base(); it != all.end(); ++it) {
        if (it->kind == Call::text) {
            texts.push_back(*it);
        }
    }
    return texts;
}

void script_keys(std::vector<std::vector<int>> batches) {
    state().batches = std::move(batches);
    state().next_batch = 0;
    // The first batch must be queued here, since otherwise keys would arrive only after one
    // EndDrawing.
    poll_next_batch();
}

void request_close_after_frames(int frames) {
    state().close_after = frames;
}
void set_time(double seconds) {
    state().time = seconds;
}
void set_render_size(int width, int height) {
    state().width = width;
    state().height = height;
}
void set_missing_images(std::vector<std::string> paths) {
    state().missing = std::move(paths);
}
int frames_ended() {
    return state().frames;
}
int close_queries() {
    return state().close_queries;
}
int key_queries() {
    return state().key_queries;
}
const std::vector<std::string>& loaded_images() {
    return state().loaded;
}
const std::vector<unsigned>& unloaded_textures() {
    return state().unloaded;
}

}  // namespace fake

extern "C" {

void InitWindow(int, int, const char*) {
    state().window_open = true;
}
bool IsWindowReady(void) {
    return state().window_open;
}
void SetTargetFPS(int) {}

bool WindowShouldClose(void) {
    State& s = state();
    ++s.close_queries;
    return s.close_after >= 0 && s.frames >= s.close_after;
}

void CloseWindow(void) {
    state().window_open = false;
}

void BeginDrawing(void) {
    state().calls.push_back({fake::Call::begin, {}});
}

void EndDrawing(void) {
    State& s = state();
    s.calls.push_back({fake::Call::end, {}});
    ++s.frames;
    s.time += kFrameSeconds;
    poll_next_batch();
}

void ClearBackground(Color color) {
    fake::DrawCall call{fake::Call::clear, {}};
    call.color = color;
    state().calls.push_back(call);
}

void DrawText(const char* text, int x, int y, int size, Color color) {
    fake::DrawCall call{fake::Call::text, text};
    call.x = x;
    call.y = y;
    call.size = size;
    call.color = color;
    state().calls.push_back(call);
}

int MeasureText(const char* text, int size) {
    // The width counts bytes and multiplies before halving: "HELLO" at size 20 gives 5 * 20 / 2 =
    // 50.
    return static_cast<int>(std::string(text).size()) * size / 2;
}

void DrawRectangle(int x, int y, int width, int height, Color color) {
    fake::DrawCall call{fake::Call::rectangle, {}};
    call.x = x;
    call.y = y;
    call.size = width;
    call.height = height;
    call.color = color;
    state().calls.push_back(call);
}

void DrawTexture(Texture2D texture, int x, int y, Color tint) {
    fake::DrawCall call{fake::Call::texture, {}};
    call.x = x;
    call.y = y;
    call.color = tint;
    call.texture = texture.id;
    state().calls.push_back(call);
}

Image LoadImage(const char* path) {
    State& s = state();
    // The path is logged before the check for missing images, so failed loads are listed too.
    s.loaded.emplace_back(path);
    if (std::find(s.missing.begin(), s.missing.end(), path) != s.missing.end()) {
        std::printf("WARNING: IMAGE: Failed to load %s\n", path);
        return Image{nullptr, 0, 0, 0, 0};
    }
    // The address serves as a non-null mark, as LoadTextureFromImage takes null data for a failed
    // load.
    return Image{&s, 800, 450, 1, 7};
}

Texture2D LoadTextureFromImage(Image image) {
    if (image.data == nullptr) {
        return Texture2D{0, 0, 0, 0, 0};
    }
    return Texture2D{state().next_texture++, image.width, image.height, 1, image.format};
}

// There is nothing to free: the image's data points at the static state.
void UnloadImage(Image) {}
void UnloadTexture(Texture2D texture) {
    state().unloaded.push_back(texture.id);
}
double GetTime(void) {
    return state().time;
}
int GetRenderWidth(void) {
    return state().width;
}
int GetRenderHeight(void) {
    return state().height;
}

int GetKeyPressed(void) {
    State& s = state();
    // Queries that find the queue empty are counted as well.
    ++s.key_queries;
    if (s.queue.empty()) {
        return 0;
    }
    const int key = s.queue.front();
    s.queue.pop_front();
    return key;
}
}
