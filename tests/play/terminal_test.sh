#!/usr/bin/env bash
# greenhold-play at a real terminal: tmux runs it, send-keys types and
# capture-pane reads the screen. The line editor and its history, Ctrl-D and
# Ctrl-C, undo out of a dead end, saves kept across runs, damaged saves
# refused while the game goes on, and a save kept whole when writing fails.
# Usage: terminal_test.sh PATH/TO/greenhold-play SOURCE_DIR
set -uo pipefail
play=$(realpath "$1")
source_dir=$(realpath "$2")
here="$source_dir/tests/play"

if ! command -v tmux > /dev/null; then
    echo "FAIL: tmux is missing (Debian package tmux; scripts/setup.sh installs it)"
    exit 1
fi

# As root, run in a mount namespace of our own, where small file systems can
# be mounted to fill up or to make read-only, and vanish with the test.
if [ "$(id -u)" -eq 0 ] && [ -z "${GREENHOLD_TERMINAL_TEST_NS:-}" ] && unshare -m true 2> /dev/null; then
    GREENHOLD_TERMINAL_TEST_NS=1 exec unshare -m --propagation private bash "$0" "$@"
fi

work=$(mktemp -d)
socket="greenhold-play-test-$$"
cleanup() {
    tmux -L "$socket" kill-server 2> /dev/null
    for mounted in "$work"/mnt/*; do
        mountpoint -q "$mounted" 2> /dev/null && umount "$mounted"
    done
    rm -rf "$work"
}
trap cleanup EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The player's own folders, so that nothing of the real user's is touched.
export HOME="$work/home"
export XDG_STATE_HOME="$work/state"
export XDG_DATA_HOME="$work/data"
mkdir -p "$HOME"
story_save_folder="$XDG_DATA_HOME/greenhold/saves"

# Runs greenhold-play with the given arguments and says how it ended.
cat > "$work/run.sh" << EOF
#!/usr/bin/env bash
"$play" "\$@"
echo "[exit status \$?]"
exec sleep 600
EOF
chmod +x "$work/run.sh"

# The screen and its scrollback, wrapped lines joined, trailing blanks dropped.
pane() {
    tmux -L "$socket" capture-pane -p -J -S -2000 -t play | sed 's/[[:space:]]*$//'
}

# One idle session keeps the tmux server up while games come and go.
tmux -L "$socket" -f /dev/null new-session -d -s keeper "exec sleep 3600"
tmux -L "$socket" set-option -g history-limit 5000 > /dev/null

# Starts a fresh game in a 120 x 50 terminal; $PREFIX_COMMANDS go to the
# shell line before the program (for instance "ulimit -f 0;").
start() {
    tmux -L "$socket" kill-session -t play 2> /dev/null
    tmux -L "$socket" new-session -d -s play -x 120 -y 50 \
        "${PREFIX_COMMANDS:-} exec $work/run.sh --quiet $*"
    wait_for_prompt
}

# Waits up to 10 s for an extended regular expression to match a line of the
# screen; fails the named check otherwise.
wait_for() {  # check-name pattern
    local tries
    for tries in $(seq 100); do
        if pane | grep -Eq -- "$2"; then
            return 0
        fi
        sleep 0.1
    done
    fail "$1: no line matching '$2' on the screen; it shows:"
    pane | grep -v '^$' | tail -n 15 | sed 's/^/    | /'
    return 1
}

# Waits until the last line shown is the empty prompt.
wait_for_prompt() {
    local tries
    for tries in $(seq 100); do
        if [ "$(pane | grep -v '^$' | tail -n 1)" = ">" ]; then
            return 0
        fi
        sleep 0.1
    done
    fail "no empty prompt; the screen ends:"
    pane | grep -v '^$' | tail -n 5 | sed 's/^/    | /'
    return 1
}

keys() {
    tmux -L "$socket" send-keys -t play "$@"
}

prompts() {
    pane | grep -c '^>\( \|$\)'
}

# Types a line and Enter, then waits for its answer and the next prompt.
type_line() {
    local before tries
    before=$(prompts)
    keys -l "$1"
    keys Enter
    for tries in $(seq 100); do
        if [ "$(prompts)" -gt "$before" ]; then
            break
        fi
        sleep 0.1
    done
    wait_for_prompt
}

expect_absent() {  # check-name pattern
    if pane | grep -Eq -- "$2"; then
        fail "$1: a line matches '$2'"
    fi
}

# --- The prompt, one echo, and the history across runs ----------------------
start
type_line "open locker"
wait_for "typed line shown at the prompt" '^> open locker$'
wait_for "the answer follows it" '^You swing the footlocker open'
expect_absent "the echo is not printed twice" '^>OPEN LOCKER$'
keys C-d
wait_for "Ctrl-D ends with status 0" '^\[exit status 0\]$'
# Ctrl-D leaves the prompt line with a newline: the status begins a line.
if [ "$(pane | grep -v '^$' | tail -n 2 | head -n 1)" != ">" ]; then
    fail "Ctrl-D: the empty prompt is not the line before the status"
fi
if ! grep -qx 'open locker' <(sed 's/\\040/ /g' "$XDG_STATE_HOME/greenhold/history" 2> /dev/null); then
    fail "history kept in \$XDG_STATE_HOME/greenhold/history"
fi

start
keys Up
wait_for "Up brings back the last run's line" '^> open locker$'
keys Enter
wait_for "the recalled line is played" '^You swing the footlocker open'

# Without XDG_STATE_HOME the history is in ~/.local/state.
PREFIX_COMMANDS="unset XDG_STATE_HOME;" start
type_line "inventory"
keys C-d
wait_for "Ctrl-D" '^\[exit status 0\]$'
grep -qx inventory "$HOME/.local/state/greenhold/history" 2> /dev/null ||
    fail "history falls back to ~/.local/state/greenhold/history"

# --- Ctrl-C -------------------------------------------------------------------
start
keys -l "take hammer"
keys C-c
wait_for "Ctrl-C leaves the line" '^> take hammer\^C$'
wait_for_prompt
type_line "open locker"
type_line "i"
wait_for "the cleared line was not played" '^Your inventory is empty\.$'
keys C-c
wait_for "a first Ctrl-C on an empty line says how to quit" 'Ctrl-C again'
expect_absent "one Ctrl-C on an empty line does not quit" '^\[exit status'
keys -l "x"
keys BSpace
keys C-c
sleep 0.3
expect_absent "a Ctrl-C after another key does not quit" '^\[exit status'
keys C-c
wait_for "a second Ctrl-C in a row quits with status 0" '^\[exit status 0\]$'

start
keys -l "look"
keys C-c C-c
wait_for "Ctrl-C clears, a second one on the empty line quits" '^\[exit status 0\]$'

# --- Undo out of the barrel dead end, then the walkthrough wins ----------------
start
for command in "open locker" "take hammer" west "take barrel" east "drop barrel"; do
    type_line "$command"
done
wait_for "the drop that loses the story is told, naming the move" \
    '^The story can no longer be won from here\. /undo takes back DROP BARREL\.$'
type_line "north"
wait_for "the next command is answered" "^You can't go north from here\.$"
[ "$(pane | grep -c "^The story can no longer be won")" = 1 ] ||
    fail "the loss is told once, not again on the moves after it"
type_line "/undo 4"
wait_for "undo says what it took back" '^Took back 4 moves\.$'
type_line "i"
wait_for "after undo the hammer is carried" '^You have a hammer\.$'
expect_absent "after undo no barrel is carried" '^You have a barrel'
# The rest of the walkthrough, from its third command, wins from here.
tail -n +3 "$here/walkthrough.commands" | grep -vx QUIT | while IFS= read -r command; do
    keys -l "$command"
    keys Enter
done
wait_for "the walkthrough wins after undo" '^Thank you for playing Greenhold!'
type_line "/undo 1000"
wait_for "undo goes back to the start" '^Took back all [0-9]+ moves: this is the start\.$'
type_line "/undo"
wait_for "nothing left to take back" 'nothing to take back'

# --- Save, quit, start again, restore ------------------------------------------
start
type_line "open locker"
type_line "take hammer"
type_line "/save"
wait_for "save in the story's default place" "^Saved in $story_save_folder/[0-9a-f]{16}\\.save\\.\$"
saves=("$story_save_folder"/*.save)
default_save=${saves[0]}
if [ "${#saves[@]}" -ne 1 ] || [ "$(head -n 1 "$default_save")" != "greenhold-save 2" ]; then
    fail "one save in the versioned text form: ${saves[*]}"
fi
type_line "/save $work/hammer.save"
wait_for "save under a name" "^Saved in $work/hammer.save\\.\$"
keys C-d
wait_for "quit" '^\[exit status 0\]$'
start
type_line "/restore"
wait_for "restore the default save" "^Restored $default_save\\.\$"
type_line "i"
wait_for "the restored game has the hammer" '^You have a hammer\.$'

# --- Damaged saves are refused and the game goes on ---------------------------
good=$(cat "$work/hammer.save")
printf '%s' "$good" | head -c $(($(printf '%s' "$good" | wc -c) / 2)) > "$work/truncated.save"
printf '%s\n' "$good" | head -n 2 > "$work/headonly.save"
printf 'this is no save\n' > "$work/garbage.save"
printf '%s\n' "$good" | sed '1s/.*/greenhold-save 99/' > "$work/version.save"
printf '%s\n' "$good" | sed '2s/[0-9a-f]\{4\}$/0000/' > "$work/foreign.save"
: > "$work/empty.save"
head -c 3000000 /dev/zero > "$work/huge.save"
mkdir "$work/folder.save"
start
type_line "west"
for damaged in missing truncated headonly garbage version foreign empty huge folder; do
    tmux -L "$socket" clear-history -t play
    keys -l "/restore $work/$damaged.save"
    keys Enter
    wait_for_prompt
    wait_for "a $damaged save is refused with a reason" \
        "greenhold-play: /restore.*$damaged\\.save.*: .+; the game goes on as it was"
    expect_absent "a $damaged save changes nothing" '^Restored'
done
type_line "look"
wait_for "the game goes on where it was" '^This is the west side of your yard'
type_line "take barrel"
wait_for "and can still be played" '^The full barrel is heavy'

# --- A failed write keeps the old save whole ---------------------------------
# /save into a folder with an earlier save there; compare it after each failure.
check_kept() {  # check-name save-file copy
    if ! cmp -s "$2" "$3"; then
        fail "$1: the earlier save changed"
    fi
    if ls -A "$(dirname "$2")" | grep -q '^\.'; then
        fail "$1: a temporary file was left beside the save"
    fi
}

mkdir -p "$work/mnt/full" "$work/mnt/readonly"
mounted=0
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k tmpfs "$work/mnt/full" 2> /dev/null &&
    mount -t tmpfs -o size=64k tmpfs "$work/mnt/readonly"; then
    mounted=1
fi
cp "$work/hammer.save" "$work/mnt/full/game.save"
cp "$work/hammer.save" "$work/mnt/readonly/game.save"
cp "$work/hammer.save" "$work/kept.save"
if [ "$mounted" -eq 1 ]; then
    head -c 1000000 /dev/zero > "$work/mnt/full/filler" 2> /dev/null
    mount -o remount,ro "$work/mnt/readonly"
else
    chmod a-w "$work/mnt/readonly"
fi
start
type_line "west"
type_line "take barrel"
if [ "$mounted" -eq 1 ]; then
    type_line "/save $work/mnt/full/game.save"
    wait_for "a full disk is said" 'cannot save in .*/full/game\.save: No space left on device'
    check_kept "full disk" "$work/mnt/full/game.save" "$work/kept.save"
else
    echo "note: not root, so no small file system to fill; the size limit below stands in"
fi
type_line "/save $work/mnt/readonly/game.save"
wait_for "a read-only folder is said" 'cannot save in .*/readonly/game\.save: (Read-only file system|Permission denied)'
check_kept "read-only folder" "$work/mnt/readonly/game.save" "$work/kept.save"
type_line "/save /dev/full"
wait_for "a device is no save" 'cannot save in /dev/full: it is not a regular file'
[ -c /dev/full ] || fail "/dev/full is still a device"
type_line "i"
wait_for "after failed saves the game goes on" '^You have a barrel of water\.$'

# Writes past the file size limit fail (EFBIG), as on a full disk.
cp "$work/hammer.save" "$work/limited.save"
PREFIX_COMMANDS="ulimit -f 0; trap '' XFSZ;" start
type_line "west"
type_line "/save $work/limited.save"
wait_for "a write that fails is said" 'cannot save in .*/limited\.save: File too large'
check_kept "a write that fails" "$work/limited.save" "$work/kept.save"

if [ "$failures" -gt 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "greenhold-play at a terminal: all checks passed"
