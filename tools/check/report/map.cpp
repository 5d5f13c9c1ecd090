// Drawing the map: the rooms and the rules that lead between them.
#include "report/map.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "language.hpp"
#include "model/table_text.hpp"

extern char** environ;

namespace {

// A DOT string: each line of the text escaped for a terminal, quoted, and
// the lines joined with DOT's own line break.
std::string dot_string(std::string_view text) {
    std::string out = "\"";
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        for (const char c : escaped(text.substr(start, end - start))) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        if (end == text.size()) {
            return out + "\"";
        }
        out += "\\n";
        start = end + 1;
    }
}

// The room a rule leaves the player in: its last GOTO, if any.
const Effect* last_goto(const Action& action) {
    const Effect* found = nullptr;
    for (const Effect& effect : action.effects) {
        if (effect_writes(effect.type).has(StatePart::room) && !effect.argument.empty()) {
            found = &effect;
        }
    }
    return found;
}

struct Edge {
    std::vector<std::string> from;  // empty: from any room
    std::string to;
    std::string label;
    std::string place;  // actions.txt:12
};

Edge edge_of(const LoadedTables& loaded, std::int32_t rule, const Effect& target) {
    const Action& action = loaded.game->actions->entries[static_cast<std::size_t>(rule)];
    Edge edge{{},
              target.argument,
              rule_words_text(loaded, rule),
              std::string(table_file_name(kActions)) + ":" +
                  std::to_string(loaded.record_line(kActions, rule))};
    std::string conditions;
    for (const Predicate& p : action.predicates) {
        if (p.type == PREDICATE_IN) {
            edge.from.push_back(p.argument);
        } else if (p.type != PREDICATE_ANY) {
            conditions += (conditions.empty() ? "" : " & ") + predicate_text(p);
        }
    }
    if (!conditions.empty()) {
        edge.label += "\nif " + conditions;
    }
    return edge;
}

std::set<std::string> entered_rooms(const std::vector<Edge>& edges) {
    std::set<std::string> entered;
    for (const Edge& edge : edges) {
        entered.insert(edge.to);
    }
    return entered;
}

void write_rooms(const LoadedTables& loaded, const std::set<std::string>& entered,
                 std::string& dot) {
    const RoomTable& rooms = *loaded.game->rooms;
    for (std::int32_t i = 0; i < rooms.count; ++i) {
        const std::string& name = rooms.entries[static_cast<std::size_t>(i)].name;
        std::string style = i == 0 ? "bold" : entered.count(name) == 0 ? "dashed" : "solid";
        dot += "  " + dot_string(name) + " [style=" + style;
        if (i == rooms.count - 1) {
            dot += ", peripheries=2";
        }
        dot += ", tooltip=" +
               dot_string(std::string(table_file_name(kRooms)) + ":" +
                          std::to_string(loaded.record_line(kRooms, i))) +
               "];\n";
    }
}

void write_edge(const Edge& edge, std::string& dot) {
    const std::vector<std::string> from =
        edge.from.empty() ? std::vector<std::string>{"any room"} : edge.from;
    for (const std::string& room : from) {
        dot += "  " + (edge.from.empty() ? std::string("any_room") : dot_string(room)) + " -> " +
               dot_string(edge.to) + " [label=" + dot_string(edge.label) +
               ", tooltip=" + dot_string(edge.place) + "];\n";
    }
}

// Reads all of a descriptor into `out`; false on a read error.
bool read_all(int descriptor, std::string& out) {
    char buffer[1 << 14];
    for (;;) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        if (got < 0 && errno != EINTR) {
            return false;
        }
        if (got > 0) {
            out.append(buffer, static_cast<std::size_t>(got));
        }
    }
}

// A temporary file holding `text`, rewound, for a child's standard input.
FILE* input_file(const std::string& text) {
    FILE* file = std::tmpfile();
    if (file != nullptr && (std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
                            std::fflush(file) != 0 || std::fseek(file, 0, SEEK_SET) != 0)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

}  // namespace

std::string map_dot(const LoadedTables& loaded) {
    const ActionTable& actions = *loaded.game->actions;
    std::vector<Edge> edges;
    for (std::int32_t r = 0; r < actions.count; ++r) {
        if (const Effect* target = last_goto(actions.entries[static_cast<std::size_t>(r)])) {
            Edge edge = edge_of(loaded, r, *target);
            // A rule that needs two rooms at once never moves anyone.
            const bool one_room =
                std::all_of(edge.from.begin(), edge.from.end(),
                            [&](const std::string& room) { return room == edge.from.front(); });
            if (one_room) {
                edge.from.resize(std::min<std::size_t>(edge.from.size(), 1));
                edges.push_back(std::move(edge));
            }
        }
    }
    std::string dot =
        "digraph story {\n  node [shape=box, fontname=\"sans-serif\"];\n"
        "  edge [fontname=\"sans-serif\", fontsize=10];\n";
    write_rooms(loaded, entered_rooms(edges), dot);
    for (const Edge& edge : edges) {
        if (edge.from.empty()) {
            dot += "  any_room [label=\"any room\", shape=ellipse, style=dotted];\n";
            break;
        }
    }
    for (const Edge& edge : edges) {
        write_edge(edge, dot);
    }
    return dot + "}\n";
}

std::optional<std::string> dot_to_svg(const std::string& dot, std::string& error) {
    FILE* input = input_file(dot);
    int output[2];
    if (input == nullptr || pipe2(output, O_CLOEXEC) != 0) {
        error = std::string("cannot pass the map to dot: ") + std::strerror(errno);
        if (input != nullptr) {
            std::fclose(input);
        }
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(input), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    char program[] = "dot";
    char format[] = "-Tsvg";
    char* arguments[] = {program, format, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::fclose(input);
    if (spawned != 0) {
        close(output[0]);
        error = spawned == ENOENT ? std::string(
                                        "Graphviz's dot is not installed (Debian's "
                                        "package graphviz); --map dot writes the graph")
                                  : std::string("cannot run dot: ") + std::strerror(spawned);
        return std::nullopt;
    }
    std::string svg;
    const bool read_ok = read_all(output[0], svg);
    close(output[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!read_ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "dot failed to draw the map";
        return std::nullopt;
    }
    return svg;
}
