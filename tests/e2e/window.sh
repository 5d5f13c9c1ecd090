#!/usr/bin/env bash
# e2e.window: the real window is titled "Greenhold" and is 800 x 450; with SKIP_INTRO=1 standard
# output holds exactly the six progress lines, in load order, besides the graphics library's
# INFO:/WARNING: lines; Escape ends the game with status 0.
# Usage: bash window.sh GAME-BINARY
E2E_NAME=window
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

test_body() {
    e2e_require xdotool "$E2E_IM_CONVERT" "$E2E_IM_IMPORT"
    game_start "$E2E_TMP" SKIP_INTRO=1
    game_window
    local name geometry
    name=$(xdotool getwindowname "$WID")
    [ "$name" = Greenhold ] || fail "window title is \"$name\", not \"Greenhold\""
    geometry=$(xdotool getwindowgeometry --shell "$WID" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')
    [ "$geometry" = "WIDTH=800 HEIGHT=450 " ] || fail "window geometry is $geometry, not 800 x 450"
    wait_for_game_frame 5
    shot "$E2E_TMP/frame.png"
    [ "$(image_size "$E2E_TMP/frame.png")" = 800x450 ] || fail "screenshot is $(image_size "$E2E_TMP/frame.png")"
    pass "window \"Greenhold\", 800 x 450, first game frame after $FRAME_MS ms"

    press Escape
    game_wait_exit 5
    [ "$GAME_STATUS" -eq 0 ] || fail "Escape ended the game with status $GAME_STATUS, not 0"
    pass "Escape ends the game with status 0"

    local expected=$E2E_TMP/expected.txt
    printf 'loaded %s\n' words flags actions rooms 'room ins' items >"$expected"
    game_own_output >"$E2E_TMP/own.txt"
    diff -u "$expected" "$E2E_TMP/own.txt" >"$E2E_TMP/diff.txt" ||
        fail "standard output besides INFO:/WARNING: lines is not the six progress lines:
$(cat "$E2E_TMP/diff.txt")"
    pass "standard output: the six progress lines and only INFO:/WARNING: lines besides"
}

e2e_main "$@"
