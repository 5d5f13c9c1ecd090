#!/usr/bin/env bash
# The real window game's figures under Xvfb: time from start to the first
# game frame (SKIP_INTRO=1), CPU while the player reads and the frame rate,
# both over the same 20 s, and resident memory. CPU is utime + stime from
# /proc/PID/stat; frames are counted by the preloaded frame_probe.so.
#   window_figures.sh GAME_BINARY FRAME_PROBE [SECONDS]
set -euo pipefail

if [[ -z "${WINDOW_FIGURES_INSIDE_XVFB:-}" ]]; then
    for tool in xvfb-run xdotool; do
        command -v "$tool" >/dev/null || { echo "window_figures: $tool is missing" >&2; exit 1; }
    done
    WINDOW_FIGURES_INSIDE_XVFB=1 exec bash "$(dirname "$0")/../../scripts/in_xvfb.sh" "$0" "$@"
fi

game=$(realpath "$1")
probe=$(realpath "$2")
seconds=${3:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$(dirname "$0")/../.."  # the source tree, where the splash images are

started=$(date +%s.%N)
SKIP_INTRO=1 FRAME_PROBE_OUT="$work/probe" LD_PRELOAD="$probe" "$game" >/dev/null 2>&1 &
pid=$!
if ! timeout 20 xdotool search --sync --onlyvisible --name '^Greenhold$' >/dev/null; then
    echo "window_figures: no Greenhold window appeared" >&2
    kill -TERM "$pid" 2>/dev/null
    exit 1
fi
for _ in $(seq 1000); do
    grep -q FIRST_PRESENT "$work/probe" 2>/dev/null && break
    sleep 0.01
done
if ! grep -q FIRST_PRESENT "$work/probe" 2>/dev/null; then
    echo "window_figures: the probe saw no frame; is $probe the SDL2 adapter's probe?" >&2
    kill -TERM "$pid"
    exit 1
fi
first=$(sed -n 's/^FIRST_PRESENT //p' "$work/probe")
sleep 1

cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
last_frames() { grep '^FRAMES' "$work/probe" | tail -1; }
ticks_per_second=$(getconf CLK_TCK)
frames_before=$(last_frames)
ticks_before=$(cpu_ticks)
clock_before=$(date +%s.%N)
sleep "$seconds"
frames_after=$(last_frames)
ticks_after=$(cpu_ticks)
clock_after=$(date +%s.%N)
rss_kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
kill -TERM "$pid"
status=0
wait "$pid" || status=$?

awk -v started="$started" -v first="$first" \
    -v ticks="$((ticks_after - ticks_before))" -v hz="$ticks_per_second" \
    -v from="$clock_before" -v to="$clock_after" -v rss_kb="$rss_kb" \
    -v frames="$frames_before $frames_after" 'BEGIN {
        split(frames, f, " ")
        printf "first game frame:  %.0f ms after start\n", (first - started) * 1000
        printf "CPU while reading: %.2f %% of one core over %.1f s\n", 100 * ticks / hz / (to - from), to - from
        printf "frame rate:        %.2f frames per second over %.1f s\n", (f[6] - f[3]) / (f[5] - f[2]), f[5] - f[2]
        printf "resident memory:   %.1f MB\n", rss_kb / 1024
    }'
echo "exit status after SIGTERM: $status"
[[ $status -eq 0 ]]
