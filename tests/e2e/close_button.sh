#!/usr/bin/env bash
# e2e.close_button: the window's close button (a WM_DELETE_WINDOW message, sent by the helper
# close_window as a window manager would) ends the game with status 0.
# Usage: bash close_button.sh GAME-BINARY CLOSE-WINDOW-HELPER
E2E_NAME=close_button
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

test_body() {
    local close_window=${1:-}
    [ -x "$close_window" ] || fail "the close_window helper ($close_window) is not built"
    e2e_require xdotool "$E2E_IM_CONVERT" "$E2E_IM_IMPORT"
    game_start_playing
    "$close_window" "$WID" || fail "close_window could not send WM_DELETE_WINDOW to $WID"
    game_wait_exit 5
    [ "$GAME_STATUS" -eq 0 ] || fail "the close button ended the game with status $GAME_STATUS, not 0"
    pass "the close button ends the game with status 0"
}

e2e_main "$@"
