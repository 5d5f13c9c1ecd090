#!/usr/bin/env bash
# greenhold-compile from the outside, with the tools that read a source: the
# tables it writes, its errors and exit statuses, the decompiler, and
# greenhold-play and greenhold-check given a source file.
# Usage: compile_tool_test.sh greenhold-compile greenhold-play greenhold-check SOURCE_DIR
set -uo pipefail
compile=$1
play=$2
check=$3
source_dir=$4
source "$source_dir/tests/play/expectations.sh"

# The lighthouse compiles to six tables in a new folder, which play it as the
# committed tables do.
"$compile" "$source_dir/examples/lighthouse/lighthouse.story" -o "$work/lighthouse"
expect_equal "compile status" 0 "$?"
for table in words flags actions rooms room_ins items; do
    [ -s "$work/lighthouse/$table.txt" ] || fail "no $table.txt written"
done
route=$'E\nOPEN DRAWER\nTAKE KEY\nTAKE OIL\nW\nUNLOCK DOOR\nN\nU\nFILL LAMP\nLIGHT LAMP'
committed=$(printf '%s\n' "$route" | "$play" --quiet --tables "$source_dir/examples/lighthouse")
expect_equal "the compiled tables play as the committed ones" "$committed" \
    "$(printf '%s\n' "$route" | "$play" --quiet --tables "$work/lighthouse")"
expect_equal "the source plays as the committed tables" "$committed" \
    "$(printf '%s\n' "$route" | "$play" --quiet --tables "$source_dir/examples/lighthouse/lighthouse.story")"

# The shipped story's source gives the walkthrough's golden transcript.
"$play" --quiet --tables "$source_dir/data/greenhold.story" \
    < "$source_dir/tests/play/walkthrough.commands" > "$work/walkthrough.out"
cmp -s "$source_dir/tests/play/walkthrough.golden" "$work/walkthrough.out" ||
    fail "the shipped story's source does not play the golden walkthrough"

# Without -o the source is only checked.
"$compile" "$source_dir/data/greenhold.story"
expect_equal "check-only status" 0 "$?"

# Errors: on standard error at their line and column, status 1, nothing written.
printf 'room HALL "Hall."\non WAIT if DARK: "x"\non Wait: "y"\n' > "$work/broken.story"
errors=$("$compile" "$work/broken.story" -o "$work/out" 2>&1 >/dev/null)
expect_equal "error status" 1 "$?"
expect_equal "errors at their lines" \
    "$work/broken.story:2:12: error: no flag is named DARK
$work/broken.story:3:4: error: 'Wait' mixes cases: names are upper case and keywords lower case" \
    "$errors"
[ -e "$work/out" ] && fail "a source with errors wrote tables"

# greenhold-play refuses a source with errors, listing them.
out=$(printf 'LOOK\n' | "$play" --quiet --tables "$work/broken.story" 2>&1)
[[ "$out" == *"$work/broken.story:2:12: error: no flag is named DARK"* ]] ||
    fail "greenhold-play does not list the source's errors: $out"

# greenhold-check names the source line of a finding.
printf 'word TALK\nroom HALL "Hall."\non LOOK: look\n' > "$work/unused.story"
out=$("$check" --tables "$work/unused.story")
[[ "$out" == *"$work/unused.story:1: warning: no rule uses the word 'TALK'"* ]] ||
    fail "greenhold-check does not name the source line: $out"

# Usage and file problems: status 2.
"$compile" 2>/dev/null
expect_equal "no argument" 2 "$?"
"$compile" "$work/missing.story" 2>/dev/null
expect_equal "a missing source" 2 "$?"
"$compile" --decompile "$work/nowhere" 2>/dev/null
expect_equal "a missing folder" 2 "$?"

# The decompiler: the committed tables to a source, which compiles to tables
# that play alike; tables it cannot write are refused with their line.
"$compile" --decompile "$source_dir/data" -o "$work/shipped.story"
expect_equal "decompile status" 0 "$?"
"$play" --quiet --tables "$work/shipped.story" \
    < "$source_dir/tests/play/walkthrough.commands" > "$work/decompiled.out"
cmp -s "$source_dir/tests/play/walkthrough.golden" "$work/decompiled.out" ||
    fail "the decompiled shipped story does not play the golden walkthrough"
expect_equal "decompiling to standard output" "$(cat "$work/shipped.story")" \
    "$("$compile" --decompile "$source_dir/data")"
cp -r "$work/lighthouse" "$work/bad"
printf 'LOOK|IN(NOWHERE)|5|x|\n' >> "$work/bad/actions.txt"
out=$("$compile" --decompile "$work/bad" 2>&1)
expect_equal "undecompilable status" 1 "$?"
[[ "$out" == *"bad/actions.txt:"*"a condition names nothing (IN(NOWHERE))"* ]] ||
    fail "the refusal does not name the table line: $out"

version=$(sed -n 's/^project(greenhold VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
expect_equal "version" "greenhold-compile $version" "$("$compile" --version)"

finish greenhold-compile
