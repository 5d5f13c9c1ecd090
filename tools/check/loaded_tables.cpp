// Loads the tables twice with the engine's loaders: once through game_create
// to capture its reports, once table by table, counting records per line.
#include "loaded_tables.hpp"

#include <filesystem>
#include <string_view>

#include "table_files.hpp"
#include "util.hpp"

namespace {

// The record-line list being filled by counting_loader; set only for the
// duration of one map_table_lines call.
std::vector<int>* g_record_lines = nullptr;

// Runs the engine's line loader and notes the line when it added a record.
template <LineLoader kLoader, auto kTable>
void counting_loader(Game& game, char* line) {
    const auto& table = *(game.*kTable);
    const std::int32_t before = table.count;
    kLoader(game, line);
    if (table.count != before) {
        g_record_lines->push_back(load_position().line);
    }
}

template <LineLoader kLoader, auto kTable>
void map_table_lines(Game& scratch, std::size_t table, std::string_view text,
                     std::vector<int>& lines) {
    g_record_lines = &lines;
    begin_loading_table(table_file_name(table));
    parse_multiline_string(scratch, text, counting_loader<kLoader, kTable>);
    end_loading_table();
    g_record_lines = nullptr;
}

// The same loaders in the same order as game_create, into a scratch game
// that is never played.
void map_record_lines(const TableTexts& texts, LoadedTables& loaded) {
    Game scratch;
    scratch.words = std::make_unique<WordTable>();
    scratch.flags = std::make_unique<FlagTable>();
    scratch.actions = std::make_unique<ActionTable>();
    scratch.rooms = std::make_unique<RoomTable>();
    scratch.room_ins = std::make_unique<RoomInTable>();
    scratch.items = std::make_unique<ItemTable>();
    auto& lines = loaded.record_lines;
    map_table_lines<load_word, &Game::words>(scratch, kWords, texts.words, lines[kWords]);
    map_table_lines<load_flag, &Game::flags>(scratch, kFlags, texts.flags, lines[kFlags]);
    map_table_lines<load_action, &Game::actions>(scratch, kActions, texts.actions, lines[kActions]);
    map_table_lines<load_room, &Game::rooms>(scratch, kRooms, texts.rooms, lines[kRooms]);
    map_table_lines<load_room_in, &Game::room_ins>(scratch, kRoomIns, texts.room_ins,
                                                   lines[kRoomIns]);
    map_table_lines<load_item, &Game::items>(scratch, kItems, texts.items, lines[kItems]);
}

std::size_t table_index(std::string_view file) {
    for (std::size_t t = 0; t < kTableCount; ++t) {
        if (file == table_file_name(t)) {
            return t;
        }
    }
    return kTableCount;
}

void split_lines(const std::string& text, std::vector<std::string>& lines,
                 std::string& unterminated) {
    std::size_t position = 0;
    for (std::size_t newline; (newline = text.find('\n', position)) != std::string::npos;) {
        lines.push_back(text.substr(position, newline - position));
        position = newline + 1;
    }
    unterminated = text.substr(position);
}

}  // namespace

const char* table_file_name(std::size_t table) {
    return table < kTableCount ? kTableFileNames[table] : "";
}

int LoadedTables::record_line(std::size_t table, std::int32_t record) const {
    const auto& lines = record_lines[table];
    const auto index = static_cast<std::size_t>(record);
    return record >= 0 && index < lines.size() ? lines[index] : 0;
}

std::string LoadedTables::path(std::size_t table) const {
    return (std::filesystem::path(folder) / table_file_name(table)).string();
}

const std::string& LoadedTables::raw_line(std::size_t table, int line) const {
    static const std::string none;
    const auto& table_lines = lines[table];
    const auto index = static_cast<std::size_t>(line - 1);
    return line >= 1 && index < table_lines.size() ? table_lines[index] : none;
}

void silence_engine_reports() {
    set_report_sink([](std::string_view) {});
}

std::unique_ptr<LoadedTables> load_tables(const TableTexts& texts) {
    auto loaded = std::make_unique<LoadedTables>();
    const std::array<std::string_view, kTableCount> views{
        texts.words, texts.flags, texts.actions, texts.rooms, texts.room_ins, texts.items};
    for (std::size_t t = 0; t < kTableCount; ++t) {
        loaded->texts[t] = std::string(views[t]);
        split_lines(loaded->texts[t], loaded->lines[t], loaded->unterminated[t]);
    }
    set_report_sink([&reports = loaded->reports](std::string_view line) {
        const LoadPosition& position = load_position();
        reports.push_back({table_index(position.table), position.line, std::string(line)});
    });
    loaded->game = game_create(texts);
    silence_engine_reports();
    map_record_lines(texts, *loaded);
    return loaded;
}

std::unique_ptr<Game> quiet_game(const TableTexts& texts) {
    silence_engine_reports();
    return game_create(texts);
}

TableTexts table_texts(const LoadedTables& loaded) {
    const auto& t = loaded.texts;
    return TableTexts{t[kWords], t[kFlags], t[kActions], t[kRooms], t[kRoomIns], t[kItems]};
}
