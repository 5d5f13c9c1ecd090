// Turns what the engine reports while creating the game into errors at the
// table line it was reading, each with what the fault means in play and, for
// a name no record has, the broken line it follows from. Diagnostics are
// told apart by their code.
#include <string_view>

#include "lint/lint.hpp"
#include "lint/suggest.hpp"
#include "util.hpp"

namespace {

// The text of line `number` of a table, for reports that arrive in line
// order: each call moves on from where the last one stopped.
class LineCursor {
  public:
    explicit LineCursor(std::string_view text) : text_(text) {}

    std::string_view line(int number) {
        while (number_ < number) {
            const std::size_t newline = text_.find('\n', start_);
            if (newline == std::string_view::npos) {
                return {};
            }
            if (++number_ == number) {
                line_ = text_.substr(start_, newline - start_);
            }
            start_ = newline + 1;
        }
        return number_ == number ? line_ : std::string_view();
    }

  private:
    std::string_view text_;
    std::size_t start_ = 0;
    int number_ = 0;
    std::string_view line_;
};

// The names a refused line would have given: a word line's synonyms, or the
// first column of any other table.
template <typename Note>
void names_of_refused(std::size_t table, std::string_view line, Note&& note) {
    const std::size_t start = std::min(line.find_first_not_of('|'), line.size());
    const std::size_t end = std::min(line.find('|', start), line.size());
    if (table != kWords) {
        note(line.substr(start, end - start));
        return;
    }
    const std::string_view rest = end < line.size() ? line.substr(end + 1) : std::string_view();
    for (std::size_t at = 0; (at = rest.find_first_not_of(',', at)) != std::string_view::npos;) {
        const std::size_t stop = std::min(rest.find(',', at), rest.size());
        note(rest.substr(at, stop - at));
        at = stop;
    }
}

class LoadReporter final : public Reporter {
  public:
    explicit LoadReporter(LoadedTables& loaded) : loaded_(loaded) {
        for (std::size_t t = 0; t < kTableCount; ++t) {
            cursors_.emplace_back(loaded.texts[t]);
        }
    }

    void report(const Diagnostic& d) override;

  private:
    void refused(const Diagnostic& d, std::size_t table);
    std::string lookup_failure(const Diagnostic& d, std::size_t table) const;
    int column(const Diagnostic& d, std::size_t table);

    LoadedTables& loaded_;
    std::vector<LineCursor> cursors_;
};

// The text of a refusal or a number out of range, which the engine
// prefixes with its place ("actions.txt:12: "): a finding has it already.
std::string without_place(const Diagnostic& d) {
    const std::size_t place =
        table_file_name(table_index(*d.table)).size() + 1 + std::to_string(d.line).size() + 2;
    return format_diagnostic(d).substr(place);
}

void LoadReporter::refused(const Diagnostic& d, std::size_t table) {
    names_of_refused(table, cursors_[table].line(d.line), [&](std::string_view name) {
        loaded_.causes.note(table, name, d.line, LineFault::refused);
    });
    std::string message = without_place(d);
    if (d.code == DiagnosticCode::control_character && d.value == '\r') {
        message += "; a carriage return may only end a line, right before its newline";
    }
    loaded_.findings.error(table, d.line, message);
}

// What a lookup or parse failure means for the record being loaded.
std::string LoadReporter::lookup_failure(const Diagnostic& d, std::size_t table) const {
    const std::string text = format_diagnostic(d);
    const bool description = table == kRoomIns;
    const RootCauses& causes = loaded_.causes;
    switch (d.code) {
        case DiagnosticCode::word_not_found:
            return text + "; the rule word is no synonym of any word, so the rule never matches" +
                   causes.because(kWords, d.subject, loaded_.path(kWords)) +
                   causes.because_of_line_ends(kWords, loaded_.path(kWords));
        case DiagnosticCode::room_not_found:
            return text +
                   (description ? "; the description belongs to no room and is never shown"
                                : "; the item starts nowhere") +
                   causes.because(kRooms, d.subject, loaded_.path(kRooms)) +
                   causes.because_of_line_ends(kRooms, loaded_.path(kRooms));
        case DiagnosticCode::invalid_predicate:
            return text +
                   (description ? "; the description is never shown" : "; the rule never applies") +
                   did_you_mean_predicate(d.subject);
        case DiagnosticCode::unknown_effect:
            return text + "; the effect does nothing" + did_you_mean_effect(d.subject);
        default:
            break;
    }
    return text;
}

// Where the name or keyword concerned stands in the line: an item's room is
// its last column, everything else the first place the name stands.
int LoadReporter::column(const Diagnostic& d, std::size_t table) {
    const bool item_room = table == kItems && d.code == DiagnosticCode::room_not_found;
    return name_column(cursors_[table].line(d.line), d.subject, item_room);
}

void LoadReporter::report(const Diagnostic& d) {
    if (d.code == DiagnosticCode::table_loaded) {
        return;
    }
    Findings& findings = loaded_.findings;
    if (d.code == DiagnosticCode::empty_room_table) {
        findings.error(kRooms, 0,
                       "the room table is empty, so there is no room to start in" +
                           loaded_.causes.because_of_line_ends(kRooms, loaded_.path(kRooms)));
        return;
    }
    if (!d.table) {
        if (d.code == DiagnosticCode::no_valid_room_in) {
            loaded_.first_room_undescribed = true;  // entering the first room
        } else {
            findings.error(kTableCount, 0, format_diagnostic(d));
        }
        return;
    }
    const std::size_t table = table_index(*d.table);
    if (refuses_line(d.code)) {
        refused(d, table);
    } else if (d.code == DiagnosticCode::number_out_of_range) {
        findings.error(table, d.line, without_place(d));
    } else {
        findings.add({table, d.line, Severity::error, lookup_failure(d, table), column(d, table)});
    }
}

}  // namespace

void note_names_of_line(LoadedTables& loaded, std::size_t table, std::string_view line, int number,
                        LineFault fault) {
    names_of_refused(table, line, [&](std::string_view name) {
        loaded.causes.note(table, name, number, fault);
    });
}

std::unique_ptr<Reporter> make_load_reporter(LoadedTables& loaded) {
    return std::make_unique<LoadReporter>(loaded);
}

void lint_start(const LoadedTables& loaded, Findings& findings) {
    if (!loaded.first_room_undescribed) {
        return;
    }
    const Room& first = loaded.game->rooms->entries[0];
    if (!room_has_description(*loaded.game, first)) {
        return;  // lint_usage reports a room without any description
    }
    findings.warning(kRooms, loaded.record_line(kRooms, 0),
                     "no description of the first room " + quoted_name(first.name) +
                         " holds at the start (Couldn't find a valid room_in); the game opens "
                         "with the first line of room_ins.txt");
}
