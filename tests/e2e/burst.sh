#!/usr/bin/env bash
# e2e.burst: 500 keys sent in one burst (xdotool with no delay: many keys in every frame) all
# arrive, in order. The keys are 25 commands of four made-up words (19 characters and Enter
# each; no key twice in a row, so no press can pass for auto-repeat); every one is answered
# "I don't know how to ...". Checks:
#  - the window after the burst is pixel for pixel the window of a second run in which the last
#    ten commands (the ones whose echo and answer fill the 20 log rows) were typed slowly, and
#    every log row holds text;
#  - once the engine looks words up, its standard output holds "Can't find WORD" for
#    all 100 words, in the order typed: then every one of the 500 keys is accounted for.
# Usage: bash burst.sh GAME-BINARY
E2E_NAME=burst
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

COMMANDS=25
VISIBLE=10 # commands whose echo and one-line answer fill the 20 log rows

# The commands, one per line: words of four consonants (no word of the vocabulary), no letter
# twice in a row.
burst_commands() {
    awk -v commands="$COMMANDS" 'BEGIN {
        letters = "BCDFGHJKMNPQRSTVWXZ"; n = length(letters); seed = 7
        for (c = 0; c < commands; c++) {
            line = ""
            for (w = 0; w < 4; w++) {
                word = ""; previous = ""
                while (length(word) < 4) {
                    seed = (seed * 75 + 74) % 65537
                    letter = substr(letters, seed % n + 1, 1)
                    if (letter != previous) { word = word letter; previous = letter }
                }
                line = line (w ? " " : "") word
            }
            print line
        }
    }'
}

# The xdotool key names of commands read on standard input, each followed by Return.
key_names() {
    awk '{
        for (i = 1; i <= length($0); i++) {
            c = substr($0, i, 1)
            print (c == " " ? "space" : tolower(c))
        }
        print "Return"
    }'
}

# final_window RUN-NAME DELAY-MS FILE-OF-KEYS: runs the game, sends the keys, and leaves the
# final screenshot in RUN-NAME.png.
final_window() {
    RUN_NAME=$1
    game_start_playing
    local started ended
    started=$(date +%s%N)
    # shellcheck disable=SC2046
    xdotool key --delay "$2" $(cat "$3") || fail "xdotool could not send the keys"
    ended=$(date +%s%N)
    SENT_MS=$(((ended - started) / 1000000))
    sleep 0.5
    shot "$E2E_TMP/$RUN_NAME.png"
    press Escape
    game_wait_exit 5
    [ "$GAME_STATUS" -eq 0 ] || fail "$RUN_NAME run ended with status $GAME_STATUS"
}

test_body() {
    e2e_require xdotool "$E2E_IM_CONVERT" "$E2E_IM_IMPORT"
    burst_commands >"$E2E_TMP/commands.txt"
    key_names <"$E2E_TMP/commands.txt" >"$E2E_TMP/burst.keys"
    tail -n "$VISIBLE" "$E2E_TMP/commands.txt" | key_names >"$E2E_TMP/slow.keys"
    local keys
    keys=$(wc -l <"$E2E_TMP/burst.keys")
    [ "$keys" -eq 500 ] || fail "the burst holds $keys keys, not 500 (test fault)"

    final_window burst 0 "$E2E_TMP/burst.keys"
    local burst_ms=$SENT_MS burst_out=$GAME_OUT
    final_window slow 20 "$E2E_TMP/slow.keys"

    local row
    for row in $(seq 0 19); do
        [ "$(count_exact "$E2E_TMP/slow.png" "780x20+20+$((row * 20))" 245 245 245)" -gt 0 ] ||
            fail "log row $row (y $((row * 20))) is empty after the slowly typed commands"
    done
    local burst_pixels slow_pixels
    burst_pixels=$(pixel_digest "$E2E_TMP/burst.png")
    slow_pixels=$(pixel_digest "$E2E_TMP/slow.png")
    [ "$burst_pixels" = "$slow_pixels" ] ||
        fail "after the burst of 500 keys (sent in $burst_ms ms) the window differs from the slowly typed last $VISIBLE commands (see burst.png and slow.png)"
    local per_frame
    per_frame=$(awk -v ms="$burst_ms" 'BEGIN { f = ms * 60 / 1000; if (f < 1) f = 1; printf "%d", 500 / f }')
    pass "500 keys sent in $burst_ms ms (some $per_frame keys a frame at 60 fps); the window matches slow typing pixel for pixel"

    if grep -q "^Can't find " "$burst_out"; then
        tr ' ' '\n' <"$E2E_TMP/commands.txt" | sed "s/^/Can't find /" >"$E2E_TMP/expected-lookups.txt"
        grep "^Can't find " "$burst_out" >"$E2E_TMP/lookups.txt"
        diff -u "$E2E_TMP/expected-lookups.txt" "$E2E_TMP/lookups.txt" >"$E2E_TMP/lookups.diff" ||
            fail "the engine's \"Can't find\" lines do not show the 100 typed words in order:
$(head -n 20 "$E2E_TMP/lookups.diff")"
        pass "standard output: all 100 words of the burst looked up, in order"
    else
        note "the engine prints no \"Can't find\" lines yet: only the window was checked"
    fi
}

e2e_main "$@"
