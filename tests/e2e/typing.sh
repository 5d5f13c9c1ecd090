#!/usr/bin/env bash
# e2e.typing: typed commands reach the window, read back by OCR. LOOK + Enter puts the echo
# ">LOOK" in the log with the answer on the line below it (whatever the answer says); Backspace
# erases the last typed character; a word with a doubled letter (ZOOM) comes through whole; a
# key held down (auto-repeat) enters its character once; the keys the command line ignores
# (keypad, Tab, Delete, arrows, punctuation, modifiers) change nothing in the window.
# Usage: bash typing.sh GAME-BINARY
E2E_NAME=typing
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

LOG_ROWS=780x400+15+0   # the log: x 20 on, 20 rows above y 400
PROMPT_ROW=780x24+15+398 # the command line at (20, 400)

# read_region NAME GEOMETRY: a screenshot NAME.png and the OCR of the region in NAME.txt.
read_region() {
    sleep 0.3 # some 18 frames: the keys are handled and drawn
    shot "$E2E_TMP/$1.png"
    ocr "$E2E_TMP/$1.png" "$2" >"$E2E_TMP/$1.txt"
}

test_body() {
    e2e_require xdotool tesseract "$E2E_IM_CONVERT" "$E2E_IM_IMPORT"
    game_start_playing

    type_text "LOOK"
    press Return
    read_region look "$LOG_ROWS"
    has_line_followed "$E2E_TMP/look.txt" ">LOOK" ||
        fail "the log does not show \">LOOK\" with a line below it; OCR read:
$(cat "$E2E_TMP/look.txt")"
    pass "LOOK + Enter: \">LOOK\" in the log, the answer below it"

    type_text "ZOOMX"
    press BackSpace
    read_region prompt "$PROMPT_ROW"
    has_line "$E2E_TMP/prompt.txt" "> ZOOM" ||
        fail "after ZOOMX and Backspace the command line does not read \"> ZOOM\"; OCR read:
$(cat "$E2E_TMP/prompt.txt")"
    pass "Backspace erases the last character; the command line reads \"> ZOOM\""

    press Return
    read_region zoom "$LOG_ROWS"
    has_line_followed "$E2E_TMP/zoom.txt" ">ZOOM" ||
        fail "the log does not show \">ZOOM\" (doubled O) with a line below it; OCR read:
$(cat "$E2E_TMP/zoom.txt")"
    [ "$(count_exact "$E2E_TMP/zoom.png" 760x20+40+400 245 245 245)" -eq 0 ] ||
        fail "the command line still shows typed text after Enter"
    pass "ZOOM comes through whole; Enter empties the command line"

    require_auto_repeat_within 1000
    xdotool keydown k
    sleep 1 # well past the X server's auto-repeat delay
    xdotool keyup k
    read_region held "$PROMPT_ROW"
    has_line "$E2E_TMP/held.txt" "> K" ||
        fail "a key held down for a second did not enter its letter exactly once; OCR read:
$(cat "$E2E_TMP/held.txt")"
    pass "a key held down enters its character once"

    press BackSpace
    sleep 0.3
    shot "$E2E_TMP/before-ignored.png"
    press KP_1 KP_5 KP_0 KP_Enter Tab Delete Left Right Up Down Home F1 period comma minus \
        slash semicolon apostrophe Shift_L Shift_R Control_L Alt_L
    sleep 0.3
    shot "$E2E_TMP/after-ignored.png"
    [ "$(pixel_digest "$E2E_TMP/before-ignored.png")" = "$(pixel_digest "$E2E_TMP/after-ignored.png")" ] ||
        fail "keypad, Tab, Delete, arrow, punctuation or modifier keys changed the window (see after-ignored.png)"
    pass "keypad (its Enter too), Tab, Delete, arrows, punctuation and modifiers are ignored"

    press Escape
    game_wait_exit 5
    [ "$GAME_STATUS" -eq 0 ] || fail "Escape ended the game with status $GAME_STATUS"
}

e2e_main "$@"
