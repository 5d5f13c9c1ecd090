#!/usr/bin/env bash
# e2e.pixels: a screenshot of the game frame has the colours of the frame, the log and the prompt at their
# places: the YELLOW (253, 249, 0) prompt within (20..40, 400..420) and nowhere else, RAYWHITE
# (245, 245, 245) text in the log rows and after the prompt, a BLACK background, and no other
# colour than those (anti-aliased edges are darker shades of the same colours).
# Usage: bash pixels.sh GAME-BINARY
E2E_NAME=pixels
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

test_body() {
    e2e_require xdotool "$E2E_IM_CONVERT" "$E2E_IM_IMPORT"
    game_start_playing
    type_text "LOOK"
    press Return
    type_text "HELLO"
    sleep 0.3
    local frame=$E2E_TMP/frame.png n
    shot "$frame"
    [ "$(image_size "$frame")" = 800x450 ] || fail "screenshot is $(image_size "$frame"), not 800x450"

    n=$(count_exact "$frame" 20x20+20+400 253 249 0)
    [ "$n" -ge 1 ] || fail "no YELLOW (253, 249, 0) pixel in the prompt at (20..40, 400..420)"
    [ "$(count_yellowish "$frame" 20x20+20+400)" -ge 5 ] || fail "the prompt at (20..40, 400..420) is not drawn in yellow"
    [ "$(count_yellowish "$frame" 800x400+0+0)" -eq 0 ] || fail "yellow pixels above the prompt row"
    [ "$(count_yellowish "$frame" 760x50+40+400)" -eq 0 ] || fail "yellow pixels right of the prompt"
    pass "YELLOW prompt in (20..40, 400..420) ($n pixels of the exact colour), nowhere else"

    n=$(count_exact "$frame" 780x400+20+0 245 245 245)
    [ "$n" -ge 50 ] || fail "only $n RAYWHITE (245, 245, 245) pixels in the log rows"
    [ "$(count_exact "$frame" 760x20+40+400 245 245 245)" -ge 10 ] || fail "the typed text HELLO is not RAYWHITE"
    [ "$(count_exact "$frame" 20x20+20+400 245 245 245)" -eq 0 ] || fail "RAYWHITE pixels inside the prompt"
    pass "RAYWHITE text in the log rows ($n pixels of the exact colour) and after the prompt"

    local corner
    for corner in 1x1+0+0 1x1+799+0 1x1+0+449 1x1+799+449; do
        [ "$(count_exact "$frame" "$corner" 0 0 0)" -eq 1 ] || fail "pixel $corner is not black"
    done
    [ "$(count_exact "$frame" 800x25+0+425 0 0 0)" -eq 20000 ] || fail "the rows below the prompt are not all black"
    n=$(count_exact "$frame" 800x450+0+0 0 0 0)
    [ "$n" -ge 324000 ] || fail "only $n of 360000 pixels are black"
    pass "BLACK background ($n of 360000 pixels)"

    n=$(pixels "$frame" 800x450+0+0 | awk '!($1==$2 && $2==$3) && $3!=0 {n++} END {print n+0}')
    [ "$n" -eq 0 ] || fail "$n pixels are neither a grey (RAYWHITE on black) nor a yellow shade"
    pass "no colours but shades of RAYWHITE and YELLOW on BLACK"

    press Escape
    game_wait_exit 5
}

e2e_main "$@"
