// Key handling and drawing of the command line. Enter echoes the line into
// the log, hands the typed text to the game and empties the line.
#include "input.hpp"

#include "greenhold.hpp"
#include "log.hpp"

namespace {

// Edits and submits one line of text kept in a single buffer, where the prompt mark comes first
// and a NUL closes the typed part. The echo prints the buffer from the mark on, while the game
// gets it from the character after. Each edit keeps length and the NUL in step.
constexpr int kPromptWidth = 20;

void submit(Input& input) {
    push_command_to_log(input);
    // The game reads the typed text straight from the line's buffer, so the line is emptied only
    // after the command has been handled.
    game_handle_command(*input.game, typed_text(input));
    clear_input_buffer(input);
}

}  // namespace

std::unique_ptr<Input> create_input(Vector2 position) {
    auto input = std::make_unique<Input>();
    input->position = position;
    input->text[1] = '\0';
    return input;
}

void free_input(std::unique_ptr<Input> input) {
    input.reset();
}

void handle_pressed_keys(Input& input) {
    for (int key = GetKeyPressed(); key != 0; key = GetKeyPressed()) {
        handleKeyPress(input, key);
    }
}

void handleKeyPress(Input& input, int key) {
    if (key == KEY_BACKSPACE) {
        pop_character(input);
    } else if (key == KEY_ENTER) {
        submit(input);
    } else if (key > 0 && key < 128 && is_typable(static_cast<char>(key))) {
        // The letter, digit and space keys' codes are their characters.
        push_character(input, static_cast<char>(key));
    }
}

void push_character(Input& input, char character) {
    if (input.length >= kInputCapacity) {
        return;
    }
    // The mark shifts everything by one: with length 3 the new character goes to index 4 and the
    // NUL to 5. At the last free place the NUL lands on the array's final element.
    const auto end = static_cast<std::size_t>(input.length) + 1;
    input.text[end] = character;
    input.text[end + 1] = '\0';
    ++input.length;
}

void pop_character(Input& input) {
    if (input.length <= 0) {
        return;
    }
    input.text[static_cast<std::size_t>(input.length)] = '\0';
    --input.length;
}

void clear_input_buffer(Input& input) {
    input.text[1] = '\0';
    input.length = 0;
}

void push_command_to_log(Input& input) {
    push_line_to_log(*input.log, input.text.data());
}

const char* typed_text(const Input& input) {
    return input.text.data() + 1;
}

void draw_prompt(const Input& input) {
    DrawText("> ", static_cast<int>(input.position.x), static_cast<int>(input.position.y),
             kLogFontSize, YELLOW);
}

void draw_text(const Input& input) {
    draw_prompt(input);
    DrawText(typed_text(input), static_cast<int>(input.position.x + kPromptWidth),
             static_cast<int>(input.position.y), kLogFontSize, RAYWHITE);
}
