// The texts of the progress and diagnostic lines. A refused line's text is
// prefixed with its table file and line number ("actions.txt:12: ...").
#include "diagnostic.hpp"

#include <cstdio>

#include "action.hpp"
#include "flag.hpp"
#include "item.hpp"
#include "room.hpp"
#include "room_in.hpp"
#include "tables.hpp"
#include "word.hpp"

namespace {

// How the refusals name one record of each table.
struct RecordNames {
    std::string_view record;  // "a word"
    std::string_view table;   // "the word table"
    std::string_view plural;  // "words"
    // The table's limit as quoted in the table_full text, taken from the table's own constant so
    // that the text follows a change to it.
    std::int32_t capacity;
};

// The switch has a case for each TableId and no default, so a compiler that warns about unhandled
// enumerators points out a new table without names. The empty record below serves only values
// outside the enumeration.
RecordNames record_names(TableId table) {
    switch (table) {
        case TableId::words:
            return {"a word", "the word table", "words", kWordCapacity};
        case TableId::flags:
            return {"a flag", "the flag table", "flags", kFlagCapacity};
        case TableId::actions:
            return {"a rule", "the action table", "rules", kActionCapacity};
        case TableId::rooms:
            return {"a room", "the room table", "rooms", kRoomCapacity};
        case TableId::room_ins:
            return {"a room description", "the room description table", "entries", kRoomInCapacity};
        case TableId::items:
            return {"an item", "the item table", "items", kItemCapacity};
    }
    return {};
}

std::string missing_name(TableId table) {
    // A room description is tied to a room and has no name of its own, so the general sentence
    // would not fit it.
    if (table == TableId::room_ins) {
        return "a room description needs a room";
    }
    return std::string(record_names(table).record) + " needs a name";
}

// Only flags and items use the subject: with LAMP it gives "flag LAMP has no value column". Their
// loaders must therefore pass the record's name when they report this code.
std::string missing_columns(TableId table, const std::string& subject) {
    switch (table) {
        case TableId::flags:
            return "flag " + subject + " has no value column";
        case TableId::items:
            return "item " + subject +
                   " needs five columns (name, phrase, takeable, description, room)";
        case TableId::room_ins:
            return "a room description needs four columns (room, predicates, priority, "
                   "description)";
        default:
            return "a rule needs at least four columns (words, predicates, priority, message)";
    }
}

// For example, "a rule", 4 and "words" give "a rule holds at most 4 words".
std::string holds_at_most(std::string_view holder, std::size_t count, std::string_view what) {
    return std::string(holder) + " holds at most " + std::to_string(count) + " " +
           std::string(what);
}

// Gives only the middle of the printed line: format_diagnostic puts the position before it and ";
// line refused" after it, so these texts end without punctuation.
std::string refusal(const Diagnostic& d, TableId table) {
    const RecordNames names = record_names(table);
    switch (d.code) {
        case DiagnosticCode::missing_name:
            return missing_name(table);
        case DiagnosticCode::missing_columns:
            return missing_columns(table, d.subject);
        case DiagnosticCode::table_full:
            return holds_at_most(names.table, static_cast<std::size_t>(names.capacity),
                                 names.plural);
        case DiagnosticCode::too_many_synonyms:
            return holds_at_most("a word", kSynonymCapacity, "synonyms");
        case DiagnosticCode::too_many_words:
            return holds_at_most("a rule", kActionWordCapacity, "words");
        case DiagnosticCode::too_many_predicates:
            // Rules and room descriptions both have predicates but each has its own limit, so
            // holder and number are chosen by table; for the action table this reads "a rule holds
            // at most 10 predicates".
            return holds_at_most(
                names.record,
                table == TableId::room_ins ? kRoomInPredicateCapacity : kActionListCapacity,
                "predicates");
        case DiagnosticCode::too_many_effects:
            return holds_at_most("a rule", kActionListCapacity, "effects");
        case DiagnosticCode::control_character: {
            char byte[8];
            // The mask keeps the number to two digits, so the text with its NUL takes 5 of the 8
            // bytes. A value of 9 prints as 0x09; a negative one such as -1 prints as 0xFF instead
            // of eight digits.
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(d.value) & 0xFFu);
            return std::string("the line holds the control byte ") + byte +
                   ", which no table text may hold";
        }
        // The codes that refuse no line are formatted by format_diagnostic itself and do not get
        // here. A new refusal code needs a case above, or its line would print with an empty
        // reason.
        default:
            return {};
    }
}

std::string at_line(const Diagnostic& d) {
    // Without a table the prefix begins at the colon, as in ":0: ".
    std::string prefix = d.table ? std::string(table_kind(*d.table).file_name) : std::string();
    prefix += ':';
    prefix += std::to_string(d.line);
    prefix += ": ";
    return prefix;
}

}  // namespace

bool refuses_line(DiagnosticCode code) {
    // This rests on the order of the enumerators: those from missing_name on refuse their line,
    // those before it do not. A new code must be placed on the right side; number_out_of_range
    // stands before the border because its line is kept with a substitute number.
    return code >= DiagnosticCode::missing_name;
}

std::string format_diagnostic(const Diagnostic& d) {
    switch (d.code) {
        case DiagnosticCode::table_loaded:
            return d.table ? std::string(table_kind(*d.table).progress_line) : std::string();
        case DiagnosticCode::word_not_found:
            return "Can't find " + d.subject;
        case DiagnosticCode::flag_not_found:
            return "Couldn't find flag " + d.subject;
        case DiagnosticCode::room_not_found:
            return "Couldn't find room " + d.subject;
        case DiagnosticCode::invalid_predicate:
            return "Invalid predicate " + d.subject;
        case DiagnosticCode::invalid_predicate_type:
            return "Invalid predicate type";
        case DiagnosticCode::unknown_effect:
            return "Unknown effect " + d.subject;
        case DiagnosticCode::no_valid_room_in:
            return "Couldn't find a valid room_in";
        case DiagnosticCode::empty_room_table:
            return "rooms.txt: the room table is empty, so there is no room to start in";
        case DiagnosticCode::number_out_of_range:
            return at_line(d) + "the number " + d.subject +
                   " lies outside the 32-bit range; read as " + std::to_string(d.value);
        default:
            // The fallback to the action table only chooses the wording; at_line still prints no
            // file name when the table is unset.
            return at_line(d) + refusal(d, d.table.value_or(TableId::actions)) + "; line refused";
    }
}

void Reporting::operator()(DiagnosticCode code, std::string_view subject,
                           std::int32_t value) const {
    // A default Reporting is thus a silent one, which game_defines_word uses to look a word up
    // without printing a miss.
    if (reporter == nullptr) {
        return;
    }
    // The subject is copied into a string of its own, so a reporter may keep the Diagnostic after
    // the text behind the view is gone.
    reporter->report(Diagnostic{code, position.table, position.line, std::string(subject), value});
}
