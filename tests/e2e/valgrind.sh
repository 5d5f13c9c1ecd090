#!/usr/bin/env bash
# e2e.valgrind: the whole walkthrough typed into the real window game running under valgrind
# ends in the closing text and QUIT with no memory error and no definite or indirect leak.
# Usage: bash valgrind.sh GAME-BINARY SOURCE-DIR
E2E_NAME=valgrind
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

test_body() {
    local source_dir=$1
    e2e_require xdotool valgrind
    GAME_PREFIX=(valgrind --error-exitcode=9 --leak-check=full
        --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect)
    game_start "$E2E_TMP" SKIP_INTRO=1
    game_window
    sleep 2  # valgrind draws the first frames slowly
    local command
    while read -r command; do
        type_text "$command"
        press Return
    done < "$source_dir/tests/play/walkthrough.commands"
    game_wait_exit 60
    if [ "$GAME_STATUS" -ne 0 ]; then
        grep -A12 -E 'definitely lost in|indirectly lost in|Invalid|uninitialised' "$GAME_ERR" | head -60
        fail "under valgrind the game ended with status $GAME_STATUS (9: an error or a leak)"
    fi
    grep -q 'ERROR SUMMARY: 0 errors' "$GAME_ERR" || fail "valgrind reported errors: $(grep 'ERROR SUMMARY' "$GAME_ERR")"
    game_own_output | grep -q "Can't find" && fail "a walkthrough command was not understood"
    pass "the walkthrough under valgrind: no error, no definite or indirect leak"
}

e2e_main "$@"
