// The story's map: its rooms and the rules that lead between them, with the
// conditions under which each does, as a Graphviz graph, and as SVG drawn by
// Graphviz's dot when it is installed.
#pragma once

#include <optional>
#include <string>

#include "model/loaded_tables.hpp"

// The map in the DOT language: a node per room (the first bold, the goal
// doubled, a room no rule enters dashed), an edge per rule that moves the
// player, labelled with the rule's words and its conditions beyond IN, and a
// node "any room" for rules that move the player from wherever they are.
std::string map_dot(const LoadedTables& loaded);

// The DOT text drawn as SVG by running `dot -Tsvg` (found on PATH, started
// with its arguments as a list, no shell). Nothing, with the reason in
// `error`, when dot is missing or fails.
std::optional<std::string> dot_to_svg(const std::string& dot, std::string& error);
