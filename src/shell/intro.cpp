// The loading frame and the splash sequence. The sequence reads no key and
// never asks whether the window should close: it always plays to its end.
#include "intro.hpp"

#include <array>
#include <cstring>
#include <string>
#include <system_error>

// The folder the images' "img/..." paths start from. Empty, as in the
// development and PREFIX builds: the working directory. A packaged build fixes
// it; a relative folder is taken from the running program's own folder.
#ifndef GREENHOLD_DATA_DIR
#define GREENHOLD_DATA_DIR ""
#endif

namespace {

constexpr const char* kLoadingText = "Loading...";
constexpr int kLoadingFontSize = 36;
constexpr double kImageSeconds = 3.0;
constexpr std::array<const char*, 3> kImagePaths{
    "img/made_by_oxa.png",
    "img/made_w_raylib.png",
    "img/title.png",
};

// The running program's folder; empty when the system does not tell.
std::filesystem::path running_program_folder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// Where this build reads `image` from.
std::string image_file(const char* image) {
    const std::filesystem::path data_dir = GREENHOLD_DATA_DIR;
    const bool from_program = !data_dir.empty() && data_dir.is_relative();
    const std::filesystem::path program_folder =
        from_program ? running_program_folder() : std::filesystem::path();
    return splash_image_file(data_dir, program_folder, image).string();
}

void draw_splash_frame(Texture2D texture, float elapsed) {
    BeginDrawing();
    DrawTexture(texture, 0, 0, WHITE);
    DrawRectangle(0, 0, 800, 450, Color{0, 0, 0, intro_overlay_alpha(elapsed)});
    EndDrawing();
}

void play_image(Intro& intro, Texture2D texture) {
    intro.end_time = GetTime() + kImageSeconds;
    for (;;) {
        const auto now = static_cast<float>(GetTime());
        if (!(intro.end_time > static_cast<double>(now))) {
            return;
        }
        const auto elapsed = static_cast<float>(kImageSeconds - (intro.end_time - now));
        draw_splash_frame(texture, elapsed);
    }
}

}  // namespace

bool skip_intro_requested(const char* value) {
    return value != nullptr && std::strcmp(value, "1") == 0;
}

std::filesystem::path splash_image_file(const std::filesystem::path& data_dir,
                                        const std::filesystem::path& program_folder,
                                        const char* image) {
    if (data_dir.empty()) {
        return image;
    }
    return (program_folder / data_dir / image).lexically_normal();
}

void display_loading() {
    const int width = GetRenderWidth();
    const int height = GetRenderHeight();
    const int text_width = MeasureText(kLoadingText, kLoadingFontSize);
    BeginDrawing();
    DrawText(kLoadingText, width - text_width, height - kLoadingFontSize, kLoadingFontSize,
             RAYWHITE);
    EndDrawing();
}

std::unique_ptr<Intro> load_intro() {
    auto intro = std::make_unique<Intro>();
    for (const char* path : kImagePaths) {
        Image image = LoadImage(image_file(path).c_str());
        intro->textures.push_back(LoadTextureFromImage(image));
        UnloadImage(image);
    }
    intro->end_time = 0.0;
    return intro;
}

void intro_display(Intro& intro) {
    for (const Texture2D& texture : intro.textures) {
        play_image(intro, texture);
    }
}

unsigned char intro_overlay_alpha(float elapsed) {
    float alpha = 0.0f;
    if (0.5f > elapsed) {
        alpha = static_cast<float>(((0.5 - elapsed) / 0.5) * 255.0);
    } else if (elapsed > 2.5f) {
        alpha = static_cast<float>(((elapsed - 2.5) / 0.5) * 255.0);
    }
    // The formula keeps alpha within 0-255 for every elapsed time a frame can
    // see; the clamp only guards the conversion.
    if (alpha < 0.0f) {
        alpha = 0.0f;
    } else if (alpha > 255.0f) {
        alpha = 255.0f;
    }
    return static_cast<unsigned char>(static_cast<int>(alpha));
}

void free_intro(std::unique_ptr<Intro> intro) {
    for (const Texture2D& texture : intro->textures) {
        UnloadTexture(texture);
    }
    intro.reset();
}
