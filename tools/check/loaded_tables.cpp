// Loads the tables with the engine's loaders, capturing its reports, and
// reads each record's line off the record.
#include "loaded_tables.hpp"

#include <string_view>

#include "table_files.hpp"
#include "util.hpp"

namespace {

// The checker plays silently: what the game says is never read.
class SilentNarrator final : public Narrator {
  public:
    void say(std::string_view) override {}
};

// Appends to a vector it does not own, in the order the reports arrive, so that vector must
// outlive the reporter.
class CollectingReporter final : public Reporter {
  public:
    explicit CollectingReporter(std::vector<EngineReport>& reports) : reports_(reports) {}
    void report(const Diagnostic& d) override {
        // A diagnostic that carries no table is stored under kTableCount, which is not a valid
        // index into the per-table arrays.
        const std::size_t table = d.table ? static_cast<std::size_t>(*d.table) : kTableCount;
        reports_.push_back({d.code, table, d.line, format_diagnostic(d)});
    }

  private:
    std::vector<EngineReport>& reports_;
};

// Appends one line per record, so `lines` must start empty for position i to mean record i.
template <typename Table>
void note_record_lines(const Table& table, std::vector<int>& lines) {
    for (std::int32_t i = 0; i < table.count; ++i) {
        lines.push_back(table.entries[static_cast<std::size_t>(i)].line);
    }
}

// A table left out here would have no lines noted, and record_line would answer 0 for its records.
void map_record_lines(const Game& game, LoadedTables& loaded) {
    auto& lines = loaded.record_lines;
    note_record_lines(*game.words, lines[kWords]);
    note_record_lines(*game.flags, lines[kFlags]);
    note_record_lines(*game.actions, lines[kActions]);
    note_record_lines(*game.rooms, lines[kRooms]);
    note_record_lines(*game.room_ins, lines[kRoomIns]);
    note_record_lines(*game.items, lines[kItems]);
}

// Lines are stored without their newline, and empty ones are kept so that the numbering holds:
// "a\n\nb" gives the lines "a" and "" and leaves "b" unterminated.
void split_lines(const std::string& text, std::vector<std::string>& lines,
                 std::string& unterminated) {
    std::size_t position = 0;
    for (std::size_t newline; (newline = text.find('\n', position)) != std::string::npos;) {
        lines.push_back(text.substr(position, newline - position));
        position = newline + 1;
    }
    // After a final newline, position equals the text's size and substr yields an empty string.
    unterminated = text.substr(position);
}

}  // namespace

const char* table_file_name(std::size_t table) {
    return table < kTableCount ? kTableKinds[table].file_name.data() : "";
}

// Gives 0, which is no line, for a negative record or one past the end.
int LoadedTables::record_line(std::size_t table, std::int32_t record) const {
    const auto& lines = record_lines[table];
    const auto index = static_cast<std::size_t>(record);
    return record >= 0 && index < lines.size() ? lines[index] : 0;
}

const std::string& LoadedTables::raw_line(std::size_t table, int line) const {
    static const std::string none;
    const auto& table_lines = lines[table];
    const auto index = static_cast<std::size_t>(line - 1);
    return line >= 1 && index < table_lines.size() ? table_lines[index] : none;
}

std::unique_ptr<LoadedTables> load_tables(const TableTexts& texts) {
    auto loaded = std::make_unique<LoadedTables>();
    // The order must match TableIndex, because the position in this array becomes the table index
    // below.
    const std::array<std::string_view, kTableCount> views{
        texts.words, texts.flags, texts.actions, texts.rooms, texts.room_ins, texts.items};
    for (std::size_t t = 0; t < kTableCount; ++t) {
        loaded->texts[t] = std::string(views[t]);
        split_lines(loaded->texts[t], loaded->lines[t], loaded->unterminated[t]);
    }
    // The reporter refers to loaded->reports. That stays valid because the object lives on the
    // heap and only its pointer moves on return.
    loaded->game = game_create(texts, std::make_unique<SilentNarrator>(),
                               std::make_unique<CollectingReporter>(loaded->reports));
    if (loaded->game != nullptr) {
        loaded->game->reporter.reset();
        // This plain pointer would dangle once the reporter it refers to is destroyed, so it is
        // cleared along with it.
        loaded->game->reporting.reporter = nullptr;
        map_record_lines(*loaded->game, *loaded);
    }
    return loaded;
}
