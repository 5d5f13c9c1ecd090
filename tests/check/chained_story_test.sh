#!/usr/bin/env bash
# Chained copies of small stories (tests/bench/chained_story.sh): the
# symbolic search's count, shortest solution and dead ends equal the
# explicit search's with every drop followed, so the relation, the variable
# order and the counts of a story in several parts are checked against a
# search state by state. Usage: chained_story_test.sh GREENHOLD_CHECK ROOT
set -euo pipefail

check=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The verdict lines both searches print alike: the shortest length, the
# dead-end count and each dead-end rule's line with its shortest commands.
verdicts() {
    sed -n -e 's/^solve: proved shortest: \([0-9,]*\) command.*/shortest \1/p' \
        -e 's/^dead-ends: \([0-9,]*\) of the \([0-9,]*\) states.*/dead \1 of \2/p' \
        -e 's/^dead-ends: none: .* every one of the \([0-9,]*\) states.*/dead none of \1/p' \
        -e 's/^\(.*actions.txt:[0-9]*\): warning: dead end: .*shortest: \(.*\)/\1 \2/p'
}

for story in examples/lighthouse tests/check/lamp_story; do
    for copies in 1 2 3; do
        tables=$work/$(basename "$story")_$copies
        bash "$root/tests/bench/chained_story.sh" "$root/$story" "$copies" "$tables"
        symbolic=$("$check" --tables "$tables" --solve --dead-ends 2>/dev/null || true)
        explicit=$("$check" --tables "$tables" --explicit --all-drops --solve --dead-ends \
                   --budget 1000000 2>/dev/null || true)
        counted=$("$check" --tables "$tables" --count 2>/dev/null |
                  sed -n 's/^count: \([0-9,]*\) states\? reachable.*/\1/p')
        stored=$(sed -n 's/^search: \([0-9,]*\) states stored in .*/\1/p' <<<"$explicit")
        what="$story x$copies"
        [ -n "$counted" ] || fail "$what: no symbolic count"
        [ "$counted" = "$stored" ] ||
            fail "$what: symbolic count '$counted', explicit search stored '$stored'"
        grep -q '^search: symbolic, over every state: ' <<<"$symbolic" ||
            fail "$what: the default run was not symbolic"
        if [ "$(verdicts <<<"$symbolic")" != "$(verdicts <<<"$explicit")" ] ||
           [ -z "$(verdicts <<<"$symbolic")" ]; then
            fail "$what: verdicts differ:"$'\n'"$(diff <(verdicts <<<"$symbolic") \
                  <(verdicts <<<"$explicit") || true)"
        fi
        echo "$what: $counted states; $(verdicts <<<"$symbolic" | head -2 | tr '\n' ' ')"
    done
done
# One copy is the story itself under other names.
original=$("$check" --tables "$root/examples/lighthouse" --count 2>/dev/null | grep '^count: ')
renamed=$("$check" --tables "$work/lighthouse_1" --count 2>/dev/null | grep '^count: ')
[ "$original" = "$renamed" ] || fail "one copy counts '$renamed', the story '$original'"

[ "$failures" -eq 0 ] || exit 1
echo "chained stories: symbolic and explicit agree"
