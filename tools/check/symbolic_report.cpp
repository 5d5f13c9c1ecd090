// Printing the symbolic search's results.
#include "symbolic_report.hpp"

#include <fstream>

#include "dead_states.hpp"
#include "symbolic_search.hpp"
#include "table_language.hpp"

bool write_dead_states(LoadedTables& loaded, const Options& options, std::int32_t goal_room,
                       std::ostream& out, std::ostream& errors) {
    // Builds a game of its own from the table texts, which then serves the search, the file's text
    // and the goal room's name in the summary.
    const std::unique_ptr<Game> game = quiet_game(table_texts(loaded));
    const DeadStates dead = find_dead_states(*game, goal_room, options.memory);
    // Tested before the file is opened, since opening truncates it: a search without an exact
    // answer leaves an earlier file as it was.
    if (!dead.unavailable.empty()) {
        errors << "greenhold-check: the dead states are not written: " << dead.unavailable << "\n";
        return false;
    }
    // The option must be set by the time this runs; it is dereferenced without a test.
    const std::string& path = *options.dead_states;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << dead_states_text(*game, dead);
    // Closing flushes what is still buffered, so the one test below catches a failed open, write
    // or flush alike.
    file.close();
    if (!file) {
        errors << "greenhold-check: cannot write the dead states to " << path << "\n";
        return false;
    }
    out << "dead-states: " << with_commas(dead.states.size()) << " of the "
        << count_text(dead.reachable) << " reachable states cannot reach "
        << game->rooms->entries[static_cast<std::size_t>(goal_room)].name << "; written to " << path
        << "\n";
    for (const std::int32_t rule : dead.entering_rules) {
        out << "dead-states: entered by " << loaded.path(kActions) << ":"
            << loaded.record_line(kActions, rule) << " (" << rule_words_text(loaded, rule) << ")\n";
    }
    return true;
}
