// Checks what a player sees and types that the other checks leave alone:
// synonyms no command can reach, bytes that are not ASCII, and rooms that
// some state enters with no description that holds.
#include <string>

#include "lint/lint.hpp"
#include "typing.hpp"
#include "util.hpp"

namespace {

// The 1-based byte at which `part` starts, when it is a view into `line`.
int column_in(std::string_view line, std::string_view part) {
    if (part.data() < line.data() || part.data() > line.data() + line.size()) {
        return 0;
    }
    return static_cast<int>(part.data() - line.data()) + 1;
}

// Why no typed word is ever `synonym`; empty when one can be.
std::string untypable_because(std::string_view synonym) {
    const std::size_t space = synonym.find(' ');
    if (space != std::string_view::npos) {
        const bool at_ends = space == 0 || synonym.back() == ' ';
        return std::string("it holds a space, and a command is cut into words at spaces") +
               (at_ends ? "; without the space it would be typable" : "");
    }
    for (const char c : synonym) {
        if (c == '|') {
            return "";  // lint_lines reports a "|" in a synonym
        }
        if (!is_typable(c)) {
            const char typed = typed_character(c);
            return typed != 0 ? "the command line types '" + std::string(1, c) + "' as '" +
                                    std::string(1, typed) + "'"
                              : "no key of the command line types '" + std::string(1, c) + "'";
        }
    }
    return synonym.size() > kCommandCapacity ? "it is longer than the 80 characters of a command"
                                             : "";
}

// Cuts the synonyms of a word line as the word loader does, each a view
// into the line so that findings can give its column.
template <typename Visit>
void for_each_synonym(std::string_view line, Visit&& visit) {
    const std::size_t start = std::min(line.find_first_not_of('|'), line.size());
    const std::size_t bar = line.find('|', start);
    if (bar == std::string_view::npos) {
        return;
    }
    const std::string_view rest = line.substr(bar + 1);
    for (std::size_t at = 0; (at = rest.find_first_not_of(',', at)) != std::string_view::npos;) {
        const std::size_t stop = std::min(rest.find(',', at), rest.size());
        visit(rest.substr(at, stop - at));
        at = stop;
    }
}

void check_synonyms(const LoadedTables& loaded, Findings& findings) {
    const WordTable& words = *loaded.game->words;
    for (std::int32_t i = 0; i < words.count; ++i) {
        const std::string_view line = loaded.record_text(kWords, i);
        const std::string& name = words.entries[static_cast<std::size_t>(i)].name;
        for_each_synonym(line, [&](std::string_view synonym) {
            const std::string why = untypable_because(synonym);
            if (why.empty()) {
                return;
            }
            findings.add({kWords, loaded.record_line(kWords, i), Severity::warning,
                          "the synonym " + quoted_name(synonym) + " of the word " +
                              quoted_name(name) + " can never be typed: " + why,
                          column_in(line, synonym)});
        });
    }
}

// The bytes of the UTF-8 sequence (or lone byte) that starts at `at`.
std::string_view sequence_at(std::string_view line, std::size_t at) {
    std::size_t end = at + 1;
    while (end < line.size() && end - at < 4 &&
           (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) {
        ++end;
    }
    return line.substr(at, end - at);
}

void check_ascii(const LoadedTables& loaded, std::size_t table, Findings& findings) {
    for_each_line(loaded.texts[table], [&](std::string_view line, std::int32_t number) {
        for (std::size_t at = 0; at < line.size(); ++at) {
            if (static_cast<unsigned char>(line[at]) < 0x80) {
                continue;
            }
            findings.add({table, number, Severity::warning,
                          "the text " + quoted_name(sequence_at(line, at)) +
                              " is not ASCII: texts are ASCII, the log wraps at 60 bytes rather "
                              "than characters, and a terminal shows the bytes as its own "
                              "encoding reads them",
                          static_cast<int>(at) + 1});
            return;  // one finding a line
        }
    });
}

// Whether the description holds whenever its room is entered.
bool always_holds(const RoomIn& description) {
    if (description.priority < -1) {
        return false;
    }
    for (const Predicate& p : description.predicates) {
        const bool own_room = p.type == PREDICATE_IN && description.room != nullptr &&
                              p.argument == description.room->name;
        if (p.type != PREDICATE_ANY && !own_room) {
            return false;
        }
    }
    return true;
}

void check_room_entry(const LoadedTables& loaded, Findings& findings) {
    const Game& game = *loaded.game;
    for (std::int32_t r = 0; r < game.rooms->count; ++r) {
        const Room& room = game.rooms->entries[static_cast<std::size_t>(r)];
        if (!room_has_description(game, room) || (r == 0 && loaded.first_room_undescribed)) {
            continue;  // said by lint_usage or lint_start
        }
        bool covered = false;
        for (std::int32_t d = 0; d < game.room_ins->count && !covered; ++d) {
            const RoomIn& description = game.room_ins->entries[static_cast<std::size_t>(d)];
            covered = description.room == &room && always_holds(description);
        }
        if (!covered) {
            findings.warning(kRooms, loaded.record_line(kRooms, r),
                             "every description of room " + quoted_name(room.name) +
                                 " has a condition, and none is \"*\": entering the room when "
                                 "none holds shows the first line of room_ins.txt instead");
        }
    }
}

}  // namespace

void lint_typing(const LoadedTables& loaded, Findings& findings) {
    check_synonyms(loaded, findings);
    for (std::size_t table = 0; table < kTableCount; ++table) {
        check_ascii(loaded, table, findings);
    }
    check_room_entry(loaded, findings);
}
