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

# --- Player commands in piped play ---------------------------------------------
export HOME="$work/home" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME"

# /undo takes back moves, never LOOK or a word the story does not know.
out=$(printf 'open locker\ntake hammer\nlook\nxyzzy\n/undo\ni\n/undo 5\ni\n' | "$play" --quiet)
status=$?
expect_equal "undo: status" 0 "$status"
expect_equal "undo: what it says" $'>/undo\nTook back 1 move.\n>/undo 5\nTook back all 1 move: this is the start.' \
    "$(grep -e '^>/' -e '^Took back' <<< "$out")"
expect_equal "undo: back to the start" "Your inventory is empty." "$(tail -n 1 <<< "$out")"

# /save and /restore, by default in $XDG_DATA_HOME/greenhold/saves.
out=$(printf 'open locker\ntake hammer\n/save\n/restart\ni\n/restore\ni\n' | "$play" --quiet)
expect_equal "save and restore: status" 0 "$?"
save=$(ls "$XDG_DATA_HOME"/greenhold/saves/*.save 2> /dev/null)
grep -qx "Saved in $save." <<< "$out" || fail "save: says where ($save)"
grep -qx "Restored $save." <<< "$out" || fail "restore: says from where"
expect_equal "save and restore: the game" $'Your inventory is empty.\nYou have a hammer.' \
    "$(grep -e '^Your inventory' -e '^You have' <<< "$out")"
expect_equal "a save names its version and story" "greenhold-save 2" "$(head -n 1 "$save")"
# Without XDG_DATA_HOME the default save is in ~/.local/share.
printf '/save\n' | env -u XDG_DATA_HOME "$play" --quiet > /dev/null
[ -f "$HOME/.local/share/greenhold/saves/$(basename "$save")" ] ||
    fail "save falls back to ~/.local/share/greenhold/saves"

# A failed player command says why on standard error, the game goes on, and
# the status at the end of input is 1.
cp "$save" "$work/kept.save"
mkdir "$work/folder.save"
out=$(printf '/undo\n/restore %s\n/restore %s\n/save %s\n/save /dev/full\n/bogus\n/undo x\nopen locker\n' \
    "$work/missing.save" "$work/folder.save" "$work/folder.save" | "$play" --quiet 2> "$work/err")
status=$?
expect_equal "failed player commands: status" 1 "$status"
expect_equal "failed player commands: the game goes on" "hammer" "$(tail -n 1 <<< "$out")"
expect_equal "failed player commands: each says why" \
"greenhold-play: /undo: nothing to take back; this is the start
greenhold-play: /restore: cannot read $work/missing.save: No such file or directory; the game goes on as it was
greenhold-play: /restore: cannot read $work/folder.save: Is a directory; the game goes on as it was
greenhold-play: /save: cannot save in $work/folder.save: Is a directory; an earlier save there is kept as it was
greenhold-play: /save: cannot save in /dev/full: it is not a regular file; an earlier save there is kept as it was
greenhold-play: no player command /bogus; /help lists them
greenhold-play: /undo takes a number of moves, 1 or more" "$(cat "$work/err")"
[ -c /dev/full ] || fail "/save /dev/full left /dev/full a device"

# A restore is a move, also of a game that had ended: it says so, a story
# line is refused (status 1), and /undo takes the restore back.
printf 'open locker\ntake hammer\n/save %s\nquit\n' "$work/ended.save" | "$play" --quiet > /dev/null
sed -i 's/^quit 0$/quit 1/' "$work/ended.save"
out=$(printf 'west\n/restore %s\nlook\n/undo\ni\n' "$work/ended.save" | "$play" --quiet 2> "$work/err")
status=$?
expect_equal "an ended save: status" 1 "$status"
grep -qx 'The saved game had ended: undo goes back to before the restore, restart plays the story again.' <<< "$out" ||
    fail "an ended save: says that it had ended"
expect_equal "an ended save: a story line is refused" \
    "greenhold-play: the story has ended; undo goes back, restart plays it again" "$(cat "$work/err")"
expect_equal "an ended save: /undo goes back to before the restore" \
    $'>/undo\nTook back 1 move.' "$(grep -A1 -x '>/undo' <<< "$out")"
expect_equal "an ended save: the game goes on" "Your inventory is empty." "$(tail -n 1 <<< "$out")"

# Refused save texts are quoted with their control bytes escaped, and a
# carriage return is named.
printf 'greenhold-save \033[2J\a\nstory x\n' > "$work/escape.save"
printf '/restore %s\n' "$work/escape.save" | "$play" --quiet > /dev/null 2> "$work/err"
expect_equal "control bytes in a save are escaped" \
    "greenhold-play: /restore: cannot restore $work/escape.save: the save is of another version (\"greenhold-save \\x1b[2J\\x07\"); this program reads \"greenhold-save 2\" and \"greenhold-save 1\"; the game goes on as it was" \
    "$(cat "$work/err")"
sed 's/$/\r/' "$work/ended.save" > "$work/crlf.save"
printf '/restore %s\n' "$work/crlf.save" | "$play" --quiet > /dev/null 2> "$work/err"
grep -qF 'the save'"'"'s lines end in a carriage return and a newline ("greenhold-save 2\r")' "$work/err" ||
    fail "a CRLF save names the carriage return: $(cat "$work/err")"

# A save of version 1, as the earlier release wrote it, still restores.
printf 'greenhold-save 1\nstory ada0a0fd0693a079\nroom 2\nquit 0\nvisited 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nflags 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nitems - I - - R7 - - -\n' > "$work/v1.save"
out=$(printf '/restore %s\ni\n' "$work/v1.save" | "$play" --quiet)
expect_equal "a version 1 save restores" "You have a barrel of water." "$(tail -n 1 <<< "$out")"
# The story's own save of version 1, named by its fingerprint, is restored
# while there is no newer one.
mkdir -p "$work/v1data/greenhold/saves"
cp "$work/v1.save" "$work/v1data/greenhold/saves/ada0a0fd0693a079.save"
out=$(printf '/restore\ni\n' | XDG_DATA_HOME="$work/v1data" "$play" --quiet)
expect_equal "the story's version 1 save restores" "You have a barrel of water." "$(tail -n 1 <<< "$out")"

# A story edited since its save keeps the save: a message fixed, a room
# added, nothing renamed; a room the save stands in that is gone is refused
# by name.
mkdir "$work/edited"
cp "$source_dir"/data/*.txt "$work/edited/"
printf 'west\ntake barrel\n/save\n' | "$play" --quiet --tables "$work/edited" > /dev/null
sed -i 's/you take it with you\./you take it along!/' "$work/edited/actions.txt"
printf 'ATTIC\n' >> "$work/edited/rooms.txt"
out=$(printf '/restore\ni\n' | "$play" --quiet --tables "$work/edited" 2> "$work/err")
expect_equal "an edited story: the save restores" "You have a barrel of water." "$(tail -n 1 <<< "$out")"
grep -qx 'The save was made with another version of this story.' <<< "$out" ||
    fail "an edited story: says the save is of another version"
sed -i 's/^WEST_YARD$/WESTERN_YARD/' "$work/edited/rooms.txt"
printf '/restore\n' | "$play" --quiet --tables "$work/edited" > /dev/null 2> "$work/err"
grep -q 'the save names the room "WEST_YARD", which the story does not have; the game goes on as it was$' \
    "$work/err" || fail "a room gone: refused by name: $(cat "$work/err")"

# /transcript writes every line shown so far, then goes on appending.
printf 'open locker\n/transcript %s\ntake hammer\nQUIT\n' "$work/transcript" |
    "$play" --quiet > "$work/shown"
cmp -s "$work/shown" "$work/transcript" || fail "transcript: the same lines as shown"
printf '/transcript %s\n' "$work/no/such/folder/t" | "$play" --quiet > /dev/null 2> "$work/err"
expect_equal "transcript: a folder that is not there" 1 "$?"
grep -q 'cannot write .*/no/such/folder/t: No such file or directory' "$work/err" ||
    fail "transcript: says why: $(cat "$work/err")"

# A player command line longer than any path is refused whole.
printf '/save %s\nlook\n' "$(head -c 5000 /dev/zero | tr '\0' a)" | "$play" --quiet > /dev/null 2> "$work/err"
expect_equal "an overlong player command: status" 1 "$?"
grep -q 'longer than' "$work/err" || fail "an overlong player command: says why"

# --- Failing output and input -------------------------------------------------
"$play" --quiet < "$here/walkthrough.commands" > /dev/full 2> "$work/err"
expect_equal "a full standard output: status" 1 "$?"
expect_equal "a full standard output: why" \
    "greenhold-play: cannot write standard output: No space left on device" "$(cat "$work/err")"

# Far more output than a pipe holds, so the writes go on after head has gone
# whatever the timing.
yes look | head -n 5000 > "$work/looks"
status=$(trap '' PIPE; "$play" --quiet < "$work/looks" 2> "$work/err" | head -n 1 > /dev/null;
    echo "${PIPESTATUS[0]}")
expect_equal "a closed pipe with SIGPIPE ignored: status" 1 "$status"
grep -q 'cannot write standard output: Broken pipe' "$work/err" || fail "a closed pipe: why"

"$play" --quiet < / > /dev/null 2> "$work/err"
expect_equal "a folder as standard input: status" 1 "$?"
expect_equal "a folder as standard input: why" \
    "greenhold-play: cannot read standard input: Is a directory" "$(cat "$work/err")"

"$play" --help > /dev/full 2> "$work/err"
expect_equal "--help to a full output: status" 1 "$?"
grep -q 'cannot write standard output: No space left on device' "$work/err" ||
    fail "--help to a full output: why"

# --- Table files: only regular files below 16 MB, never waited on -------------
refused_table() {  # name how-to-make-flags.txt expected-reason
    rm -rf "$work/bad"
    mkdir "$work/bad"
    cp "$source_dir"/data/*.txt "$work/bad/"
    rm "$work/bad/flags.txt"
    eval "$2"
    out=$(printf 'LOOK\n' | timeout 10 "$play" --quiet --tables "$work/bad" 2> "$work/err")
    status=$?
    expect_equal "$1: status" 2 "$status"
    expect_equal "$1: plays nothing" "" "$out"
    expect_equal "$1: why" "greenhold-play: cannot read table file $work/bad/flags.txt: $3" \
        "$(cat "$work/err")"
}
refused_table "a folder as a table" 'mkdir "$work/bad/flags.txt"' "Is a directory"
refused_table "a FIFO as a table" 'mkfifo "$work/bad/flags.txt"' "a FIFO, not a regular file"
refused_table "/dev/zero as a table" 'ln -s /dev/zero "$work/bad/flags.txt"' "a device, not a regular file"
refused_table "a 16 MB table" 'truncate -s 16M "$work/bad/flags.txt"' "larger than the limit of 16 MB"

# --- Arguments -------------------------------------------------------------------
"$play" --tables '' < /dev/null > "$work/out" 2> "$work/err"
expect_equal "--tables '': status" 2 "$?"
expect_equal "--tables '': plays nothing" "" "$(cat "$work/out")"
grep -q '^greenhold-play: --tables needs a folder, not an empty name$' "$work/err" ||
    fail "--tables '': why: $(head -n 1 "$work/err")"
"$play" --tables < /dev/null > /dev/null 2> "$work/err"
expect_equal "--tables alone: status" 2 "$?"
grep -q '^greenhold-play: --tables needs a folder$' "$work/err" ||
    fail "--tables alone: why: $(head -n 1 "$work/err")"

# --- Memory stays flat however long the play or a line -------------------------
# (Not under AddressSanitizer, which reserves far more address space.)
if ! grep -q __asan_init "$play"; then
    yes look | head -n 1600000 > "$work/looks"
    out=$(ulimit -v 200000; "$play" --quiet < "$work/looks" | wc -l; echo "status ${PIPESTATUS[0]}")
    # The opening's 4 lines, then the echo and 4 lines for each LOOK.
    expect_equal "1.6 million LOOKs within 200 MB" $'8000004\nstatus 0' "$out"
    (ulimit -v 200000; timeout 3 "$play" --quiet < /dev/zero > /dev/null)
    expect_equal "/dev/zero as input within 200 MB, until stopped" 124 "$?"
    out=$({ head -c 300000000 /dev/zero | tr '\0' a; printf '\ni\n'; } |
        (ulimit -v 200000; "$play" --quiet) | tail -n 1)
    expect_equal "a 300 MB line within 200 MB, and the next line" "Your inventory is empty." "$out"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "greenhold-play: all checks passed"
