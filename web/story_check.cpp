// The page's checker and map of a story of the player's own: greenhold-check's
// plain check and its map, compiled from the checker's own units, on the
// story the author module holds (author_module.hpp). The findings are the
// very lines greenhold-check prints: for six tables, as `greenhold-check
// --tables .` names their files in their folder; for a source, as
// `greenhold-check --tables NAME.story` names its lines.
//
// The calls (answers in the result buffer of story_source.cpp):
//   greenhold_stage_table(index, size)  a buffer of `size` bytes for table
//                               `index` (load order) of six tables opened as
//                               files; they take the place of any source
//   greenhold_check_story()     the plain check; answers the number of errors
//                               and {findings: [{severity: "error"|"warning"|
//                               "note", text}], summary, errors, warnings}
//   greenhold_map_story()       {made: false} when the tables make no game,
//                               else {made: true, rooms: [{name, place, first,
//                               goal, entered}], exits: [{from: [room] or []
//                               (from any room), to, words, conditions,
//                               place}], dot}, every text escaped as the
//                               DOT's; a place is "rooms.txt:3", or the
//                               source's line for a source
//   greenhold_story_table_count()  the number of tables of a story
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "author_module.hpp"
#include "json_text.hpp"
#include "model/loaded_tables.hpp"
#include "report/map.hpp"
#include "report/plain_check.hpp"

namespace {

using json_text::add_bool;
using json_text::add_string;

constexpr std::array<const char*, 3> kSeverities{"note", "warning", "error"};

// The folder greenhold-check is told of: the source itself, or the folder
// of the six files, run from within it.
std::string checked_folder(const TableFiles& story) {
    return story.source_path.empty() ? "." : story.source_path;
}

std::unique_ptr<LoadedTables> load_story() {
    const TableFiles& story = author_module().story;
    return load_tables(story.texts(), checked_folder(story));
}

std::string check_json(const Findings& findings, const TableFiles& story,
                       const std::string& folder) {
    std::string json = "{\"findings\":[";
    bool first = true;
    for (const Finding& finding : findings.all()) {
        json += first ? "{\"severity\":" : ",{\"severity\":";
        first = false;
        add_string(json, kSeverities[static_cast<std::size_t>(finding.severity)]);
        json += ",\"text\":";
        add_string(json, located_finding(finding, story, folder));
        json += '}';
    }
    json += "],\"summary\":";
    add_string(json, findings_summary(findings));
    json += ",\"errors\":" + std::to_string(findings.count(Severity::error)) +
            ",\"warnings\":" + std::to_string(findings.count(Severity::warning)) + "}";
    return json;
}

void add_escaped(std::string& json, std::string_view text) {
    add_string(json, escaped(text));
}

// Where a room or a rule is written: at the source's line, for a source.
void add_place(std::string& json, std::size_t table, int line) {
    const std::string source_line = author_module().story.source_of(table, line);
    add_string(json, source_line.empty()
                         ? std::string(table_file_name(table)) + ":" + std::to_string(line)
                         : escaped(source_line));
}

void add_rooms(std::string& json, const StoryMap& map) {
    json += "\"rooms\":[";
    for (std::size_t i = 0; i < map.rooms.size(); ++i) {
        const MapRoom& room = map.rooms[i];
        json += i == 0 ? "{\"name\":" : ",{\"name\":";
        add_escaped(json, room.name);
        json += ",\"place\":";
        add_place(json, kRooms, room.line);
        json += ",\"first\":";
        add_bool(json, room.first);
        json += ",\"goal\":";
        add_bool(json, room.goal);
        json += ",\"entered\":";
        add_bool(json, room.entered);
        json += '}';
    }
    json += ']';
}

void add_exits(std::string& json, const StoryMap& map) {
    json += "\"exits\":[";
    for (std::size_t i = 0; i < map.exits.size(); ++i) {
        const MapExit& exit = map.exits[i];
        json += i == 0 ? "{\"from\":[" : ",{\"from\":[";
        for (std::size_t f = 0; f < exit.from.size(); ++f) {
            json += f == 0 ? "" : ",";
            add_escaped(json, exit.from[f]);
        }
        json += "],\"to\":";
        add_escaped(json, exit.to);
        json += ",\"words\":";
        add_escaped(json, exit.words);
        json += ",\"conditions\":";
        add_escaped(json, exit.conditions);
        json += ",\"place\":";
        add_place(json, kActions, exit.line);
        json += '}';
    }
    json += ']';
}

std::string map_json(const StoryMap& map) {
    std::string json = "{\"made\":true,";
    add_rooms(json, map);
    json += ',';
    add_exits(json, map);
    json += ",\"dot\":";
    add_string(json, map_dot(map));
    return json + '}';
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE std::size_t greenhold_story_table_count() {
    return kTableKinds.size();
}

EMSCRIPTEN_KEEPALIVE char* greenhold_stage_table(std::size_t index, std::size_t size) {
    TableFiles& story = author_module().story;
    if (index >= story.contents.size()) {
        return nullptr;
    }
    story.source_path.clear();
    story.source_lines = {};
    story.contents[index].assign(size, '\0');
    return story.contents[index].data();
}

EMSCRIPTEN_KEEPALIVE int greenhold_check_story() {
    AuthorModule& kept = author_module();
    std::unique_ptr<LoadedTables> loaded = load_story();
    const Findings& findings = lint_plain_check(*loaded);
    kept.result = check_json(findings, kept.story, loaded->folder);
    return static_cast<int>(findings.count(Severity::error));
}

EMSCRIPTEN_KEEPALIVE void greenhold_map_story() {
    const std::unique_ptr<LoadedTables> loaded = load_story();
    author_module().result =
        loaded->game == nullptr ? std::string("{\"made\":false}") : map_json(story_map(*loaded));
}

}  // extern "C"
