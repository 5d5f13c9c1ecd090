#!/usr/bin/env bash
# Takes the screenshot the AppStream metainfo shows (packaging/screenshot.png):
# the real game in a window under Xvfb, splash skipped, after a few commands.
#
#   bash scripts/make_screenshot.sh [GAME-BINARY [OUTPUT.png]]
#
# Defaults: build/release/greenhold and packaging/screenshot.png. Needs xvfb,
# xdotool and imagemagick (scripts/setup.sh installs them).
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
IMPORT=/usr/bin/import # /usr/local/bin may hold other tools of the same names

if [[ "${1:-}" != --in-display ]]; then
    game="$(realpath "${1:-$repo_root/build/release/greenhold}")"
    output="$(realpath -m "${2:-$repo_root/packaging/screenshot.png}")"
    [[ -x "$game" ]] || { echo "make_screenshot.sh: no game at $game (make build)" >&2; exit 1; }
    exec bash "$repo_root/scripts/in_xvfb.sh" bash "${BASH_SOURCE[0]}" --in-display "$game" "$output"
fi

game="$2" output="$3"
work="$(mktemp -d "${TMPDIR:-/tmp}/greenhold-screenshot.XXXXXX")"
(cd "$work" && SKIP_INTRO=1 exec "$game") >"$work/game.log" 2>&1 &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

wid="$(timeout 10 xdotool search --sync --name '^Greenhold$' | head -n 1)" || true
[[ -n "$wid" ]] || { cat "$work/game.log" >&2; echo "make_screenshot.sh: no window" >&2; exit 1; }
xdotool windowfocus "$wid"
sleep 0.5
for command in 'open locker' 'take hammer' 'e'; do
    xdotool type --delay 30 "$command"
    xdotool key --delay 30 Return
    sleep 0.3
done
xdotool type --delay 30 'water plants'
sleep 0.5
"$IMPORT" -window "$wid" "$output"
echo "make_screenshot.sh: wrote $output"
