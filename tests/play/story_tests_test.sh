#!/usr/bin/env bash
# Tests an author writes, run as an author runs them: greenhold-play --test
# replays a script in the transcript's form and reports the first answer that
# differs; --bless writes the story's answers into it.
# Usage: story_tests_test.sh PATH/TO/greenhold-play SOURCE_DIR
set -uo pipefail
play=$1
source_dir=$2
source "$source_dir/tests/play/expectations.sh"

# A small story: a hall with a key and a door north to a garden.
story="$work/story"
mkdir "$story"
printf 'LOOK|LOOK,L\nNORTH|NORTH,N\nSOUTH|SOUTH,S\nTAKE|TAKE,GET\nKEY|KEY\nOPEN|OPEN\nDOOR|DOOR\nQUIT|QUIT,Q\n' \
    > "$story/words.txt"
printf 'DOOR_OPEN|0\n' > "$story/flags.txt"
printf '%s\n' 'QUIT|*|1000|Bye!|QUIT_GAME()' 'LOOK|*|1|*|LOOK_ROOM()' \
    'TAKE KEY|ITEM_HERE(KEY)|10|You take the key.|TAKE(KEY)' \
    'OPEN DOOR|IN(HALL) & HAS_ITEM(KEY)|10|The door opens.|ENABLE(DOOR_OPEN)' \
    'NORTH|IN(HALL) & ENABLED(DOOR_OPEN)|10|You go north.|GOTO(GARDEN)' \
    'SOUTH|IN(GARDEN)|10|You go south.|GOTO(HALL)' > "$story/actions.txt"
printf 'HALL\nGARDEN\n' > "$story/rooms.txt"
printf 'HALL|*|1|A hall with a door to the north.\nGARDEN|*|1|A garden.\n' > "$story/room_ins.txt"
printf 'KEY|a key|true|A small key.|HALL\n' > "$story/items.txt"

# The shipped walkthrough's transcript is a test the shipped story passes.
out=$("$play" --test "$source_dir/tests/play/walkthrough.golden")
expect_equal "walkthrough transcript: status" 0 "$?"
expect_equal "walkthrough transcript: report" \
    "greenhold-play: $source_dir/tests/play/walkthrough.golden: 50 commands, every answer as expected" \
    "$out"

# Commands alone: the test says the opening is not what it expects...
script="$work/garden.test"
printf '>take key\n>OPEN DOOR\n>NORTH\n' > "$script"
out=$("$play" --tables "$story" --test "$script")
expect_equal "unblessed script: status" 1 "$?"
expect_equal "unblessed script: the first difference" \
    "$script:1: the opening differs
  expected: (no more lines)
  got:      A hall with a door to the north." "$out"

# ...blessing writes the answers in, and then the test passes.
out=$("$play" --tables "$story" --test "$script" --bless)
expect_equal "bless: status" 0 "$?"
expect_equal "bless: report" "greenhold-play: $script: blessed the answers to 3 commands" "$out"
expect_equal "bless: the script holds the answers" \
    "A hall with a door to the north.
There is a key here.
>take key
You take the key.
>OPEN DOOR
The door opens.
>NORTH
You go north.
A garden." "$(cat "$script")"
out=$("$play" --tables "$story" --test "$script")
expect_equal "blessed script: status" 0 "$?"
expect_equal "blessed script: report" \
    "greenhold-play: $script: 3 commands, every answer as expected" "$out"

# A changed rule: the first answer that differs, with its line.
sed 's/The door opens./The door creaks open./' "$story/actions.txt" > "$work/actions.txt"
cp "$work/actions.txt" "$story/actions.txt"
out=$("$play" --tables "$story" --test "$script")
expect_equal "changed answer: status" 1 "$?"
expect_equal "changed answer: the line and both texts" \
    "$script:6: the answer to >OPEN DOOR differs
  expected: The door opens.
  got:      The door creaks open." "$out"

# An answer with a line more, or a line less, than the script expects.
printf 'A hall with a door to the north.\nThere is a key here.\n>LOOK\nA hall with a door to the north.\n' \
    > "$work/short.test"
out=$("$play" --tables "$story" --test "$work/short.test")
expect_equal "a line more: status" 1 "$?"
expect_equal "a line more: where" "$work/short.test:5: the answer to >LOOK differs
  expected: (no more lines)
  got:      There is a key here." "$out"

# Commands after the story ended.
printf 'A hall with a door to the north.\nThere is a key here.\n>QUIT\nBye!\n>LOOK\n' \
    > "$work/after.test"
out=$("$play" --tables "$story" --test "$work/after.test")
expect_equal "after the end: status" 1 "$?"
expect_equal "after the end: where" "$work/after.test:5: the story ended before >LOOK" "$out"

# Bytes of the script that a terminal would act on are shown escaped.
printf 'A hall\033[2J\n' > "$work/escape.test"
out=$("$play" --tables "$story" --test "$work/escape.test")
expect_equal "escapes: status" 1 "$?"
expect_equal "escapes: shown" "$work/escape.test:1: the opening differs
  expected: A hall\\x1B[2J
  got:      A hall with a door to the north." "$out"

# A script that cannot be read, and --bless alone.
"$play" --test "$work/missing.test" > /dev/null 2> "$work/err"
expect_equal "missing script: status" 1 "$?"
grep -q "cannot read the test $work/missing.test" "$work/err" || fail "missing script: says why"
"$play" --bless > /dev/null 2>&1
expect_equal "--bless alone: status" 2 "$?"

finish "story tests"
