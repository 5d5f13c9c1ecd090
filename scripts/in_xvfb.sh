#!/usr/bin/env bash
# Runs a command under an Xvfb server of its own: the one way the tests and
# scripts start the game under Xvfb. xvfb-run -a picks the first free display
# from a random start; should another server take the same display first,
# this server fails to start and the run is tried again (a marker the command
# writes as it starts tells that case from the command's own failure).
#   in_xvfb.sh COMMAND [ARGS...]
# XVFB_ARGS: the server's arguments (default: a 1024x768 screen of 24 bits).
# The exit status is the command's, or 1 when no server could be started.
set -uo pipefail
if ! command -v xvfb-run > /dev/null; then
    echo "in_xvfb: xvfb-run is missing (scripts/setup.sh installs xvfb)" >&2
    exit 1
fi
server_args=${XVFB_ARGS:-"-screen 0 1024x768x24"}
for attempt in 1 2 3 4 5; do
    marker=$(mktemp)
    # shellcheck disable=SC2016
    xvfb-run -a -n $((200 + RANDOM % 600)) -s "$server_args" \
        bash -c 'echo started > "$0"; exec "$@"' "$marker" "$@"
    status=$?
    if [ -s "$marker" ]; then
        rm -f "$marker"
        exit "$status"
    fi
    rm -f "$marker"
    echo "in_xvfb: xvfb-run could not start a server (attempt $attempt); trying again" >&2
    sleep 0.$((RANDOM % 9 + 1))
done
echo "in_xvfb: xvfb-run could not start an Xvfb server" >&2
exit 1
