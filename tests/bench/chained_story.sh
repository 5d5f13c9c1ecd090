#!/usr/bin/env bash
# Writes N chained copies of a story's six tables: a story whose state space
# grows about as the N-th power of the original's, for measuring the
# symbolic search at scale. Copy k's rooms, flags and items are the
# original's names with "_k" added; the words are shared. The original's
# goal room (its last room) stays once, at the end: every copy but the last
# leads into the next copy's first room where the original entered the
# goal room, so the last copy's goal is the chained story's goal.
# Usage: chained_story.sh TABLES_DIR N OUT_DIR
set -euo pipefail

if [ $# -ne 3 ] || ! [[ $2 =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: chained_story.sh TABLES_DIR N OUT_DIR" >&2
    exit 2
fi
src=$1
copies=$2
out=$3
mkdir -p "$out"

goal=$(tail -n 1 "$src/rooms.txt")
first=$(head -n 1 "$src/rooms.txt")

# Renames the names in a column of predicates or effects for copy k: every
# NAME in KEYWORD(NAME), the goal room to the next copy's first room (or to
# itself in the last copy).
rename_awk='
function rename(column,    out, name, at) {
    out = ""
    while (match(column, /\([^)]+\)/)) {
        name = substr(column, RSTART + 1, RLENGTH - 2)
        if (name == goal) {
            at = (k < copies) ? first "_" (k + 1) : goal
        } else {
            at = name "_" k
        }
        out = out substr(column, 1, RSTART) at ")"
        column = substr(column, RSTART + RLENGTH)
    }
    return out column
}
'

: >"$out/rooms.txt"
: >"$out/flags.txt"
: >"$out/items.txt"
: >"$out/room_ins.txt"
: >"$out/actions.txt"
cp "$src/words.txt" "$out/words.txt"
for k in $(seq 1 "$copies"); do
    args=(-v k="$k" -v copies="$copies" -v goal="$goal" -v first="$first")
    # Rooms: all but the goal room, renamed.
    awk "${args[@]}" '$0 != goal { print $0 "_" k }' "$src/rooms.txt" >>"$out/rooms.txt"
    # Flags: NAME|value.
    awk "${args[@]}" 'BEGIN { FS = OFS = "|" } { $1 = $1 "_" k; print }' \
        "$src/flags.txt" >>"$out/flags.txt"
    # Items: NAME|short|takeable|description|ROOM or *.
    awk "${args[@]}" 'BEGIN { FS = OFS = "|" }
        { $1 = $1 "_" k; if ($5 != "*") $5 = ($5 == goal) ? goal : $5 "_" k; print }' \
        "$src/items.txt" >>"$out/items.txt"
    # Room descriptions: ROOM|predicates|priority|text; the goal room's stay
    # with the last copy.
    awk "${args[@]}" "$rename_awk"'BEGIN { FS = OFS = "|" }
        $1 == goal { if (k == copies) print; next }
        { $1 = $1 "_" k; $2 = rename($2); print }' \
        "$src/room_ins.txt" >>"$out/room_ins.txt"
    # Rules: words|predicates|priority|message|effects; blank and comment
    # lines as they are.
    awk "${args[@]}" "$rename_awk"'BEGIN { FS = OFS = "|" }
        /^#/ || NF < 2 { print; next }
        { $2 = rename($2); if (NF >= 5) $5 = rename($5); print }' \
        "$src/actions.txt" >>"$out/actions.txt"
done
echo "$goal" >>"$out/rooms.txt"
