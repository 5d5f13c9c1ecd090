// Turns what the engine reported while creating the game into errors at the
// table line it was reading, each with what the fault means in play.
#include <array>
#include <string_view>

#include "lint.hpp"
#include "table_language.hpp"

namespace {

constexpr std::array<std::string_view, 6> kProgressLines{
    "loaded words", "loaded flags",    "loaded actions",
    "loaded rooms", "loaded room ins", "loaded items",
};

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool is_progress(const EngineReport& report) {
    for (std::string_view progress : kProgressLines) {
        if (report.line == 0 && report.text == progress) {
            return true;
        }
    }
    return false;
}

// What a lookup or parse failure means for the record being loaded.
std::string consequence(const EngineReport& report) {
    const std::string_view text = report.text;
    const bool description = report.table == kRoomIns;
    if (starts_with(text, "Can't find ")) {
        return "the rule word is no synonym of any word, so the rule never matches";
    }
    if (starts_with(text, "Couldn't find room ")) {
        return description ? "the description belongs to no room and is never shown"
                           : "the item starts nowhere";
    }
    if (starts_with(text, "Invalid predicate ")) {
        return description ? "the description is never shown" : "the rule never applies";
    }
    if (starts_with(text, "Unknown effect ")) {
        return "the effect does nothing";
    }
    return "";
}

// Loader refusals and number problems come already prefixed with their place.
std::string without_place(const EngineReport& report) {
    const std::string place =
        std::string(table_file_name(report.table)) + ':' + std::to_string(report.line) + ": ";
    const std::string_view text = report.text;
    return starts_with(text, place) ? std::string(text.substr(place.size())) : report.text;
}

void add_loading_report(const EngineReport& report, Findings& findings) {
    const std::string message = without_place(report);
    const std::string meaning = message == report.text ? consequence(report) : "";
    findings.error(report.table, report.line, meaning.empty() ? message : message + "; " + meaning);
}

// Reports made after loading: the empty room table, or entering the first
// room when none of its descriptions holds.
void add_start_report(const LoadedTables& loaded, const EngineReport& report, Findings& findings) {
    const std::string_view text = report.text;
    if (text == "Couldn't find a valid room_in" && loaded.game != nullptr) {
        const Room& first = loaded.game->rooms->entries[0];
        if (!room_has_description(*loaded.game, first)) {
            return;  // lint_usage reports a room without any description
        }
        findings.warning(kRooms, loaded.record_line(kRooms, 0),
                         "no description of the first room " + first.name +
                             " holds at the start (Couldn't find a valid room_in); the game "
                             "opens with the first line of room_ins.txt");
        return;
    }
    if (starts_with(text, "rooms.txt: ")) {
        findings.error(kRooms, 0, std::string(text.substr(11)));
        return;
    }
    findings.error(kTableCount, 0, report.text);
}

}  // namespace

void lint_load_reports(const LoadedTables& loaded, Findings& findings) {
    for (const EngineReport& report : loaded.reports) {
        if (is_progress(report)) {
            continue;
        }
        if (report.line > 0 && report.table < kTableCount) {
            add_loading_report(report, findings);
        } else {
            add_start_report(loaded, report, findings);
        }
    }
}
