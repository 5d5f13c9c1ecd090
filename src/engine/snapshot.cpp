// Taking and restoring snapshots, and their text form. Version 2, written
// and read, names every record:
//
//   greenhold-save 2
//   story 8a2e269addbcd41b          the story's identity (game_story)
//   version 00fcb6271a324508        the version of its texts (game_version)
//   room HUT                        the current room
//   quit 0
//   visited HUT                     a line for each visited room
//   flag OPENED_LOCKER|1            a line for each flag
//   item HAMMER|carried             a line for each item: carried, nowhere,
//   item BARREL|in WEST_YARD        or "in" and its room
//
// A name is the rest of its line, or what stands before the "|" (which no
// table name holds). Where a table holds a name twice, only the first record
// of that name can change in play (every lookup finds the first), so only it
// is written; the others keep their values in the base snapshot, as do
// records the save does not name.
//
// Version 1, read only, by table positions:
//
//   greenhold-save 1
//   story 0123456789abcdef          a fingerprint of the six texts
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
#include <unordered_map>
#include <unordered_set>

#include "game.hpp"

namespace {

// A view of the filled records, the first `count` of the block. It owns nothing and must not
// outlive the table.
template <typename Table>
auto records(Table& table) {
    return std::span(table.entries.data(), static_cast<std::size_t>(table.count));
}

// The distance from the first entry is the index, so a pointer to the fourth room gives 3. The
// pointer must lead into this game's own room table; null becomes -1.
std::int32_t room_index(const Game& game, const Room* room) {
    return room == nullptr ? -1 : static_cast<std::int32_t>(room - game.rooms->entries.data());
}

// The inverse of room_index. It tests for negative values alone, so the caller must supply an
// index below the table's count.
Room* room_at(Game& game, std::int32_t index) {
    return index < 0 ? nullptr : &game.rooms->entries[static_cast<std::size_t>(index)];
}

// A save text read line by line, and the first fault found in it.
class LineReader {
  protected:
    explicit LineReader(std::string_view text) : text_(text) {}

    // Returns false so that a reading step can end with `return fail(...)`. The readers stop at
    // the first false, which is why the reason kept is that of the first fault.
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
        // The line is a view into the save text, as are the fields and names cut from it later, so
        // the text must outlive the reader.
        line = text_.substr(0, newline);
        text_.remove_prefix(newline + 1);
        return true;
    }

    std::string_view text_;
    std::string error_;
};

// Reads version 1 line by line, refusing at the first fault.
class Version1Reader : LineReader {
  public:
    Version1Reader(const Game& game, std::string_view text) : LineReader(text), game_(game) {}

    SnapshotText read() {
        Snapshot snapshot;
        // The `||` chain reads the lines in their fixed order and stops at the first fault. Moving
        // a step would make it meet the wrong line.
        if (!expect_header() || !expect_story() || !read_room(snapshot) || !read_quit(snapshot) ||
            !read_visited(snapshot) || !read_flags(snapshot) || !read_items(snapshot)) {
            return {std::nullopt, error_};
        }
        // The last step ends right after the newline of the "items" line, so anything left, even
        // an empty line, is refused.
        if (!text_.empty()) {
            return {std::nullopt, "the save has text after its last line"};
        }
        return {std::move(snapshot), {}};
    }

