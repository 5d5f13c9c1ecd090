#!/usr/bin/env bash
# e2e.no_display: with no display (DISPLAY and WAYLAND_DISPLAY unset) the game opens nothing,
# writes exactly one line, starting "ERROR: ", to standard error, runs nothing else (no splash, no
# tables loaded) and ends with status 1 within a second. Needs no Xvfb.
# Usage: bash no_display.sh GAME-BINARY
E2E_NAME=no_display
E2E_NO_XVFB=1
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

test_body() {
    game_start "$E2E_TMP" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SKIP_INTRO
    game_wait_exit 5
    local took
    took=$(game_age_ms)
    [ "$GAME_STATUS" -eq 1 ] || fail "with no display the game ended with status $GAME_STATUS, not 1"
    [ "$took" -lt 1000 ] || fail "with no display the game took $took ms to end, not under a second"
    local lines
    lines=$(wc -l <"$GAME_ERR")
    [ "$lines" -eq 1 ] || fail "standard error holds $lines lines, not one:
$(cat "$GAME_ERR")"
    grep -q '^ERROR: ' "$GAME_ERR" || fail "the line on standard error does not start with \"ERROR: \": $(cat "$GAME_ERR")"
    ! grep -q '^loaded ' "$GAME_OUT" || fail "the game went on to load its tables with no window"
    pass "no display: status 1 after $took ms; $(cat "$GAME_ERR")"
}

e2e_main "$@"
