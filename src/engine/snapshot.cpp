// Taking and restoring snapshots, and their text form:
//
//   greenhold-save 1
//   story 0123456789abcdef
//   room 3
//   quit 0
//   visited 1 0 0 1
//   flags 0 1 0
//   items - R3 I
//
// Rooms are indices in the room table; an item is "-" (nowhere), "I"
// (carried) or "R" and a room index.
#include "snapshot.hpp"

#include <charconv>
#include <limits>
#include <span>

#include "game.hpp"

namespace {

template <typename Table>
auto records(Table& table) {
    return std::span(table.entries.data(), static_cast<std::size_t>(table.count));
}

std::int32_t room_index(const Game& game, const Room* room) {
    return room == nullptr ? -1 : static_cast<std::int32_t>(room - game.rooms->entries.data());
}

Room* room_at(Game& game, std::int32_t index) {
    return index < 0 ? nullptr : &game.rooms->entries[static_cast<std::size_t>(index)];
}

// Reads the text form line by line, refusing at the first fault.
class SnapshotReader {
  public:
    SnapshotReader(const Game& game, std::string_view text) : game_(game), text_(text) {}

    SnapshotText read() {
        Snapshot snapshot;
        if (!expect_header() || !expect_story() || !read_room(snapshot) || !read_quit(snapshot) ||
            !read_visited(snapshot) || !read_flags(snapshot) || !read_items(snapshot)) {
            return {std::nullopt, error_};
        }
        if (!text_.empty()) {
            return {std::nullopt, "the save has text after its last line"};
        }
        return {std::move(snapshot), {}};
    }

  private:
    bool fail(std::string reason) {
        error_ = std::move(reason);
        return false;
    }

    // The next line, without its newline; false at the end of the text or
    // when the line has no newline (a truncated save).
    bool next_line(std::string_view& line) {
        const std::size_t newline = text_.find('\n');
        if (newline == std::string_view::npos) {
            return false;
        }
        line = text_.substr(0, newline);
        text_.remove_prefix(newline + 1);
        return true;
    }

    // The next line's fields after its `name`, separated by single spaces.
    bool fields_of(std::string_view name, std::vector<std::string_view>& fields) {
        std::string_view line;
        if (!next_line(line)) {
            return fail("the save is cut short before its \"" + std::string(name) + "\" line");
        }
        fields.clear();
        std::size_t start = 0;
        for (;;) {
            const std::size_t space = line.find(' ', start);
            fields.push_back(line.substr(start, space - start));
            if (space == std::string_view::npos) {
                break;
            }
            start = space + 1;
        }
        if (fields.front() != name) {
            return fail("the save has no \"" + std::string(name) + "\" line where one belongs");
        }
        fields.erase(fields.begin());
        return true;
    }

    bool count_is(std::string_view name, const std::vector<std::string_view>& fields,
                  std::int32_t count) {
        if (static_cast<std::int64_t>(fields.size()) != count) {
            return fail("the save's \"" + std::string(name) + "\" line holds " +
                        std::to_string(fields.size()) + " values where the story has " +
                        std::to_string(count));
        }
        return true;
    }

    static bool number(std::string_view text, std::int64_t low, std::int64_t high,
                       std::int64_t& value) {
        if (text.empty() || (text.size() > 1 && text[0] == '0') || text == "-0") {
            return false;
        }
        const char* end = text.data() + text.size();
        const auto [ptr, error] = std::from_chars(text.data(), end, value);
        return error == std::errc() && ptr == end && value >= low && value <= high;
    }

    bool expect_header() {
        std::string_view line;
        if (!next_line(line) || line.substr(0, line.find(' ')) != "greenhold-save") {
            return fail("this is not a Greenhold save");
        }
        if (line != kSnapshotHeader) {
            return fail("the save is of another version (\"" + std::string(line) +
                        "\"); this program reads \"" + std::string(kSnapshotHeader) + "\"");
        }
        return true;
    }

    bool expect_story() {
        std::vector<std::string_view> fields;
        if (!fields_of("story", fields)) {
            return false;
        }
        if (fields.size() != 1 || fields[0] != game_.version_1_story) {
            return fail("the save belongs to another story (tables " +
                        std::string(fields.empty() ? "" : fields[0]) + ", not " +
                        game_.version_1_story + ")");
        }
        return true;
    }

    bool read_room(Snapshot& snapshot) {
        std::vector<std::string_view> fields;
        std::int64_t value = 0;
        if (!fields_of("room", fields)) {
            return false;
        }
        if (fields.size() != 1 || !number(fields[0], 0, game_.rooms->count - 1, value)) {
            return fail("the save's room is no room of the story");
        }
        snapshot.current_room = static_cast<std::int32_t>(value);
        return true;
    }

    bool read_quit(Snapshot& snapshot) {
        std::vector<std::string_view> fields;
        std::int64_t value = 0;
        if (!fields_of("quit", fields)) {
            return false;
        }
        if (fields.size() != 1 || !number(fields[0], 0, 1, value)) {
            return fail("the save's \"quit\" line is neither 0 nor 1");
        }
        snapshot.quit = value == 1;
        return true;
    }