  private:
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
            // At the last field `space` is npos, and the huge length is clipped to the end of the
            // line. Two spaces in a row give an empty field, which the value checks refuse.
            fields.push_back(line.substr(start, space - start));
            if (space == std::string_view::npos) {
                break;
            }
            start = space + 1;
        }
        if (fields.front() != name) {
            return fail("the save has no \"" + std::string(name) + "\" line where one belongs");
        }
        // With the name gone, field i belongs to record i of the table. A bare "items" line leaves
        // no fields, which is what a story without items needs.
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

    // Reads a whole number between `low` and `high`, both included. "0" passes; an empty text,
    // "07", "-0" and "3x" do not, the last because the digits must reach the end of the text.
    // Reading into 64 bits lets the range be tested before any narrowing.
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
        return next_line(line);  // read_snapshot_text has checked it
    }

    bool expect_story() {
        std::vector<std::string_view> fields;
        if (!fields_of("story", fields)) {
            return false;
        }
        // The count is tested first because fields[0] exists only when there is a field.
        if (fields.size() != 1 || fields[0] != game_.version_1_story) {
            return fail("the save belongs to another story (tables " +
                        quoted(fields.empty() ? "" : fields[0]) + ", not " + game_.version_1_story +
                        ")");
        }
        return true;
    }

    bool read_room(Snapshot& snapshot) {
        std::vector<std::string_view> fields;
        std::int64_t value = 0;
        if (!fields_of("room", fields)) {
            return false;
        }
        // With four rooms the indices 0 to 3 pass. With none the upper bound is -1 and nothing
        // does, so an accepted index always names a loaded room.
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
        // The count must be checked before the loop, which takes one field for each room without
        // looking at the number of fields.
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
            // The bounds are those of the flag's own type, so the cast below loses nothing.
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
            // "I" and "R3" fill in one part of a fresh place, and "-" leaves it as it is. "R"
            // alone or "R" with an index past the last room falls through to the refusal.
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
};

// The first record of each name in a table, by name.
template <typename Table>
std::unordered_map<std::string_view, std::int32_t> first_of_each_name(Table& table) {
    // The keys are views of the names in the table, so the records must stay in place while the
    // map is used.
    std::unordered_map<std::string_view, std::int32_t> first;
    std::int32_t index = 0;
    for (const auto& record : records(table)) {
        // try_emplace leaves an existing entry alone, while the index advances for each record:
        // HUT, YARD, HUT gives HUT 0 and YARD 1. This is the record that a lookup by name finds in
        // play.
        first.try_emplace(record.name, index++);
    }
    return first;
}

// Reads version 2 line by line, refusing at the first fault.
class Version2Reader : LineReader {
  public:
    // Starts from a copy of `base` and writes the save's lines over it, so a flag or item without
    // a line keeps its base value. The base must come from the same tables, since its lists are
    // indexed by their positions.
    Version2Reader(const Game& game, std::string_view text, const Snapshot& base)
        : LineReader(text),
          game_(game),
          rooms_(first_of_each_name(*game.rooms)),
          flags_(first_of_each_name(*game.flags)),
          items_(first_of_each_name(*game.items)),
          snapshot_(base) {}

    // The copy is changed as lines are read but is handed out only when every step has succeeded,
    // so a refused save yields no half-read state. The snapshot is moved out at the end, so a
    // reader serves for one call.
    SnapshotText read() {
        SnapshotText result;
        std::string_view line;
        next_line(line);  // the header, checked by read_snapshot_text
        if (!read_story() || !read_version(result.other_version) || !read_room() || !read_quit() ||
            !read_records()) {
            return {std::nullopt, error_, false};
        }
        result.snapshot = std::move(snapshot_);
        return result;
    }

  private:
    // The rest of the next line after "`key` ".
    bool value_of(std::string_view key, std::string_view& value) {
        std::string_view line;
        if (!next_line(line)) {
            return fail("the save is cut short before its \"" + std::string(key) + "\" line");
        }
        // The first test guards the second: a line shorter than the key already differs from it,
        // so substr is not asked for a position past the end, which would throw. "rooms HUT" fails
        // for the key "room" because an "s" stands where the space belongs.
        if (line.substr(0, key.size()) != key || line.substr(key.size(), 1) != " ") {
            return fail("the save has no \"" + std::string(key) + "\" line where one belongs");
        }
        value = line.substr(key.size() + 1);
        return true;
    }

    bool read_story() {
        std::string_view story;
        if (!value_of("story", story)) {
            return false;
        }
        // The identity must match exactly, unlike the version on the next line of the save, where
        // a difference is merely noted.
        if (story != game_.story) {
            return fail("the save belongs to another story (" + quoted(story) + ", not " +
                        game_.story + ")");
        }
        return true;
    }

    bool read_version(bool& other_version) {
        std::string_view version;
        if (!value_of("version", version)) {
            return false;
        }
        // A save from another edit of the same story is still read. The difference is passed on in
        // the result so that the caller can tell of it.
        other_version = version != game_.version;
        return true;
    }

