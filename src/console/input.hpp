// The command line: the typed characters behind the prompt, the keys that
// edit and submit them, and its drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "greenhold.hpp"
#include "platform/platform.hpp"

struct Game;
struct Log;

constexpr auto kInputCapacity = static_cast<std::int32_t>(kCommandCapacity);
constexpr char kPromptMark = '>';

struct Input {
    // Position 0 holds the prompt mark, 1..length the typed characters, then
    // a NUL.
    std::array<char, kInputCapacity + 2> text{};
    std::int32_t length = 0;
    Vector2 position{0.0f, 0.0f};
    Log* log = nullptr;    // receives the echo; not owned
    Game* game = nullptr;  // receives each submitted command; not owned
};

std::unique_ptr<Input> create_input(Vector2 position);
void free_input(std::unique_ptr<Input> input);

// Handles every key press queued since the last frame, oldest first.
void handle_pressed_keys(Input& input);
void handleKeyPress(Input& input, int key);

void push_character(Input& input, char character);
void pop_character(Input& input);
void clear_input_buffer(Input& input);
void push_command_to_log(Input& input);

// The typed text, without the prompt mark.
const char* typed_text(const Input& input);

void draw_prompt(const Input& input);
void draw_text(const Input& input);
