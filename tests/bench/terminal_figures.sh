#!/usr/bin/env bash
# greenhold-play's figures at a real terminal, under tmux: how long a line of
# 2 MB pasted at the prompt takes to be answered, how many bytes the history
# file holds after it, and how long the prompt takes to come with a 1 GB
# (sparse) file where the history should be. Usage: terminal_figures.sh
# GREENHOLD_PLAY. No figure is judged here.
set -euo pipefail

play=$(realpath "$1")
work=$(mktemp -d)
socket="greenhold-play-figures-$$"
trap 'tmux -L "$socket" kill-server 2> /dev/null; rm -rf "$work"' EXIT
export HOME="$work" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"
history="$XDG_STATE_HOME/greenhold/history"

now() { date +%s.%N; }
seconds_since() { echo "$(now) - $1" | bc; }
# Waits for an extended regular expression on the screen, at most 60 s.
wait_for() {
    local tries
    for tries in $(seq 1200); do
        tmux -L "$socket" capture-pane -p -t play | grep -Eq -- "$1" && return 0
        sleep 0.05
    done
    echo "terminal figures: no line matching '$1' within 60 s" >&2
    exit 1
}
start() {
    tmux -L "$socket" kill-session -t play 2> /dev/null || true
    tmux -L "$socket" -f /dev/null new-session -d -s play -x 120 -y 50 "$play --quiet; sleep 600"
}

head -c 2000000 /dev/zero | tr '\0' a > "$work/pasted"
start
wait_for '^> $|^>$'
began=$(now)
tmux -L "$socket" load-buffer -b pasted "$work/pasted"
tmux -L "$socket" paste-buffer -b pasted -d -t play
tmux -L "$socket" send-keys -t play Enter
wait_for "^I don't know how to"
printf 'terminal, a 2 MB pasted line: answered in %.2f s\n' "$(seconds_since "$began")"
tmux -L "$socket" send-keys -t play -l look
tmux -L "$socket" send-keys -t play Enter C-d
sleep 0.5
printf 'terminal, the history after it and LOOK: %d bytes\n' "$(wc -c < "$history")"

truncate -s 1G "$history"
began=$(now)
start
wait_for '^> $|^>$'
printf 'terminal, a 1 GB file as the history: the prompt after %.2f s\n' "$(seconds_since "$began")"
