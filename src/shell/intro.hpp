// The splash sequence before the game: the "Loading..." frame and three
// full-window images, each shown three seconds with half-second fades.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/platform.hpp"

struct Intro {
    std::vector<Texture2D> textures;  // in play order; the record owns them
    double end_time = 0.0;            // when the image now showing ends
};

// Whether the environment's SKIP_INTRO value (null when unset) skips the
// splash: only exactly "1" does.
bool skip_intro_requested(const char* value);

// Where the game reads `image` ("img/title.png"): the path itself, relative to
// the working directory, when `data_dir` is empty; else under `data_dir`, which
// when relative is taken from `program_folder` (an absolute one stands alone).
std::filesystem::path splash_image_file(const std::filesystem::path& data_dir,
                                        const std::filesystem::path& program_folder,
                                        const char* image);

void display_loading();
std::unique_ptr<Intro> load_intro();
void intro_display(Intro& intro);

// The overlay's alpha at `elapsed` seconds into an image (0-255).
unsigned char intro_overlay_alpha(float elapsed);

// Releases the textures and the record once the sequence is over.
void free_intro(std::unique_ptr<Intro> intro);
