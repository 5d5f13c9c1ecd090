#!/usr/bin/env bash
# greenhold-play from the outside: the walkthrough transcript, how typed
# lines become commands, the ways it ends, and reading tables from a folder.
# Usage: play_test.sh PATH/TO/greenhold-play SOURCE_DIR
set -uo pipefail
play=$1
source_dir=$2
here="$source_dir/tests/play"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

expect_equal() {  # name expected actual
    if [ "$2" != "$3" ]; then
        fail "$1"
        diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | head -20
    fi
}

# The walkthrough gives the golden transcript and ends with status 0.
"$play" --quiet < "$here/walkthrough.commands" > "$work/walkthrough.out"
status=$?
expect_equal "walkthrough status" 0 "$status"
if ! cmp -s "$here/walkthrough.golden" "$work/walkthrough.out"; then
    fail "walkthrough transcript differs from the golden one"
    diff "$here/walkthrough.golden" "$work/walkthrough.out" | head -20
fi

# Typed lines: letters upper-cased, other characters dropped.
out=$(printf 'open locker!\n  take, hammer.\n' | "$play" --quiet | grep '^>')
expect_equal "lines are typed as keys" $'>OPEN LOCKER\n>  TAKE HAMMER' "$out"

# A 100-character line keeps 80 characters, wrapped like any other text.
long=$(printf 'a%.0s' $(seq 100))
out=$(printf '%s\n' "$long" | "$play" --quiet | tail -n 5)
a59=$(printf 'A%.0s' $(seq 59))
a60=$(printf 'A%.0s' $(seq 60))
a21=$(printf 'A%.0s' $(seq 21))
a20=$(printf 'A%.0s' $(seq 20))
expect_equal "a 100-character line" ">$a59"$'\n'"$a21"$'\n'"I don't know how to"$'\n'"$a60"$'\n'"$a20" "$out"

# End of input without QUIT ends with status 0 after the last answer.
out=$(printf 'i' | "$play" --quiet | tail -n 2)
status=$?
expect_equal "end of input without a newline or QUIT" $'>I\nYour inventory is empty.' "$out"
expect_equal "end of input status" 0 "$status"

# QUIT ends the game before the rest of the input.
out=$(printf 'QUIT\nLOOK\n' | "$play" --quiet | tail -n 2)
expect_equal "QUIT ends at once" $'>QUIT\nBye!' "$out"

# Without --quiet the progress lines go to standard error, in load order.
err=$(printf '' | "$play" 2>&1 >/dev/null)
expect_equal "progress lines on standard error" \
    $'loaded words\nloaded flags\nloaded actions\nloaded rooms\nloaded room ins\nloaded items' "$err"

# --tables plays the six files of a folder.
mkdir "$work/tables"
cp "$source_dir"/data/*.txt "$work/tables/"
"$play" --quiet --tables "$work/tables" < "$here/walkthrough.commands" > "$work/tables.out"
cmp -s "$here/walkthrough.golden" "$work/tables.out" || fail "--tables with the shipped files"

# A missing table file is named, with status 2, and nothing is played.
rm "$work/tables/room_ins.txt"
out=$(printf 'LOOK\n' | "$play" --tables "$work/tables" 2> "$work/err")
status=$?
expect_equal "missing table status" 2 "$status"
expect_equal "missing table plays nothing" "" "$out"
grep -q 'room_ins.txt' "$work/err" || fail "the error names the missing file: $(cat "$work/err")"

# --help and --version answer and exit 0; an unknown argument is status 2.
"$play" --help | grep -q -- '--tables DIR' || fail "--help describes --tables"
"$play" --version | grep -q '^greenhold-play ' || fail "--version"
"$play" --bogus < /dev/null > /dev/null 2>&1
expect_equal "unknown argument status" 2 "$?"

if [ "$failures" -gt 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "greenhold-play: all checks passed"
