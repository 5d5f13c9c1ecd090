// Reading the lines, loading the tables through game_create with the
// checker's reporter, and noting where each record came from.
#include "model/loaded_tables.hpp"

#include <filesystem>

#include "lint/lint.hpp"
#include "util.hpp"

namespace {

// The checker plays silently: what the game says is never read.
class SilentNarrator final : public Narrator {
  public:
    void say(std::string_view) override {}
};

template <typename Table>
void note_records(const Table& table, std::string_view text, std::vector<int>& lines,
                  std::vector<std::string_view>& texts) {
    for (std::int32_t i = 0; i < table.count; ++i) {
        lines.push_back(table.entries[static_cast<std::size_t>(i)].line);
    }
    std::size_t next = 0;
    for_each_line(text, [&](std::string_view line, std::int32_t number) {
        if (next < lines.size() && lines[next] == number) {
            texts.push_back(line);
            ++next;
        }
    });
}

// The views gathered here point into `loaded.texts`, so those strings must not be changed or
// replaced while `record_texts` is in use.
void note_record_lines(LoadedTables& loaded) {
    const Game& game = *loaded.game;
    auto& lines = loaded.record_lines;
    auto& texts = loaded.record_texts;
    note_records(*game.words, loaded.texts[kWords], lines[kWords], texts[kWords]);
    note_records(*game.flags, loaded.texts[kFlags], lines[kFlags], texts[kFlags]);
    note_records(*game.actions, loaded.texts[kActions], lines[kActions], texts[kActions]);
    note_records(*game.rooms, loaded.texts[kRooms], lines[kRooms], texts[kRooms]);
    note_records(*game.room_ins, loaded.texts[kRoomIns], lines[kRoomIns], texts[kRoomIns]);
    note_records(*game.items, loaded.texts[kItems], lines[kItems], texts[kItems]);
}

}  // namespace

// The first cause noted for a name stays: a later broken line with the same name does not replace
// it. Once a table holds `kMostNames` names, further ones are dropped without notice.
void RootCauses::note(std::size_t table, std::string_view name, int line, LineFault fault) {
    auto& names = names_[table];
    if (names.size() < kMostNames && names.find(name) == names.end()) {
        names.emplace(std::string(name), Cause{line, fault});
    }
}

std::string RootCauses::because(std::size_t table, std::string_view name,
                                const std::string& path) const {
    const auto found = names_[table].find(name);
    if (found == names_[table].end()) {
        return "";
    }
    const char* what = "";
    switch (found->second.fault) {
        case LineFault::refused:
            what = ", which was refused";
            break;
        case LineFault::no_bar:
            what = ", which has no \"|\"";
            break;
        case LineFault::carriage_return:
            what = ", whose carriage return is part of the name";
            break;
        case LineFault::no_newline:
            what = ", which has no newline after it";
            break;
    }
    return "; this follows from " + path + ":" + std::to_string(found->second.line) + what;
}

std::string RootCauses::because_of_line_ends(std::size_t table, const std::string& path) const {
    return carriage_returns_only_[table] ? "; this follows from the line ends of " + path : "";
}

// A negative record, or one past the noted lines, gives 0 instead of an index out of range; the
// same holds for every record when no game could be created.
int LoadedTables::record_line(std::size_t table, std::int32_t record) const {
    const auto& lines = record_lines[table];
    const auto index = static_cast<std::size_t>(record);
    return record >= 0 && index < lines.size() ? lines[index] : 0;
}

std::string_view LoadedTables::record_text(std::size_t table, std::int32_t record) const {
    const auto& lines = record_texts[table];
    const auto index = static_cast<std::size_t>(record);
    return record >= 0 && index < lines.size() ? lines[index] : std::string_view();
}

std::string LoadedTables::path(std::size_t table) const {
    return (std::filesystem::path(folder) / std::string(table_file_name(table))).string();
}

// The texts are copied into the result first, since the line check, the game and the record views
// all work from those copies and not from the caller's `texts`.
std::unique_ptr<LoadedTables> load_tables(const TableTexts& texts, std::string folder) {
    auto loaded = std::make_unique<LoadedTables>();
    for (std::size_t t = 0; t < kTableCount; ++t) {
        loaded->texts[t] = std::string(texts.*kTableKinds[t].text);
    }
    loaded->folder = std::move(folder);
    lint_lines(*loaded);
    loaded->game = game_create(table_texts(*loaded), std::make_unique<SilentNarrator>(),
                               make_load_reporter(*loaded));
    if (loaded->game != nullptr) {
        // Reporting serves only the loading. The pointer in `reporting` is cleared together with
        // the owner, so that later play does not reach for a reporter that is gone.
        loaded->game->reporter.reset();
        loaded->game->reporting.reporter = nullptr;
        note_record_lines(*loaded);
    }
    return loaded;
}

std::unique_ptr<Game> quiet_game(const TableTexts& texts) {
    std::unique_ptr<Game> game = game_create(texts, std::make_unique<SilentNarrator>(), nullptr);
    return game;
}

// What is returned is filled from `loaded.texts` field by field, through the member pointers of
// `kTableKinds`, the reverse of the copying loop in load_tables.
TableTexts table_texts(const LoadedTables& loaded) {
    TableTexts texts;
    for (std::size_t t = 0; t < kTableCount; ++t) {
        texts.*kTableKinds[t].text = loaded.texts[t];
    }
    return texts;
}