    // The room named `name`, or a refusal naming it.
    bool room_named(std::string_view name, std::int32_t& index) {
        const auto found = rooms_.find(name);
        if (found == rooms_.end()) {
            return missing("room", name);
        }
        // Written only on success, so a refused name leaves the caller's index as it was.
        index = found->second;
        return true;
    }

    bool read_room() {
        std::string_view name;
        return value_of("room", name) && room_named(name, snapshot_.current_room);
    }

    bool read_quit() {
        std::string_view quit;
        if (!value_of("quit", quit)) {
            return false;
        }
        if (quit != "0" && quit != "1") {
            return fail("the save's \"quit\" line is neither 0 nor 1");
        }
        snapshot_.quit = quit == "1";
        return true;
    }

    // The visited, flag and item lines, up to the end of the text.
    bool read_records() {
        // Only visited rooms have lines, so a missing line has to mean not visited. Without this,
        // marks of the base snapshot would survive.
        std::fill(snapshot_.visited.begin(), snapshot_.visited.end(), false);
        std::string_view line;
        while (!text_.empty()) {
            if (!next_line(line)) {
                return fail("the save is cut short in its last line");
            }
            const std::size_t space = line.find(' ');
            const std::string_view key = line.substr(0, space);
            // A line without a space is all key, and its record text is empty. "visited" alone
            // therefore asks for a room with an empty name.
            const std::string_view rest =
                space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
            const bool read = key == "visited" ? read_visited(rest)
                              : key == "flag"  ? read_flag(rest)
                              : key == "item"
                                  ? read_item(rest)
                                  : fail("the save has a line it does not know: " + quoted(line));
            if (!read) {
                return false;
            }
        }
        return true;
    }

    // Whether `name` is met for the first time among the lines of its kind.
    bool first_time(std::unordered_set<std::string_view>& seen, const std::string& kind,
                    std::string_view name) {
        // The insertion is also the test: it reports whether the name was new. A second line for
        // one record is refused rather than letting the later one win.
        if (!seen.insert(name).second) {
            return fail("the save names the " + kind + " " + quoted(name) + " twice");
        }
        return true;
    }

    bool read_visited(std::string_view name) {
        std::int32_t room = 0;
        if (!first_time(seen_rooms_, "visited room", name) || !room_named(name, room)) {
            return false;
        }
        snapshot_.visited[static_cast<std::size_t>(room)] = true;
        return true;
    }

    static bool split(std::string_view text, std::string_view& name, std::string_view& value) {
        // The first "|" divides the text, so "OPENED_LOCKER|1" gives the name OPENED_LOCKER and
        // the value 1. No table name holds that sign, so a name is never cut short.
        const std::size_t bar = text.find('|');
        if (bar == std::string_view::npos) {
            return false;
        }
        name = text.substr(0, bar);
        value = text.substr(bar + 1);
        return true;
    }

    // The record that a "NAME|VALUE" line of `kind` names, met for the first
    // time, and its value; a refusal otherwise.
    bool named_record(std::string_view text, const std::string& kind,
                      const std::unordered_map<std::string_view, std::int32_t>& records,
                      std::unordered_set<std::string_view>& seen, std::string_view& name,
                      std::int32_t& index, std::string_view& value) {
        // The split comes first because the two checks after it need the name. A repeated name is
        // refused before it is looked up, so it is reported as a repeat even when the story lacks
        // it.
        if (!split(text, name, value)) {
            return fail("the save's " + kind + " line " + quoted(text) + " has no \"|\"");
        }
        if (!first_time(seen, kind, name)) {
            return false;
        }
        const auto found = records.find(name);
        if (found == records.end()) {
            return missing(kind, name);
        }
        index = found->second;
        return true;
    }

    bool missing(const std::string& kind, std::string_view name) {
        return fail("the save names the " + kind + " " + quoted(name) +
                    ", which the story does not have");
    }