    bool read_visited(Snapshot& snapshot) {
        std::vector<std::string_view> fields;
        if (!fields_of("visited", fields) || !count_is("visited", fields, game_.rooms->count)) {
            return false;
        }
        for (std::int32_t i = 0; i < game_.rooms->count; ++i) {
            std::int64_t value = 0;
            if (!number(fields[static_cast<std::size_t>(i)], 0, 1, value)) {
                return fail("the save's visited marks must each be 0 or 1");
            }
            snapshot.visited.push_back(value == 1);
        }
        return true;
    }

    bool read_flags(Snapshot& snapshot) {
        std::vector<std::string_view> fields;
        if (!fields_of("flags", fields) || !count_is("flags", fields, game_.flags->count)) {
            return false;
        }
        for (std::int32_t i = 0; i < game_.flags->count; ++i) {
            std::int64_t value = 0;
            if (!number(fields[static_cast<std::size_t>(i)],
                        std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max(), value)) {
                return fail("the save's flag values must each be a 32-bit whole number");
            }
            snapshot.flags.push_back(static_cast<std::int32_t>(value));
        }
        return true;
    }

    bool read_items(Snapshot& snapshot) {
        std::vector<std::string_view> fields;
        if (!fields_of("items", fields) || !count_is("items", fields, game_.items->count)) {
            return false;
        }
        for (std::int32_t i = 0; i < game_.items->count; ++i) {
            const std::string_view field = fields[static_cast<std::size_t>(i)];
            ItemPlace place;
            std::int64_t room = 0;
            if (field == "I") {
                place.carried = true;
            } else if (field.size() > 1 && field[0] == 'R' &&
                       number(field.substr(1), 0, game_.rooms->count - 1, room)) {
                place.room = static_cast<std::int32_t>(room);
            } else if (field != "-") {
                return fail("the save's item places must each be -, I or R and a room");
            }
            snapshot.items.push_back(place);
        }
        return true;
    }

    const Game& game_;
    std::string_view text_;
    std::string error_;
};

}  // namespace

Snapshot take_snapshot(const Game& game) {
    Snapshot snapshot;
    snapshot.current_room = room_index(game, game.current_room);
    snapshot.quit = game.quit;
    for (const Room& room : records(*game.rooms)) {
        snapshot.visited.push_back(room.visited);
    }
    for (const Flag& flag : records(*game.flags)) {
        snapshot.flags.push_back(flag.value);
    }
    for (const Item& item : records(*game.items)) {
        snapshot.items.push_back(ItemPlace{room_index(game, item.room), item.in_inventory});
    }
    return snapshot;
}

void restore_snapshot(Game& game, const Snapshot& snapshot) {
    game.current_room = room_at(game, snapshot.current_room);
    game.quit = snapshot.quit;
    std::size_t i = 0;
    for (Room& room : records(*game.rooms)) {
        room.visited = snapshot.visited[i++];
    }
    i = 0;
    for (Flag& flag : records(*game.flags)) {
        flag.value = snapshot.flags[i++];
    }
    i = 0;
    for (Item& item : records(*game.items)) {
        item.room = room_at(game, snapshot.items[i].room);
        item.in_inventory = snapshot.items[i++].carried;
    }
}

std::uint64_t snapshot_hash(const Snapshot& snapshot) {
    std::uint64_t hash = 0x243F6A8885A308D3ull;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    };
    mix(static_cast<std::uint32_t>(snapshot.current_room));
    mix(snapshot.quit ? 1 : 0);
    for (const bool visited : snapshot.visited) {
        mix(visited ? 1 : 0);
    }
    for (const std::int32_t value : snapshot.flags) {
        mix(static_cast<std::uint32_t>(value));
    }
    for (const ItemPlace& place : snapshot.items) {
        mix(static_cast<std::uint32_t>(place.room) ^ (place.carried ? 1ull << 32 : 0));
    }
    return hash;
}

std::string snapshot_to_text(const Game& game, const Snapshot& snapshot) {
    std::string text(kSnapshotHeader);
    text += "\nstory " + game.version_1_story;
    text += "\nroom " + std::to_string(snapshot.current_room);
    text += snapshot.quit ? "\nquit 1" : "\nquit 0";
    text += "\nvisited";
    for (const bool visited : snapshot.visited) {
        text += visited ? " 1" : " 0";
    }
    text += "\nflags";
    for (const std::int32_t value : snapshot.flags) {
        text += ' ' + std::to_string(value);
    }
    text += "\nitems";
    for (const ItemPlace& place : snapshot.items) {
        text += place.carried ? " I" : place.room < 0 ? " -" : " R" + std::to_string(place.room);
    }
    text += '\n';
    return text;
}

SnapshotText snapshot_from_text(const Game& game, std::string_view text) {
    return SnapshotReader(game, text).read();
}
