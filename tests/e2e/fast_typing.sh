#!/usr/bin/env bash
# e2e.fast_typing: text typed as fast as a tool sends it keeps every letter, doubled ones
# included, while a key held down still enters its character once. Commands full of doubled
# letters are typed with xdotool at 0, 1 and 5 ms a key (`type`, and `key` at 0 ms as a tool
# replaying a walkthrough does), and once at 30 ms as a reference. Checks for each fast run:
#  - standard output holds exactly the engine's "Can't find" lines of the typed text (AAAA and
#    BBBB, the words no table knows): a letter lost or doubled in READ BOOK, ATTACK, BUTTON, ...
#    makes a word the engine cannot find;
#  - the window at the end is pixel for pixel the window of the reference run: the same echoes
#    and answers in the log.
# Then one run holds keys down for a second (well past the server's auto-repeat delay): X held
# alone is the command X, and Z held and then pressed again at once is ZZ.
# Usage: bash fast_typing.sh GAME-BINARY
E2E_NAME=fast_typing
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

# The commands as typed (a tool types lower case without Shift; the command line upper-cases).
COMMANDS=(
    "aaaa bbbb look"
    "read book"
    "attack robot"
    "hook wires"
    "push button"
    "pull ladder"
    "look door"
    "look trees"
    "look cliff"
)

# The "Can't find" lines the commands above give: only AAAA and BBBB are no word of the tables.
expected_lookups() {
    printf "Can't find %s\n" AAAA BBBB
}

# The xdotool key names of the commands, each followed by Return.
key_names() {
    printf '%s\n' "${COMMANDS[@]}" | awk '{
        for (i = 1; i <= length($0); i++) {
            c = substr($0, i, 1)
            print (c == " " ? "space" : c)
        }
        print "Return"
    }'
}

# typed_run NAME HOW DELAY-MS: runs the game, sends the commands with `xdotool type` or
# `xdotool key` at that delay, and leaves the final screenshot in NAME.png and the game's
# "Can't find" lines in NAME.lookups.
typed_run() {
    local name=$1 how=$2 delay=$3 command
    RUN_NAME=$name
    game_start_playing
    if [ "$how" = type ]; then
        # `xdotool type` takes the rest of its arguments as text and types a newline as
        # Linefeed, no key of the command line: Return is a call of its own.
        for command in "${COMMANDS[@]}"; do
            xdotool type --delay "$delay" "$command" && xdotool key Return ||
                fail "xdotool could not type \"$command\""
        done
    else
        # shellcheck disable=SC2046
        xdotool key --delay "$delay" $(key_names) || fail "xdotool could not send the keys"
    fi
    sleep 0.5
    shot "$E2E_TMP/$name.png"
    press Escape
    game_wait_exit 5
    [ "$GAME_STATUS" -eq 0 ] || fail "the $name run ended with status $GAME_STATUS"
    grep "^Can't find " "$GAME_OUT" >"$E2E_TMP/$name.lookups"
}

# check_run NAME DESCRIPTION: the run's lookups and window against the reference run's.
check_run() {
    local name=$1 description=$2
    diff -u "$E2E_TMP/expected.lookups" "$E2E_TMP/$name.lookups" >"$E2E_TMP/$name.diff" ||
        fail "$description: standard output's \"Can't find\" lines are not those of the typed text:
$(cat "$E2E_TMP/$name.diff")"
    [ "$(pixel_digest "$E2E_TMP/$name.png")" = "$(pixel_digest "$E2E_TMP/reference.png")" ] ||
        fail "$description: the window differs from the one typed at 30 ms a key (see $name.png and reference.png)"
    pass "$description: every letter arrived; the window matches typing at 30 ms a key"
}

held_keys_run() {
    require_auto_repeat_within 1000
    RUN_NAME=held
    game_start_playing
    xdotool keydown x
    sleep 1
    xdotool keyup x
    press Return
    xdotool keydown z
    sleep 1
    xdotool keyup z key z Return
    sleep 0.3
    press Escape
    game_wait_exit 5
    [ "$GAME_STATUS" -eq 0 ] || fail "the held-keys run ended with status $GAME_STATUS"
    grep "^Can't find " "$GAME_OUT" >"$E2E_TMP/held.lookups"
    printf "Can't find %s\n" X ZZ >"$E2E_TMP/held.expected"
    diff -u "$E2E_TMP/held.expected" "$E2E_TMP/held.lookups" >"$E2E_TMP/held.diff" ||
        fail "keys held for a second did not enter X and then ZZ:
$(cat "$E2E_TMP/held.diff")"
    pass "a key held for a second enters its letter once, and once more when pressed again at once"
}

test_body() {
    e2e_require xdotool "$E2E_IM_CONVERT" "$E2E_IM_IMPORT"
    expected_lookups >"$E2E_TMP/expected.lookups"
    typed_run reference type 30
    diff -u "$E2E_TMP/expected.lookups" "$E2E_TMP/reference.lookups" >"$E2E_TMP/reference.diff" ||
        fail "typed at 30 ms a key, standard output's \"Can't find\" lines are not those of the typed text:
$(cat "$E2E_TMP/reference.diff")"

    local delay
    for delay in 0 1 5; do
        typed_run "type-$delay" type "$delay"
        check_run "type-$delay" "xdotool type --delay $delay"
    done
    typed_run key-0 key 0
    check_run key-0 "xdotool key --delay 0"

    held_keys_run
}

e2e_main "$@"
