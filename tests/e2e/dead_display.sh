#!/usr/bin/env bash
# e2e.dead_display: when the connection to the X server breaks during play, the game ends at
# once with status 1, one line on standard error that says why, and its standard output kept.
# Both ways a connection breaks: the server closes it (`xdotool windowkill`, as a window
# manager's "kill" does) and the server itself ends. Each is tried three times, on servers of
# this test's own, since where in a frame the break lands varies.
# Usage: bash dead_display.sh GAME-BINARY
E2E_NAME=dead_display
E2E_NO_XVFB=1 # the test starts, and kills, servers of its own
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

ROUNDS=3
EXIT_LIMIT_MS=2000 # generous: the game notices at its next frame, some 17 ms later
XVFB_PID=""

# start_server: an Xvfb server on a display it picks free itself; DISPLAY names it.
start_server() {
    local number_file=$E2E_TMP/display-number tries=0
    : >"$number_file"
    # shellcheck disable=SC2086 # E2E_XVFB_ARGS is a list of arguments
    Xvfb -displayfd 3 $E2E_XVFB_ARGS 3>"$number_file" 2>"$E2E_TMP/xvfb.log" &
    XVFB_PID=$!
    until [ -s "$number_file" ]; do
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
        tries=$((tries + 1))
        [ "$tries" -le 500 ] || fail "Xvfb did not report its display within 10 s"
        sleep 0.02
    done
    export DISPLAY=":$(tr -d '\n' <"$number_file")"
}

stop_server() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
    fi
}

# ms_since NANOSECONDS: milliseconds from that moment (date +%s%N) until now.
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

# break_connection_run NAME HOW: starts the game on the running server, breaks its connection
# (HOW: windowkill or server) and checks how the game ends.
break_connection_run() {
    local name=$1 how=$2 broken_ns took
    RUN_NAME=$name
    game_start_playing
    broken_ns=$(date +%s%N)
    if [ "$how" = windowkill ]; then
        xdotool windowkill "$WID" || fail "$name: xdotool could not kill the window's client"
    else
        stop_server
    fi
    while kill -0 "$GAME_PID" 2>/dev/null; do
        took=$(ms_since "$broken_ns")
        [ "$took" -le "$EXIT_LIMIT_MS" ] ||
            fail "$name: the game still runs $took ms after its X connection broke (CPU $(ps -o %cpu= -p "$GAME_PID")%)"
        sleep 0.01
    done
    took=$(ms_since "$broken_ns")
    wait "$GAME_PID"
    GAME_STATUS=$?
    GAME_PID=""
    [ "$GAME_STATUS" -eq 1 ] || fail "$name: the game ended with status $GAME_STATUS, not 1"
    local lines
    lines=$(wc -l <"$GAME_ERR")
    [ "$lines" -eq 1 ] && grep -q "^ERROR: .*connection to the X server \"$DISPLAY\" was lost" "$GAME_ERR" ||
        fail "$name: standard error is not one line saying the connection to the X server $DISPLAY was lost:
$(cat "$GAME_ERR")"
    [ "$(grep -c '^loaded ' "$GAME_OUT")" -eq 6 ] ||
        fail "$name: standard output lost the six progress lines the game had written:
$(cat "$GAME_OUT")"
    pass "$name: ended $took ms after the break, status 1: $(cat "$GAME_ERR")"
}

test_body() {
    e2e_require Xvfb xdotool "$E2E_IM_CONVERT" "$E2E_IM_IMPORT"
    trap 'stop_server; e2e_cleanup' EXIT
    local round
    for round in $(seq "$ROUNDS"); do
        start_server
        break_connection_run "windowkill-$round" windowkill
        break_connection_run "server-ends-$round" server
    done
}

e2e_main "$@"
