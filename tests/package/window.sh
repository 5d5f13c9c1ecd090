#!/usr/bin/env bash
# The unpacked package's game, started under Xvfb from a folder that has no
# img/ of its own, shows its first splash card: it found the images of the
# package's tree from its own place, with no launcher in between.
#
#   window.sh ROOT/usr/games/greenhold ROOT
E2E_NAME=package.window
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../e2e" && pwd)/lib.sh"

# rmse_to FILE CARD: the normalised root-mean-square difference of two images.
rmse_to() {
    /usr/bin/compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p'
}

test_body() {
    local root=$1 card="$1/usr/share/games/greenhold/img/made_by_oxa.png"
    GAME=$(readlink -f "$GAME") # it starts from another folder
    e2e_require xdotool "$E2E_IM_IMPORT" "$E2E_IM_CONVERT" /usr/bin/compare
    [ -f "$card" ] || fail "no first card in the unpacked tree"
    mkdir "$E2E_TMP/elsewhere"
    game_start "$E2E_TMP/elsewhere" -u SKIP_INTRO
    game_window
    [ "$(readlink "/proc/$GAME_PID/exe")" = "$(readlink -f "$GAME")" ] ||
        fail "the running program is not the unpacked game"

    # The card shows in full from 0.5 s to 2.5 s after the window opens.
    local started error="" best=1 shot=$E2E_TMP/splash.png
    started=$(date +%s%N)
    while [ $((($(date +%s%N) - started) / 1000000)) -lt 4000 ]; do
        shot "$shot"
        error=$(rmse_to "$shot" "$card")
        if [ -n "$error" ] && awk -v e="$error" 'BEGIN { exit !(e < 0.02) }'; then
            best=$error
            break
        fi
        sleep 0.1
    done
    [ "$best" != 1 ] || fail "the first card never showed (last RMSE to it: ${error:-?}; see $shot)"
    if grep -E '^WARNING: .*img/' "$GAME_OUT"; then
        fail "the game could not load one of its images"
    fi
    game_kill
    pass "the unpacked game shows the first card (RMSE $best) from a folder without img/"
}

e2e_main "$@"
