#!/usr/bin/env bash
# e2e.sigterm: SIGTERM during play (the player half-way through typing a command) ends the game
# with status 0, as the close button does.
# Usage: bash sigterm.sh GAME-BINARY
E2E_NAME=sigterm
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

test_body() {
    e2e_require xdotool "$E2E_IM_CONVERT" "$E2E_IM_IMPORT"
    game_start_playing
    type_text "LOOK"
    press Return
    type_text "TAKE"
    kill -TERM "$GAME_PID"
    game_wait_exit 5
    [ "$GAME_STATUS" -eq 0 ] || fail "SIGTERM ended the game with status $GAME_STATUS, not 0"
    pass "SIGTERM during play ends the game with status 0"
}

e2e_main "$@"