    bool read_flag(std::string_view text) {
        std::string_view name;
        std::string_view value;
        std::int32_t flag = 0;
        if (!named_record(text, "flag", flags_, seen_flags_, name, flag, value)) {
            return false;
        }
        std::int32_t number = 0;
        const char* end = value.data() + value.size();
        const auto [ptr, error] = std::from_chars(value.data(), end, number);
        // from_chars itself refuses what does not fit: 2147483647 is read and 2147483648 is out of
        // range. The other tests refuse an empty value, trailing characters such as "1x", and
        // needless zeros such as "07", "-0" and "-05"; a single "0" passes.
        if (value.empty() || error != std::errc() || ptr != end || value == "-0" ||
            (value.size() > 1 && (value[0] == '0' || value.substr(0, 2) == "-0"))) {
            return fail("the save's value of the flag " + quoted(name) +
                        " is no 32-bit whole number");
        }
        snapshot_.flags[static_cast<std::size_t>(flag)] = number;
        return true;
    }

    bool read_item(std::string_view text) {
        std::string_view name;
        std::string_view place;
        std::int32_t index = 0;
        if (!named_record(text, "item", items_, seen_items_, name, index, place)) {
            return false;
        }
        ItemPlace& item = snapshot_.items[static_cast<std::size_t>(index)];
        // The base's place is wiped first. Otherwise an item carried in the base and "in HUT" in
        // the save would end up both carried and in a room.
        item = ItemPlace{};
        if (place == "carried") {
            item.carried = true;
        } else if (place.substr(0, 3) == "in ") {
            // Dropping the three characters of "in " leaves the room's name, so "in WEST_YARD"
            // looks up WEST_YARD. An unknown room refuses the whole save.
            return room_named(place.substr(3), item.room);
        } else if (place != "nowhere") {
            return fail("the save's place of the item " + quoted(name) +
                        " is neither carried, nowhere nor \"in\" a room");
        }
        return true;
    }

    const Game& game_;
    std::unordered_map<std::string_view, std::int32_t> rooms_;
    std::unordered_map<std::string_view, std::int32_t> flags_;
    std::unordered_map<std::string_view, std::int32_t> items_;
    std::unordered_set<std::string_view> seen_rooms_;
    std::unordered_set<std::string_view> seen_flags_;
    std::unordered_set<std::string_view> seen_items_;
    Snapshot snapshot_;
};

// Why a header line is not one this program reads.
std::string header_problem(std::string_view line) {
    // The order decides which reason is given. A text of another kind is told apart by its first
    // word. A carriage return is looked for before the version, because "greenhold-save 2" with
    // one at its end would otherwise be called another version.
    if (line.substr(0, line.find(' ')) != "greenhold-save") {
        return "this is not a Greenhold save";
    }
    if (!line.empty() && line.back() == '\r') {
        return "the save's lines end in a carriage return and a newline (" + quoted(line) +
               "); this program reads lines that end in a newline alone";
    }
    return "the save is of another version (" + quoted(line) + "); this program reads \"" +
           std::string(kSnapshotHeader) + "\" and \"" + std::string(kSnapshotHeaderVersion1) + "\"";
}

// The names a version 2 text writes: the first record of each name.
template <typename Table, typename Write>
void for_each_first_of_name(Table& table, Write&& write) {
    std::unordered_set<std::string_view> seen;
    std::size_t index = 0;
    for (const auto& record : records(table)) {
        if (seen.insert(record.name).second) {
            write(record.name, index);
        }
        // Advances for repeated names too, so the index handed to `write` is the record's position
        // in the table and fits the lists of a snapshot.
        ++index;
    }
}

const std::string& room_name(const Game& game, std::int32_t index) {
    // The result is a reference, so the empty name for a negative index needs an object that
    // outlives the call.
    static const std::string none;
    return index < 0 ? none : game.rooms->entries[static_cast<std::size_t>(index)].name;
}

}  // namespace

// Makes text from a save fit to show in a one-line message. Quotes and backslashes get a
// backslash, and bytes outside printable ASCII become hexadecimal: the byte 0xe9 gives \xe9, its
// high half 14 picking "e" and its low half 9 picking "9".
std::string quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Plain char may be signed. Without the cast a byte from 0x80 up could be negative, and
        // the shifted value would index before the start of the digits.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// Copies out everything that play changes, with rooms as indices instead of pointers. The lists
// follow table order, one value for each record including repeated names, and restore_snapshot
// relies on that order.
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

