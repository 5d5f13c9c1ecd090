// The map's data, read off the loaded game, and its DOT text.
#include "report/map.hpp"

#include <algorithm>
#include <set>

#include "language.hpp"
#include "model/table_text.hpp"

namespace {

// A DOT string: each line of the text escaped for a terminal, quoted, and
// the lines joined with DOT's own line break.
std::string dot_string(std::string_view text) {
    std::string out = "\"";
    for (std::size_t start = 0;;) {
        // Without a further newline, find() gives npos, which min() cuts to the text's end. Empty
        // text still makes one pass and yields a pair of quotes.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        for (const char c : escaped(text.substr(start, end - start))) {
            // Backslashes that escaped() put in are doubled too, so DOT shows them as text instead
            // of reading them as its own escapes.
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        if (end == text.size()) {
            return out + "\"";
        }
        // Added after the quoting above, so this backslash stays single and DOT reads it as a line
        // break.
        out += "\\n";
        start = end + 1;
    }
}

// The room a rule leaves the player in: its last GOTO, if any.
const Effect* last_goto(const Action& action) {
    const Effect* found = nullptr;
    for (const Effect& effect : action.effects) {
        // The loop runs on after a match, so a later move replaces an earlier one. An effect that
        // writes the room but has no argument names no target and is passed over.
        if (effect_writes(effect.type).has(StatePart::room) && !effect.argument.empty()) {
            found = &effect;
        }
    }
    return found;
}

// Splits a rule's predicates in two: IN gives the rooms it leaves from, and the rest, except ANY,
// become the condition text. A rule with IN(GATE) and ENABLED(BELL_FIXED) gets GATE in `from` and
// the second predicate in `conditions`. Repeated or conflicting rooms stay in `from` for
// story_map() to sort out.
MapExit exit_of(const LoadedTables& loaded, std::int32_t rule, const Effect& target) {
    const Action& action = loaded.game->actions->entries[static_cast<std::size_t>(rule)];
    MapExit exit{
        {}, target.argument, rule_words_text(loaded, rule), {}, loaded.record_line(kActions, rule)};
    for (const Predicate& p : action.predicates) {
        if (p.type == PREDICATE_IN) {
            exit.from.push_back(p.argument);
        } else if (p.type != PREDICATE_ANY) {
            exit.conditions += (exit.conditions.empty() ? "" : " & ") + predicate_text(p);
        }
    }
    return exit;
}

std::string place(std::size_t table, int line) {
    return std::string(table_file_name(table)) + ":" + std::to_string(line);
}

void write_rooms(const StoryMap& map, std::string& dot) {
    for (const MapRoom& room : map.rooms) {
        // Being first outranks being entered, so the starting room is bold even when no rule leads
        // to it.
        const char* style = room.first ? "bold" : room.entered ? "solid" : "dashed";
        dot += "  " + dot_string(room.name) + " [style=" + style;
        if (room.goal) {
            dot += ", peripheries=2";
        }
        dot += ", tooltip=" + dot_string(place(kRooms, room.line)) + "];\n";
    }
}

void write_edges(const MapExit& exit, std::string& dot) {
    const std::string label =
        exit.conditions.empty() ? exit.words : exit.words + "\nif " + exit.conditions;
    // The placeholder only gives the loop below one pass; the edge itself then starts at the node
    // any_room, the identifier map_dot() declares.
    const std::vector<std::string> from =
        exit.from.empty() ? std::vector<std::string>{"any room"} : exit.from;
    for (const std::string& room : from) {
        dot += "  " + (exit.from.empty() ? std::string("any_room") : dot_string(room)) + " -> " +
               dot_string(exit.to) + " [label=" + dot_string(label) +
               ", tooltip=" + dot_string(place(kActions, exit.line)) + "];\n";
    }
}

}  // namespace

bool StoryMap::any_room() const {
    return std::any_of(exits.begin(), exits.end(),
                       [](const MapExit& exit) { return exit.from.empty(); });
}

StoryMap story_map(const LoadedTables& loaded) {
    StoryMap map;
    const ActionTable& actions = *loaded.game->actions;
    for (std::int32_t r = 0; r < actions.count; ++r) {
        // A rule without a target room moves nobody and makes no exit.
        if (const Effect* target = last_goto(actions.entries[static_cast<std::size_t>(r)])) {
            MapExit exit = exit_of(loaded, r, *target);
            // A rule that needs two rooms at once never moves anyone.
            const bool one_room =
                std::all_of(exit.from.begin(), exit.from.end(),
                            [&](const std::string& room) { return room == exit.from.front(); });
            if (one_room) {
                // IN(GATE) given twice shrinks to one entry and so one edge; an empty list stays
                // empty and still means any room.
                exit.from.resize(std::min<std::size_t>(exit.from.size(), 1));
                map.exits.push_back(std::move(exit));
            }
        }
    }
    // Gathered from the kept exits, so a room named only by a rule that was dropped above counts
    // as not entered.
    std::set<std::string> entered;
    for (const MapExit& exit : map.exits) {
        entered.insert(exit.to);
    }
    const RoomTable& rooms = *loaded.game->rooms;
    for (std::int32_t i = 0; i < rooms.count; ++i) {
        const std::string& name = rooms.entries[static_cast<std::size_t>(i)].name;
        // In a table with a single room, that room is both first and goal, and is drawn bold with
        // a double border.
        map.rooms.push_back({name, loaded.record_line(kRooms, i), i == 0, i == rooms.count - 1,
                             entered.count(name) > 0});
    }
    return map;
}

std::string map_dot(const StoryMap& map) {
    std::string dot =
        "digraph story {\n  node [shape=box, fontname=\"sans-serif\"];\n"
        "  edge [fontname=\"sans-serif\", fontsize=10];\n";
    write_rooms(map, dot);
    // Declared just when an exit uses it, so that other maps show no stray node.
    if (map.any_room()) {
        dot += "  any_room [label=\"any room\", shape=ellipse, style=dotted];\n";
    }
    for (const MapExit& exit : map.exits) {
        write_edges(exit, dot);
    }
    return dot + "}\n";
}

std::string map_dot(const LoadedTables& loaded) {
    return map_dot(story_map(loaded));
}
