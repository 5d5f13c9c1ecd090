#!/usr/bin/env bash
# The engine's instruction counts under callgrind: game_create of the
# built-in story, and three commands after it (instruction_counts.cpp).
#   instruction_counts.sh PROGRAM
set -euo pipefail
program=$1
if ! command -v valgrind > /dev/null; then
    echo "instruction counts: valgrind is missing (scripts/setup.sh installs it)"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for measured in measured_create measured_command; do
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="$measured" \
        "$program" 2> "$work/log"
    count=$(sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$work/log")
    case $measured in
        measured_create) echo "instructions of game_create: $count" ;;
        *) echo "instructions of three commands: $count" ;;
    esac
done