// The snapshot must belong to the same tables: the lists are read once for each record and neither
// their lengths nor the room indices are checked. Nothing is narrated, so a caller that wants the
// room told calls describe_current_room afterwards.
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
        // The index advances here, in the second use, so that the room and the carried mark come
        // from the same place.
        item.in_inventory = snapshot.items[i++].carried;
    }
}

// Equal snapshots give equal hashes, but different ones may collide, so a match alone does not
// prove equality. Each value is mixed into the result of those before it, which makes the order
// count. The list lengths are not mixed in, as they are the same for all snapshots of one game.
std::uint64_t snapshot_hash(const Snapshot& snapshot) {
    std::uint64_t hash = 0x243F6A8885A308D3ull;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    };
    // The cast to 32 bits turns -1, no room, into 4294967295 instead of filling all 64 bits with
    // ones.
    mix(static_cast<std::uint32_t>(snapshot.current_room));
    mix(snapshot.quit ? 1 : 0);
    for (const bool visited : snapshot.visited) {
        mix(visited ? 1 : 0);
    }
    for (const std::int32_t value : snapshot.flags) {
        mix(static_cast<std::uint32_t>(value));
    }
    for (const ItemPlace& place : snapshot.items) {
        // The room takes the low 32 bits and the carried mark the bit above them, so the two
        // cannot overlap: room 3 gives 3, and the same room with the mark gives 4294967299.
        mix(static_cast<std::uint32_t>(place.room) ^ (place.carried ? 1ull << 32 : 0));
    }
    return hash;
}

// With a null base a line is written for each flag and item name. With a base, those equal to it
// are left out, so the text must later be read over that same base to give this snapshot back. The
// room, quit and visited lines do not depend on the base.
std::string snapshot_to_text(const Game& game, const Snapshot& snapshot, const Snapshot* base) {
    // Each further line brings the newline that ends the one before it, which leaves the last line
    // open until the end of the function.
    std::string text(kSnapshotHeader);
    text += "\nstory " + game.story;
    text += "\nversion " + game.version;
    text += "\nroom " + room_name(game, snapshot.current_room);
    text += snapshot.quit ? "\nquit 1" : "\nquit 0";
    for_each_first_of_name(*game.rooms, [&](const std::string& name, std::size_t i) {
        if (snapshot.visited[i]) {
            text += "\nvisited " + name;
        }
    });
    for_each_first_of_name(*game.flags, [&](const std::string& name, std::size_t i) {
        // A flag that is 0 in both snapshots gets no line; one that went from 0 to 2 is written as
        // 2, the value itself and not the change.
        if (base == nullptr || base->flags[i] != snapshot.flags[i]) {
            text += "\nflag " + name + '|' + std::to_string(snapshot.flags[i]);
        }
    });
    for_each_first_of_name(*game.items, [&](const std::string& name, std::size_t i) {
        const ItemPlace& place = snapshot.items[i];
        if (base != nullptr && base->items[i] == place) {
            return;
        }
        // Being carried is tested first, then a negative room, so room_name is asked only for an
        // item that lies in a room.
        text += "\nitem " + name +
                (place.carried    ? "|carried"
                 : place.room < 0 ? "|nowhere"
                                  : "|in " + room_name(game, place.room));
    });
    // Closes the last line. The readers take a line without a newline for a truncated save and
    // would refuse the text.
    text += '\n';
    return text;
}

// Picks the reader by the exact first line. The game is only read, so a refused save leaves it
// unchanged, and an accepted one takes effect when the caller restores the snapshot.
SnapshotText snapshot_from_text(const Game& game, std::string_view text, const Snapshot& base) {
    const std::string_view header = text.substr(0, text.find('\n'));
    // Without a newline the header is the whole text, so equal sizes mean that nothing follows the
    // first line. An empty text ends here too and is called no Greenhold save.
    if (header.size() == text.size()) {
        return {std::nullopt,
                header.substr(0, header.find(' ')) == "greenhold-save"
                    ? "the save is cut short after its first line"
                    : "this is not a Greenhold save",
                false};
    }
    if (header == kSnapshotHeader) {
        return Version2Reader(game, text, base).read();
    }
    if (header == kSnapshotHeaderVersion1) {
        // Version 1 has a value for every record, so there is nothing for the base to fill in.
        return Version1Reader(game, text).read();
    }
    return {std::nullopt, header_problem(header), false};
}
