#!/usr/bin/env bash
# Plays the shipped walkthrough (the commands of data/actions.txt's second
# WALKTHROUGH rule, then QUIT) through greenhold-play under valgrind; fails on
# any memory error, on a definite or indirect leak, or when the story does not end.
# Then plays every player command (/undo, /restart, /save, /restore,
# /transcript, /help, and failing ones) the same way.
# Usage: scripts/valgrind_walkthrough.sh BUILD_DIR
set -uo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
play="$1/tools/greenhold-play"
if [ ! -x "$play" ]; then
    echo "valgrind: no greenhold-play at $play (build first)" >&2
    exit 2
fi
if ! command -v valgrind > /dev/null; then
    echo "valgrind: valgrind is not installed (scripts/setup.sh installs it)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The walkthrough's one source: the story's solution, then QUIT.
grep -vx QUIT "$root/tests/play/walkthrough.commands" > "$work/commands"
count=$(grep -c . "$work/commands")
if [ "$count" -lt 1 ]; then
    echo "valgrind: found no walkthrough in tests/play/walkthrough.commands" >&2
    exit 1
fi
echo QUIT >> "$work/commands"

echo "valgrind: playing the $count walkthrough commands and QUIT through $play"
valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
    --show-leak-kinds=definite,indirect --log-file="$work/valgrind.log" \
    "$play" --quiet < "$work/commands" > "$work/transcript"
status=$?
failures=0
if [ "$status" -ne 0 ]; then
    echo "valgrind: FAILED with status $status"
    cat "$work/valgrind.log"
    failures=1
else
    grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|All heap blocks' "$work/valgrind.log" |
        sed 's/^==[0-9]*== /  /'
fi

# The story's last words, then the echo of QUIT and its answer.
expected=$'Thank you for playing Greenhold! I sincerely hope you\nenjoyed it!\n>QUIT\nBye!'
actual=$(tail -n 4 "$work/transcript")
if [ "$actual" != "$expected" ]; then
    echo "valgrind: the transcript does not end with the end of the game and Bye!; its end:"
    tail -n 8 "$work/transcript" | sed 's/^/  | /'
    failures=1
fi

# Every player command, the failing ones too, in piped play (the failures
# make the status 1, so valgrind's own errors get status 99).
printf '%s\n' "open locker" "take hammer" /help "/save $work/game.save" west "/undo" "/undo 2" \
    /restart "/restore $work/game.save" "/restore $work/missing.save" "/transcript $work/t.txt" \
    look "/save /dev/full" "/undo 0" /bogus "/transcript $work/t2.txt" QUIT > "$work/player_commands"
echo "valgrind: playing every player command through $play"
XDG_DATA_HOME="$work/data" valgrind --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect \
    --log-file="$work/valgrind_commands.log" \
    "$play" --quiet < "$work/player_commands" > "$work/commands_transcript" 2> "$work/commands_errors"
status=$?
if [ "$status" -ne 1 ] || [ "$(tail -n 1 "$work/commands_transcript")" != "Bye!" ] ||
    ! cmp -s "$work/commands_transcript" "$work/t2.txt"; then
    echo "valgrind: the player commands FAILED (status $status, 1 expected for the failing ones)"
    cat "$work/valgrind_commands.log" "$work/commands_errors"
    failures=1
else
    grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|All heap blocks' \
        "$work/valgrind_commands.log" | sed 's/^==[0-9]*== /  /'
fi

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "valgrind: the walkthrough ends the game with no memory error and no leak"
echo "valgrind: every player command runs with no memory error and no leak"
