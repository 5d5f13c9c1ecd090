#!/usr/bin/env bash
# e2e.splash: SKIP_INTRO. Unset, the splash plays: the three images in turn
# (screenshots at 1.5, 4.5 and 7.5 s, in the middle of each image's full display) and the first
# game frame only after about 9 s, however the player presses keys meanwhile; "", "0", "11" and
# "1 " play it as well (at 1.5 s the window shows no game frame); "1" shows the game frame at
# once (the time is reported) and opens no image file (seen with strace, when it can trace).
# The game runs in the source tree, where img/ is.
# Usage: bash splash.sh GAME-BINARY SOURCE-DIR
E2E_NAME=splash
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

IMAGES=(img/made_by_oxa.png img/made_w_raylib.png img/title.png)

# sleep_until_age MS: sleeps until the game is MS milliseconds old.
sleep_until_age() {
    local left=$(($1 - $(game_age_ms)))
    [ "$left" -gt 0 ] && sleep "$(awk -v ms="$left" 'BEGIN { printf "%.3f", ms / 1000 }')"
    return 0
}

# shows_image SHOT IMAGE: the screenshot is the image drawn at (0, 0) over black (RMSE < 2 %).
shows_image() {
    local image=$SOURCE_DIR/$2 flat=$E2E_TMP/expected.png error
    "$E2E_IM_CONVERT" "$image" -background black -alpha remove -alpha off \
        -extent 800x450 "$flat" 2>/dev/null || fail "could not read $image"
    error=$(compare -metric RMSE "$1" "$flat" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
    [ -n "$error" ] && awk -v e="$error" 'BEGIN { exit !(e < 0.02) }'
}

# check_splash_showing SHOT IMAGE-INDEX WHEN: not the game frame, and the image when it exists.
check_splash_showing() {
    is_game_frame "$1" && fail "$3: the window shows the game frame, not the splash"
    local image=${IMAGES[$2]}
    if [ -f "$SOURCE_DIR/$image" ]; then
        shows_image "$1" "$image" || fail "$3: the window does not show $image (see $1)"
    else
        note "$image is not in the source tree yet: checked only that the game frame is not showing"
    fi
}

can_strace() {
    command -v strace >/dev/null 2>&1 && strace -f -qq -o /dev/null true 2>/dev/null
}

# GAME_PREFIX that records the files the game opens in FILE. LeakSanitizer (a sanitizer build)
# cannot run under ptrace, so it is off for these runs.
trace_opens_into() {
    local no_leak_check="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    local syscalls=open,openat,openat2
    GAME_PREFIX=(env "$no_leak_check" strace -f -qq -e "trace=$syscalls" -o "$1")
}

# run_with_value VALUE: the splash plays when SKIP_INTRO is VALUE.
run_with_value() {
    RUN_NAME=value-$(printf '%s' "$1" | tr ' ' '_')
    local traced=""
    if [ -z "$1" ] && can_strace; then
        traced=$E2E_TMP/$RUN_NAME.openat # the counter-check of "no image file opened"
        trace_opens_into "$traced"
    fi
    game_start "$SOURCE_DIR" "SKIP_INTRO=$1"
    GAME_PREFIX=()
    game_window
    sleep_until_age 1500
    shot "$E2E_TMP/$RUN_NAME.png"
    check_splash_showing "$E2E_TMP/$RUN_NAME.png" 0 "SKIP_INTRO=\"$1\" at 1.5 s"
    game_kill # the splash takes no input and cannot be cut short
    if [ -n "$traced" ]; then
        grep -q '"img/made_by_oxa.png"' "$traced" ||
            fail "SKIP_INTRO=\"$1\": strace saw no open of img/made_by_oxa.png"
    fi
    pass "SKIP_INTRO=\"$1\": the splash plays${traced:+ (and opens img/made_by_oxa.png)}"
}

test_body() {
    SOURCE_DIR=${1:-}
    [ -d "$SOURCE_DIR" ] || fail "source directory \"$SOURCE_DIR\" not found"
    e2e_require xdotool compare "$E2E_IM_CONVERT" "$E2E_IM_IMPORT"

    RUN_NAME=skip
    game_start "$SOURCE_DIR" SKIP_INTRO=1
    game_window
    wait_for_game_frame 3
    local skip_ms=$FRAME_MS
    press Escape
    game_wait_exit 5
    pass "SKIP_INTRO=\"1\": the first game frame showed $skip_ms ms after start"

    if can_strace; then
        RUN_NAME=skip-traced
        trace_opens_into "$E2E_TMP/openat.txt"
        game_start "$SOURCE_DIR" SKIP_INTRO=1
        GAME_PREFIX=()
        game_window
        wait_for_game_frame 5
        press Escape
        game_wait_exit 5
        grep -q 'openat' "$E2E_TMP/openat.txt" || fail "strace recorded no openat at all (test fault)"
        ! grep -E 'img/|\.png"' "$E2E_TMP/openat.txt" >"$E2E_TMP/opened-images.txt" ||
            fail "with SKIP_INTRO=1 the game opened image files: $(cat "$E2E_TMP/opened-images.txt")"
        pass "SKIP_INTRO=\"1\": no image file opened"
    else
        note "strace is missing or cannot trace here: the no-image-opened check is skipped (Debian package strace)"
    fi

    local value
    for value in "" "0" "11" "1 "; do
        run_with_value "$value"
    done

    RUN_NAME="unset"
    game_start "$SOURCE_DIR" -u SKIP_INTRO
    game_window
    local i
    for i in 0 1 2; do
        sleep_until_age $((1500 + i * 3000))
        shot "$E2E_TMP/unset-$i.png"
        check_splash_showing "$E2E_TMP/unset-$i.png" "$i" "SKIP_INTRO unset at $((15 + i * 30))00 ms"
        [ "$i" -eq 0 ] && press a b # neither cut the splash short nor reach the command line
    done
    wait_for_game_frame 15
    [ "$(count_exact "$E2E_TMP/poll.png" 760x20+40+400 245 245 245)" -eq 0 ] ||
        fail "SKIP_INTRO unset: keys pressed during the splash reached the command line"
    [ "$FRAME_MS" -ge 8500 ] || fail "SKIP_INTRO unset: the game frame showed after $FRAME_MS ms, before the 9 s of splash"
    [ "$FRAME_MS" -le 12500 ] || fail "SKIP_INTRO unset: the game frame showed only after $FRAME_MS ms"
    press Escape
    game_wait_exit 5
    [ "$GAME_STATUS" -eq 0 ] || fail "SKIP_INTRO unset: Escape ended the game with status $GAME_STATUS"
    pass "SKIP_INTRO unset: three splash images, the first game frame after $FRAME_MS ms"
}

e2e_main "$@"
