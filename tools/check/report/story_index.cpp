// Building the index from the loaded tables: every reference a record makes
// to a name, noted at that record's line.
#include "report/story_index.hpp"

#include <map>
#include <vector>

#include "language.hpp"
#include "model/resolved_rules.hpp"
#include "model/table_text.hpp"

namespace {

// Each line of `text` escaped for a terminal.
std::string escaped_lines(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    // Only text ended by a newline is copied, so callers must end their last line with one. The
    // break is cut off before escaping and put back after it.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        out += escaped(std::string_view(text).substr(start, end - start)) + "\n";
    }
    return out;
}

// The order here is the order of the lines under each name, since Places is a map keyed by Use.
enum class Use { defined, described, starts_here, tested, changed, entered, used };

// Padded to nine characters so that the places line up.
const char* use_name(Use use) {
    switch (use) {
        case Use::defined:
            return "defined  ";
        case Use::described:
            return "described";
        case Use::starts_here:
            return "holds    ";
        case Use::tested:
            return "tested   ";
        case Use::changed:
            return "changed  ";
        case Use::entered:
            return "entered  ";
        case Use::used:
            break;
    }
    return "used     ";
}

// The places of one name, by kind of use, in the order noted.
using Places = std::map<Use, std::vector<std::string>>;

// Gathers places per name, with one set of names for each table. names_ finds a name's places,
// while order_ remembers when each name was first noted, which the sorted map would lose. The two
// are filled together in note(), so text() can look up each ordered name with at().
class Index {
  public:
    // Keeps a reference, so the tables must outlive the index.
    explicit Index(const LoadedTables& loaded) : loaded_(loaded) {}

    // `table` is where the name belongs, while `at_table` and `record` say where the mention
    // stands. An item LAMP that starts in GATE is noted under the room GATE, at the item's own
    // line, with 'LAMP' in brackets after it.
    void note(std::size_t table, const std::string& name, Use use, std::size_t at_table,
              std::int32_t record, const std::string& what = "") {
        std::string place =
            loaded_.path(at_table) + ":" + std::to_string(loaded_.record_line(at_table, record));
        if (!what.empty()) {
            place += " (" + what + ")";
        }
        auto& names = names_[table];
        // Must come before the places are stored, because names[name] below creates the entry and
        // the name would then never look new.
        if (names.find(name) == names.end()) {
            order_[table].push_back(name);
        }
        names[name][use].push_back(std::move(place));
    }

    std::string text(const char* kind, std::size_t table) const {
        std::string out;
        const auto& names = names_[table];
        for (const std::string& name : order_[table]) {
            const Places& places = names.at(name);
            out += std::string(kind) + " " + quoted_name(name) +
                   (places.count(Use::defined) == 0 ? " (defined nowhere)\n" : "\n");
            for (const auto& [use, list] : places) {
                out += std::string("  ") + use_name(use) + " ";
                for (std::size_t i = 0; i < list.size(); ++i) {
                    out += (i > 0 ? ", " : "") + list[i];
                }
                out += "\n";
            }
        }
        return escaped_lines(out);
    }

  private:
    const LoadedTables& loaded_;
    std::map<std::string, Places> names_[kTableCount];
    std::vector<std::string> order_[kTableCount];
};

// Effects that write the player's room count as entering it; other effects on a named thing count
// as changing it.
Use effect_use(const Effect& effect) {
    return effect_writes(effect.type).has(StatePart::room) ? Use::entered : Use::changed;
}

// Works for any table with a count and entries that have a name; the table's id serves both as the
// name's home and as the place of the mention.
template <typename Table>
void note_definitions(Index& index, const Table& table, std::size_t id) {
    for (std::int32_t i = 0; i < table.count; ++i) {
        index.note(id, table.entries[static_cast<std::size_t>(i)].name, Use::defined, id, i);
    }
}

