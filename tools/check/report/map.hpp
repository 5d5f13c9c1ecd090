// The story's map: its rooms and the rules that lead between them, with the
// conditions under which each does; as data (which the page draws), as a
// Graphviz graph, and as SVG drawn by Graphviz's dot when it is installed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/loaded_tables.hpp"

struct MapRoom {
    std::string name;
    int line = 0;          // in rooms.txt
    bool first = false;    // the player starts here
    bool goal = false;     // the last room of the table
    bool entered = false;  // some rule that moves the player leads here
};

// A rule that moves the player: from the rooms its IN predicates name (at
// most one: a rule that needs two rooms at once never moves anyone) or,
// with none, from any room, to the room of its last GOTO.
struct MapExit {
    std::vector<std::string> from;  // empty: from any room
    std::string to;
    std::string words;       // the rule's words as written
    std::string conditions;  // its predicates beyond IN, joined by " & "; empty: none
    int line = 0;            // in actions.txt
};

struct StoryMap {
    std::vector<MapRoom> rooms;  // in the order of the room table
    std::vector<MapExit> exits;  // in the order of the action table
    bool any_room() const;       // whether an exit leads from any room
};

// The map of a loaded game (loaded.game must not be null).
StoryMap story_map(const LoadedTables& loaded);

// The map in the DOT language: a node per room (the first bold, the goal
// doubled, a room no rule enters dashed), an edge per rule that moves the
// player, labelled with the rule's words and its conditions beyond IN, and a
// node "any room" for rules that move the player from wherever they are.
// Every text is escaped as findings are.
std::string map_dot(const StoryMap& map);
std::string map_dot(const LoadedTables& loaded);

// The DOT text drawn as SVG by running `dot -Tsvg` (found on PATH, started
// with its arguments as a list, no shell). Nothing, with the reason in
// `error`, when dot is missing or fails.
std::optional<std::string> dot_to_svg(const std::string& dot, std::string& error);
