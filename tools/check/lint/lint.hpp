// The checks of the tables: each adds its findings to the list. Errors are
// faults the engine reports or that make a rule, description or text fail for
// certain; warnings are certain facts an author most likely did not intend.
#pragma once

#include <memory>
#include <vector>

#include "diagnostic.hpp"
#include "model/loaded_tables.hpp"
#include "report/finding.hpp"

// The lines as written, before loading: line ends, comment lines outside the
// action table, empty columns that move the later ones, word lines without
// a "|". Notes the lines that break records in `loaded.causes`.
void lint_lines(LoadedTables& loaded);

// Notes the names a broken line would have given (a word line's synonyms,
// the first column of any other), for the findings that follow from it.
void note_names_of_line(LoadedTables& loaded, std::size_t table, std::string_view line, int number,
                        LineFault fault);

// The reporter that turns every diagnostic and refusal of the engine, while
// it creates the game, into an error at the table line it was reading, with
// what the fault means in play.
std::unique_ptr<Reporter> make_load_reporter(LoadedTables& loaded);

// Reports made while entering the first room.
void lint_start(const LoadedTables& loaded, Findings& findings);

// Names in predicates and effects, rule words that cannot be typed.
void lint_names(const LoadedTables& loaded, Findings& findings);

// Texts the log cannot wrap at spaces, and numbers that are not numbers.
void lint_texts(const LoadedTables& loaded, Findings& findings);

// The verdicts over every state play can reach (symbolic_verdicts.hpp):
// given, exact, they take the place of what the lint tells from the tables
// alone about rules that never win, descriptions never shown and rooms
// never entered.
struct PlayVerdicts;

// Rooms never entered, flags never changed or tested, words no rule uses,
// synonyms and names listed twice, rooms without a description.
void lint_usage(const LoadedTables& loaded, Findings& findings,
                const PlayVerdicts* exact = nullptr);

// Synonyms no command reaches, text that is not ASCII, rooms entered with
// no description that holds.
void lint_typing(const LoadedTables& loaded, Findings& findings);

// Whether the goal (the last room) can be reached at all, as far as the
// over-approximation of play proves: an error when it cannot.
void lint_goal(const LoadedTables& loaded, Findings& findings);

// The error that says so, with the rules that lead there and what each lacks.
struct Move;
struct ReachableValues;
class GoalCondition;
Finding unreachable_goal_finding(const LoadedTables& loaded, const std::vector<Move>& moves,
                                 const ReachableValues& reach, const GoalCondition& goal);

// Rules and descriptions that can never win.
void lint_rules(const LoadedTables& loaded, Findings& findings,
                const PlayVerdicts* exact = nullptr);

// All of the above, sorted: what loading found, and the checks of the game.
Findings& lint_all(LoadedTables& loaded, const PlayVerdicts* exact = nullptr);

// Whether any room description belongs to `room`.
bool room_has_description(const Game& game, const Room& room);