void note_rule(Index& index, const LoadedTables& loaded, std::int32_t r) {
    const Action& action = loaded.game->actions->entries[static_cast<std::size_t>(r)];
    const std::string words = rule_words_text(loaded, r);
    for (std::int32_t w = 0; w < action.word_count; ++w) {
        // A word slot may be null and is then skipped.
        if (const Word* word = action.words[static_cast<std::size_t>(w)]) {
            index.note(kWords, word->name, Use::used, kActions, r, words);
        }
    }
    for (const Predicate& p : action.predicates) {
        // named_table() gives kTableCount for a type whose argument names no table record, and
        // there is nothing to index then.
        if (const std::size_t table = named_table(p.type); table != kTableCount) {
            index.note(table, p.argument, Use::tested, kActions, r, words);
        }
    }
    for (const Effect& e : action.effects) {
        if (const std::size_t table = named_table(e.type); table != kTableCount) {
            index.note(table, e.argument, effect_use(e), kActions, r, words);
        }
    }
}

void note_descriptions(Index& index, const LoadedTables& loaded) {
    const RoomInTable& room_ins = *loaded.game->room_ins;
    for (std::int32_t i = 0; i < room_ins.count; ++i) {
        const RoomIn& d = room_ins.entries[static_cast<std::size_t>(i)];
        // A description without a room is not listed under one, but its predicates below are still
        // noted.
        if (d.room != nullptr) {
            index.note(kRooms, d.room->name, Use::described, kRoomIns, i);
        }
        for (const Predicate& p : d.predicates) {
            if (const std::size_t table = named_table(p.type); table != kTableCount) {
                index.note(table, p.argument, Use::tested, kRoomIns, i);
            }
        }
    }
}

void note_item_rooms(Index& index, const LoadedTables& loaded) {
    const ItemTable& items = *loaded.game->items;
    for (std::int32_t i = 0; i < items.count; ++i) {
        const Item& item = items.entries[static_cast<std::size_t>(i)];
        // An item with no starting room adds nothing here and is listed through its definition and
        // the rules that mention it.
        if (item.room != nullptr) {
            index.note(kRooms, item.room->name, Use::starts_here, kItems, i,
                       quoted_name(item.name));
        }
    }
}

std::string endings(const LoadedTables& loaded) {
    const Game& game = *loaded.game;
    std::string out = "endings\n";
    // With no rooms, count - 1 would be -1, so the goal line is left out.
    if (game.rooms->count > 0) {
        const std::int32_t goal = game.rooms->count - 1;
        out += "  goal      room " +
               quoted_name(game.rooms->entries[static_cast<std::size_t>(goal)].name) + ", " +
               loaded.path(kRooms) + ":" + std::to_string(loaded.record_line(kRooms, goal)) +
               " (the last room; --goal-room or --goal names another goal)\n";
    }
    // Each rule that ends the game gets its own line, in table order.
    for (std::int32_t r = 0; r < game.actions->count; ++r) {
        if (ends_game(game.actions->entries[static_cast<std::size_t>(r)])) {
            out += "  quits     " + loaded.path(kActions) + ":" +
                   std::to_string(loaded.record_line(kActions, r)) + " (" +
                   rule_words_text(loaded, r) + ")\n";
        }
    }
    return escaped_lines(out);
}

}  // namespace

// Definitions are noted first, so that names appear in the order of their tables and those defined
// nowhere follow, in the order they are first mentioned. The later steps add uses to these
// entries, and the text is built once all are in. The game must be loaded, as it is used without a
// null test.
std::string story_index(const LoadedTables& loaded) {
    Index index(loaded);
    const Game& game = *loaded.game;
    note_definitions(index, *game.words, kWords);
    note_definitions(index, *game.flags, kFlags);
    note_definitions(index, *game.rooms, kRooms);
    note_definitions(index, *game.items, kItems);
    for (std::int32_t r = 0; r < game.actions->count; ++r) {
        note_rule(index, loaded, r);
    }
    note_descriptions(index, loaded);
    note_item_rooms(index, loaded);
    return index.text("word", kWords) + index.text("flag", kFlags) + index.text("item", kItems) +
           index.text("room", kRooms) + endings(loaded);
}
