// Action rules: reading the action table, and the priority search of
// find_action with predicates evaluated after each matching word.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "action.hpp"
#include "engine_game.hpp"
#include "game.hpp"
#include "report_checks.hpp"
#include "worlds.hpp"

namespace {

using Lines = std::vector<std::string>;

// Loads small action tables into a game and checks them from two sides: what records the reader
// makes of each line, and which rule a typed command then picks. The constants are positions in
// the word table that rule_world supplies, so their order must follow that table; NONE marks a
// slot whose word was not found. The reading tests compare loaded rules with expected shapes. The
// choosing tests hand rows to check_commands, and the reports in those rows reveal which words
// were looked up and which predicates were evaluated.
enum WordIndex { LOOK, TAKE, BOX, PUSH, BUTTON, HASH, NONE = -1 };

// ---- Reading ---------------------------------------------------------------

TEST(ActionTable, LinesReadAsWordsPredicatesPriorityMessageEffects) {
    // Holds the argument as a std::string and has a defaulted comparison, so that whole vectors of
    // effects can be compared at once.
    struct EffectShape {
        EffectType type;
        std::string argument;
        bool operator==(const EffectShape&) const = default;
    };
    // What one loaded rule should look like. Predicates are given by type alone; their arguments
    // show only through the commands of the later tests.
    struct Shape {
        std::vector<int> words;  // word-table indices, NONE for an empty slot
        std::vector<PredicateType> predicates;
        std::int32_t priority;
        std::string message;
        std::vector<EffectShape> effects;
    };
    // One table text, the rules it should load in order, and the reports it should cause. A
    // refused line adds a report but no rule, so later rules move up: after the five-word line is
    // refused, "Next." is the second entry.
    struct Case {
        std::string text;
        std::vector<Shape> rules;
        Lines reports;
    };
    // The priority 3000000000 does not fit 32 bits and is read as this value, 2147483647; the rule
    // is kept and the number reported.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Runs of "|" count as one separator, even at the start of a line, so
    // "||LOOK||*||1||*||LOOK_ROOM()||ignored" has six columns, of which the sixth is unused.
    // Priorities are read as far as they are numeric: " -5x" gives -5 and "abc" gives 0. A
    // carriage return is not stripped and ends up in the last column. Unknown words, predicates
    // and effects keep their place in the rule as empty or invalid entries, while too many of them
    // refuse the line before parsing, which is why FOO in an eleven-entry list brings no report of
    // its own.
    const std::vector<Case> cases = {
        {"LOOK|*|1|You look.\n", {{{LOOK}, {PREDICATE_ANY}, 1, "You look.", {}}}, {}},
        {"LOOK|*|1|You look.|\n", {{{LOOK}, {PREDICATE_ANY}, 1, "You look.", {}}}, {}},
        {"||LOOK||*||1||*||LOOK_ROOM()||ignored\n",
         {{{LOOK}, {PREDICATE_ANY}, 1, "*", {{EFFECT_LOOK_ROOM, ""}}}},
         {}},
        {"  L   LOOK  GET |*|1|M\n", {{{LOOK, LOOK, TAKE}, {PREDICATE_ANY}, 1, "M", {}}}, {}},
        {"LOOK|IN(HUT)&ENABLED(F)|1|M|ENABLE(F)&&  DISABLE(G) &\n",
         {{{LOOK},
           {PREDICATE_IN, PREDICATE_ENABLED},
           1,
           "M",
           {{EFFECT_ENABLE, "F"}, {EFFECT_DISABLE, "G"}}}},
         {}},
        {"LOOK|*| -5x|M\n", {{{LOOK}, {PREDICATE_ANY}, -5, "M", {}}}, {}},
        {"LOOK|*|abc|M\n", {{{LOOK}, {PREDICATE_ANY}, 0, "M", {}}}, {}},
        {"LOOK|*|1|M\r\n", {{{LOOK}, {PREDICATE_ANY}, 1, "M\r", {}}}, {}},
        {"LOOK|*|1|M|ENABLE(F\r\n",
         {{{LOOK}, {PREDICATE_ANY}, 1, "M", {{EFFECT_ENABLE, "F\r"}}}},
         {}},
        {"LOOK NOPE|*|1|M\n", {{{LOOK, NONE}, {PREDICATE_ANY}, 1, "M", {}}}, {"Can't find NOPE"}},
        {"LOOK|FOO|1|M|*\n",
         {{{LOOK}, {PREDICATE_INVALID}, 1, "M", {{EFFECT_INVALID, ""}}}},
         {"Invalid predicate FOO", "Unknown effect *"}},
        {"LOOK|*|3000000000|M\n",
         {{{LOOK}, {PREDICATE_ANY}, kMax, "M", {}}},
         {"actions.txt:1: ..."}},
        // Blank and "#" lines are no rules; a blank before "#" is.
        {"#LOOK|*|1|Comment.\n\nLOOK|*|2|Rule.\n# more\n",
         {{{LOOK}, {PREDICATE_ANY}, 2, "Rule.", {}}},
         {}},
        {" #|*|1|Hashed.\n", {{{HASH}, {PREDICATE_ANY}, 1, "Hashed.", {}}}, {}},
        {" |*|1|Wordless.\n", {{{}, {PREDICATE_ANY}, 1, "Wordless.", {}}}, {}},
        // Four words fit; five refuse the line whole, without looking any up.
        {"LOOK TAKE BOX BUTTON|*|1|Four.\nA B C D E|*|1|Five.\nLOOK|*|2|Next.\n",
         {{{LOOK, TAKE, BOX, BUTTON}, {PREDICATE_ANY}, 1, "Four.", {}},
          {{LOOK}, {PREDICATE_ANY}, 2, "Next.", {}}},
         {"actions.txt:2: ..."}},
        // Fewer than four columns, or nothing but separators: refused.
        {"# comment\n\nLOOK|*|1\nLOOK|*\n|||\nLOOK|*|1|Ok.\n",
         {{{LOOK}, {PREDICATE_ANY}, 1, "Ok.", {}}},
         {"actions.txt:3: ...", "actions.txt:4: ...", "actions.txt:5: ..."}},
        // Columns longer than 199 characters are read whole.
        {"LOOK" + std::string(200, ' ') + "BOX|IN(HUT)" + std::string(200, '&') +
             "ENABLED(ON)|1|M|ENABLE(F)" + std::string(200, ' ') + "DISABLE(G)\n",
         {{{LOOK, BOX},
           {PREDICATE_IN, PREDICATE_ENABLED},
           1,
           "M",
           {{EFFECT_ENABLE, "F"}, {EFFECT_DISABLE, "G"}}}},
         {}},
        // Ten predicates or effects fit; eleven refuse the line, unparsed.
        {"LOOK|* * * * * * * * * *|1|Ten.|( ( ( ( ( ( ( ( ( (\n"
         "LOOK|FOO * * * * * * * * * *|1|Eleven predicates.\n"
         "LOOK|*|1|Eleven effects.|FOO ( ( ( ( ( ( ( ( ( (\n",
         {{{LOOK},
           std::vector<PredicateType>(10, PREDICATE_ANY),
           1,
           "Ten.",
           std::vector<EffectShape>(10, EffectShape{EFFECT_NONE, ""})}},
         {"actions.txt:2: ...", "actions.txt:3: ..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Must exist before make_game, because the reports under test are made while the tables
        // load.
        CapturedReports captured;
        const auto game = make_game(rule_world(c.text));
        expect_reports(table_reports(captured.take(), "loaded actions"), c.reports);
        const ActionTable& table = *game->actions;
        // Stops the test on a wrong count, since the loop below would otherwise compare entries
        // that were never loaded.
        ASSERT_EQ(table.count, static_cast<std::int32_t>(c.rules.size()));
        for (std::size_t i = 0; i < c.rules.size(); ++i) {
            const Action& rule = table.entries[i];
            const Shape& want = c.rules[i];
            // A word that was not found still counts: "LOOK NOPE" has a word_count of 2 with a
            // null second slot.
            EXPECT_EQ(rule.word_count, static_cast<std::int32_t>(want.words.size()));
            // Runs over the full capacity, not just the expected words, so that unused slots are
            // checked to be null.
            for (std::size_t w = 0; w < kActionWordCapacity; ++w) {
                const Word* expected =
                    w < want.words.size() && want.words[w] != NONE
                        ? &game->words->entries[static_cast<std::size_t>(want.words[w])]
                        : nullptr;
                // Compares addresses, not names: a synonym must lead to the very record of its
                // word, as "L" does to that of LOOK.
                EXPECT_EQ(rule.words[w], expected) << "word " << w;
            }
            std::vector<PredicateType> predicates;
            for (const Predicate& predicate : rule.predicates) {
                predicates.push_back(predicate.type);
            }
            EXPECT_EQ(predicates, want.predicates);
            EXPECT_EQ(rule.priority, want.priority);
            EXPECT_EQ(std::string_view(rule.message), want.message);
            std::vector<EffectShape> effects;
            for (const Effect& effect : rule.effects) {
                effects.push_back({effect.type, effect.argument});
            }
            EXPECT_EQ(effects, want.effects);
        }
    }
}

TEST(ActionTable, LinesPastOneThousandRulesAreRefused) {
    std::string text;
    // The bound is inclusive, giving 1001 lines with priorities 0 to 1000. The last line is one
    // too many, and it is the one that would win if it were loaded.
    for (int i = 0; i <= 1000; ++i) {
        text += "LOOK|*|" + std::to_string(i) + "|Rule " + std::to_string(i) + ".\n";
    }
    CapturedReports captured;
    const auto game = make_game(rule_world(text));
    expect_reports(table_reports(captured.take(), "loaded actions"), {"actions.txt:1001: ..."});
    EXPECT_EQ(game->actions->count, 1000);
    // The refused line had the highest priority; the best loaded one wins.
    run(*game, "LOOK");
    EXPECT_EQ(said(*game).back(), "Rule 999.");
}

// ---- Choosing --------------------------------------------------------------

TEST(FindAction, TheHighestValidPriorityWinsAndTiesGoToTheLaterRule) {
    // Each row gives a name, the rules, the commands, the answers and the reports. The results are
    // those of a running best that begins at -1 and is replaced by a valid rule of equal or higher
    // priority: hence -1 can win, -2 cannot, and the later of two equals wins. In the Base,
    // Failing, Later row, Base sets the best to 1, Failing is dropped because its flag is off, and
    // Later raises it to 2.
    check_commands({
        {"tie: later rule", "LOOK|*|1|First.\nLOOK|*|1|Second.\n", {"LOOK"}, {"Second."}, {}},
        {"tie: later rule even when the earlier is more specific",
         "LOOK|IN(HUT) & ENABLED(ON)|1|Specific.\nLOOK|*|1|General.\n",
         {"LOOK"},
         {"General."},
         {}},
        {"higher priority on an earlier line",
         "LOOK|*|5|High.\nLOOK|*|1|Low.\n",
         {"LOOK"},
         {"High."},
         {}},
        {"a failing variant hides nothing after it",
         "LOOK|*|1|Base.\nLOOK|ENABLED(OFF)|2|Failing.\nLOOK|*|2|Later.\n",
         {"LOOK"},
         {"Later."},
         {}},
        {"a holding variant wins",
         "LOOK|*|1|Base.\nLOOK|IN(HUT) & ENABLED(ON)|2|Variant.\nLOOK|IN(YARD)|3|Yard.\n",
         {"LOOK"},
         {"Variant."},
         {}},
        {"below -1 never wins", "LOOK|*|-2|Never.\n", {"LOOK"}, {"I don't know how to LOOK"}, {}},
        {"exactly -1 can win", "LOOK|*|-1|Minus one.\n", {"LOOK"}, {"Minus one."}, {}},
        {"-1 ties go to the later rule",
         "LOOK|*|-1|First.\nLOOK|*|-1|Second.\n",
         {"LOOK"},
         {"Second."},
         {}},
        {"no rule at all", "", {"LOOK"}, {"I don't know how to LOOK"}, {}},
    });
}

// A rule decides how many slots are compared, so extra typed words do not stop it from matching,
// though those among the first four pieces are still looked up and reported. Slot positions are
// fixed: in "FOO TAKE BOX" the unknown FOO keeps slot 0 and TAKE stays in slot 1, so the rule TAKE
// BOX fails. Two words that were both not found do not count as equal, which is why "LOOK NOPE"
// typed against the rule "LOOK NOPE" falls through to plain LOOK despite the priority of 9.
TEST(FindAction, WordsMatchSlotBySlotAsWordRecords) {
    check_commands({
        {"typed words beyond the rule's count are ignored",
         "LOOK|*|1|Look.\n",
         {"LOOK BOX", "LOOK NOPE"},
         {"Look.", "Look."},
         {"Can't find NOPE"}},
        {"a command shorter than the rule fails",
         "LOOK BOX|*|1|Box.\n",
         {"LOOK"},
         {"I don't know how to LOOK"},
         {}},
        {"one word against one- and two-word rules",
         "LOOK|*|1|Look.\nLOOK BOX|*|1|Box.\n",
         {"LOOK", "LOOK BOX"},
         {"Look.", "Box."},
         {}},
        {"the later one-word rule ties with the two-word rule",
         "LOOK BOX|*|1|Box.\nLOOK|*|1|Look.\n",
         {"LOOK BOX"},
         {"Look."},
         {}},
        {"word order matters",
         "TAKE BOX|*|1|Taken.\n",
         {"BOX TAKE"},
         {"I don't know how to BOX TAKE"},
         {}},
        {"an unmatched first piece shifts nothing",
         "TAKE BOX|*|1|Taken.\n",
         {"FOO TAKE BOX"},
         {"I don't know how to FOO TAKE BOX"},
         {"Can't find FOO"}},
        {"synonyms on the typed side",
         "PUSH BUTTON|*|1|Click.\nLOOK|*|1|Look.\n",
         {"PRESS BUTTON", "L"},
         {"Click.", "Look."},
         {}},
        {"synonyms on the rule side",
         "PRESS BUTTON|*|1|Click.\nGET CRATE|*|1|Got.\n",
         {"PUSH BUTTON", "TAKE BOX"},
         {"Click.", "Got."},
         {}},
        {"a synonym listed twice is the earlier word on both sides",
         "HIT|*|1|Attacked.\nSTRIKE|*|1|Struck.\n",
         {"ATTACK", "HIT", "STRIKE"},
         {"Attacked.", "Attacked.", "Struck."},
         {}},
        {"a fifth typed word is never looked up",
         "LOOK|*|1|Look.\n",
         {"LOOK A B C D E"},
         {"Look."},
         {"Can't find A", "Can't find B", "Can't find C"}},
        {"a rule word that matched nothing never matches",
         "LOOK NOPE|*|9|Never.\nLOOK|*|1|Look.\nNOPE|*|9|Never.\n",
         {"LOOK NOPE", "NOPE"},
         {"Look.", "I don't know how to NOPE"},
         {"Can't find NOPE", "Can't find NOPE"}},
        {"a rule without words never matches",
         " |*|5|Wordless.\nLOOK|*|1|Look.\n",
         {"LOOK", "BOX"},
         {"Look.", "I don't know how to BOX"},
         {}},
        {"a rule written with a blank before \"#\"", " #|*|1|Hashed.\n", {"#"}, {"Hashed."}, {}},
    });
}

// find_action looks the first four pieces up ("Can't find" for each miss),
// then walks the rules; a rule's predicates are evaluated, all of them, after
// each of its words that matches, and the rule is dropped at the first word
// that fails or after which a predicate fails. Rules below the running best
// are not looked at.
TEST(FindAction, DiagnosticsFollowTheOrderOfTheSearch) {
    // No flag is called GHOST, so each evaluation of this predicate leaves one report and fails.
    // Counting the reports therefore counts the evaluations.
    const std::string two_words = "LOOK BOX|ENABLED(GHOST)|1|Never.\n";
    // In the row with five pieces, NOPE and ZZZ are reported first and QQQ, the fifth, is never
    // looked up. The first two rules then match LOOK and fail on G1 and G2; the third passes "*"
    // but finds no BOX in slot 1; the last differs in its first word, so G3 is not reported. In
    // the High row, the FOO rule is still evaluated after High because its priority equals the
    // running best, while a lower one at that point would be passed over.
    check_commands({
        {"both words match: evaluated once, after the first",
         two_words,
         {"LOOK BOX"},
         {"I don't know how to LOOK BOX"},
         {"Couldn't find flag GHOST"}},
        {"first word only",
         two_words,
         {"LOOK"},
         {"I don't know how to LOOK"},
         {"Couldn't find flag GHOST"}},
        {"first word matches, second differs",
         two_words,
         {"LOOK TAKE"},
         {"I don't know how to LOOK TAKE"},
         {"Couldn't find flag GHOST"}},
        {"first word differs: nothing evaluated",
         two_words,
         {"BOX LOOK"},
         {"I don't know how to BOX LOOK"},
         {}},
        {"holding predicates, failing second word",
         "LOOK BOX|ENABLED(ON) & IN(HUT)|1|Box.\n",
         {"LOOK TAKE"},
         {"I don't know how to LOOK TAKE"},
         {}},
        {"every predicate is evaluated after one fails",
         "LOOK|ENABLED(G1) & ENABLED(OFF) & ENABLED(G2) & FOO|1|Never.\n",
         {"LOOK"},
         {"I don't know how to LOOK"},
         {"Couldn't find flag G1", "Couldn't find flag G2", "Invalid predicate type"}},
        {"a rule below the running best is not evaluated",
         "LOOK|*|5|High.\nLOOK|ENABLED(GHOST)|1|Low.\n",
         {"LOOK"},
         {"High."},
         {}},
        {"a rule before the best one is evaluated",
         "LOOK|ENABLED(GHOST)|1|Low.\nLOOK|*|5|High.\nLOOK|FOO|5|Invalid.\n",
         {"LOOK"},
         {"High."},
         {"Couldn't find flag GHOST", "Invalid predicate type"}},
        {"pieces first, then the rules in table order",
         "LOOK|ENABLED(G1)|1|Never.\nLOOK BOX|ENABLED(G2)|1|Never.\nLOOK BOX|*|1|Box.\n"
         "BOX|ENABLED(G3)|1|Never.\n",
         {"LOOK NOPE BOX ZZZ QQQ"},
         {"I don't know how to LOOK NOPE BOX ZZZ QQQ"},
         {"Can't find NOPE", "Can't find ZZZ", "Couldn't find flag G1", "Couldn't find flag G2"}},
        {"each command evaluates anew",
         two_words,
         {"LOOK", "L"},
         {"I don't know how to LOOK", "I don't know how to L"},
         {"Couldn't find flag GHOST", "Couldn't find flag GHOST"}},
    });
}

}  // namespace
