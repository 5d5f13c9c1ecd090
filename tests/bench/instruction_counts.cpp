// Instruction counts of the engine, for valgrind's callgrind: game_create of
// the built-in story, and then one command of each kind (a rule that changes
// the state, one that describes the room, a word the story does not know).
// instruction_counts.sh runs it; built against an older engine it gives the
// figures to compare with.
#include <memory>
#include <string_view>

#include "greenhold.hpp"

namespace {

class Quiet final : public Narrator {
  public:
    void say(std::string_view) override {}
};

}  // namespace

// Kept out of line so that callgrind can count each on its own.
extern "C" __attribute__((noinline)) void measured_create(std::unique_ptr<Game>* game) {
    *game = game_create(builtin_tables(), std::make_unique<Quiet>(), nullptr);
}

extern "C" __attribute__((noinline)) void measured_command(Game* game, const char* command) {
    game_handle_command(*game, command);
}

int main() {
    std::unique_ptr<Game> game;
    measured_create(&game);
    for (const char* command : {"OPEN LOCKER", "LOOK", "XYZZY"}) {
        measured_command(game.get(), command);
    }
    free_game(std::move(game));
}
