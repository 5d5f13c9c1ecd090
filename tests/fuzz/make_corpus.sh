#!/usr/bin/env bash
# Writes the committed seed corpora of the three fuzz targets into
# corpus/<target>/ (run it after changing a seed; regression-* inputs are
# kept as they are). scripts/fuzz.sh adds the shipped tables at run time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../data"

rep() { printf "%${2}s" '' | tr ' ' "$1"; }  # CHAR COUNT

# --- fuzz_log: the breaking cases of the log, the no-break-point cuts included -----------------
log="$here/corpus/fuzz_log"
mkdir -p "$log"
rm -f "$log"/seed-*
printf '%s' "The hammer doesn't have quite enough reach to hit the robot." > "$log/seed-60-chars"
printf '%s' "The footlocker is made of cheap plastic. It's closed but not locked." \
    > "$log/seed-space-at-60"
printf '%s' "The door is very sturdy and made of metal, but it's open now." > "$log/seed-stop-at-60"
printf '%s    ' "$(rep b 55)" > "$log/seed-59-trailing-spaces"
printf '%s ' "$(rep c 60)" > "$log/seed-61-ending-in-space"
printf '%s  tail-end' "$(rep a 58)" > "$log/seed-spaces-at-58-59"
printf ' %s rest' "$(rep d 60)" > "$log/seed-leading-space"
for n in 60 61 80 85 121; do rep e "$n" > "$log/seed-no-space-$n"; done
printf "I don't know how to %s" "$(rep Z 80)" > "$log/seed-unknown-80"
printf '%s\0after the NUL' "short" > "$log/seed-nul"
awk -F'[|]+' '$1 == "HELP" { printf "%s", $4; exit }' "$data/actions.txt" > "$log/seed-help"

# --- fuzz_keys: key codes, two bytes each, little endian -------------------
keys="$here/corpus/fuzz_keys"
mkdir -p "$keys"
rm -f "$keys"/seed-*
codes() {  # prints the codes given as numbers as two-byte little-endian values
    local code
    for code in "$@"; do printf "\\x$(printf %02x $((code & 255)))\\x$(printf %02x $((code >> 8)))"; done
}
type_line() {  # the codes of a line's characters, then Enter
    local line=$1 i
    for ((i = 0; i < ${#line}; i++)); do printf '%d ' "'${line:i:1}"; done
    printf '257 '
}
# shellcheck disable=SC2046
{
    all=$(type_line WALKTHROUGH)$(type_line WALKTHROUGH)
    # The walkthrough's one source ends with QUIT.
    while IFS= read -r command; do all+=$(type_line "$command"); done < "$here/../play/walkthrough.commands"
    all+=$(type_line LOOK)
    codes $all > "$keys/seed-walkthrough"
}
codes $(type_line "HELP") $(type_line "") $(type_line "I") $(type_line "L") > "$keys/seed-help-empty"
codes $(for i in $(seq 85); do printf '65 '; done) 259 259 66 257 > "$keys/seed-81st-character"
codes 259 259 256 258 262 263 264 265 320 321 329 335 340 0 400 399 76 79 79 75 257 \
    > "$keys/seed-ignored-codes"
codes $(type_line "ZOOM") $(type_line "OPEN LOCKER") $(type_line "Q") $(type_line "N") \
    > "$keys/seed-quit-and-again"

# --- fuzz_tables: six tables, then commands, split at 0xFF -----------------
tables="$here/corpus/fuzz_tables"
mkdir -p "$tables"
rm -f "$tables"/seed-*
sep=$'\xff'
world() {  # words flags actions rooms room_ins items commands
    printf '%s' "$1" "$sep" "$2" "$sep" "$3" "$sep" "$4" "$sep" "$5" "$sep" "$6" "$sep" "$7"
}
world $'LOOK|LOOK,L\nTAKE|TAKE,GET\nDROP|DROP\nKEY|KEY\nEAST|EAST,E\nWEST|WEST,W\nQUIT|QUIT,Q\nI|I\n' \
      $'DOOR_OPEN|0\nCOUNT|2147483646\n' \
      $'LOOK|*|1|*|LOOK_ROOM()\nTAKE KEY|ITEM_HERE(KEY)|5|Taken.|TAKE(KEY) & INCREMENT(COUNT) & INCREMENT(COUNT)\nDROP KEY|HAS_ITEM(KEY)|5|Dropped.|DROP(KEY) & DECREMENT(COUNT)\nEAST|IN(HUT) & ENABLED(DOOR_OPEN)|2|You go east.|GOTO(YARD)\nEAST|IN(HUT)|1|The door is shut.|ENABLE(DOOR_OPEN)\nWEST|IN(YARD) & ITEM_NOT_HERE(KEY)|2|Back in.|GOTO(HUT) & DISABLE(DOOR_OPEN)\nI|*|1|*|CHECK_INVENTORY()\nQUIT|*|1000|Bye!|DESTROY(KEY) & QUIT_GAME()\n' \
      $'HUT\nYARD\n' \
      $'HUT|*|1|A hut.\nHUT|ENABLED(DOOR_OPEN)|2|A hut with an open door.\nYARD|*|1|A yard.\n' \
      $'KEY|a key|true|A small key.|HUT\nLAMP|a lamp|false|A lamp.|*\n' \
      $'TAKE KEY\nE\nE\nI\nDROP KEY\nW\nLOOK\n\nXYZZY\nQ\n' > "$tables/seed-small-world"
world $'|\nA\nB|,,,\nC|C|C\n' \
      $'F\nG|x\nH|99999999999999999999\nJ|-99999999999999999999\n' \
      $'A|NOPE(X) & IN(|-5|*|FLY(Y) & GOTO() & (\n|||\nC B A D E|*|1|too many words|\nA|IN(NOWHERE)|2147483647|m|GOTO(NOWHERE) & TAKE(NOTHING)\n# comment\nB|*|x|not a number|LOOK_ROOM\n' \
      $'R\nR\n*\n' \
      $'NOWHERE|*|1|lost\nR|ENABLED(MISSING)|3|gone\nR\n' \
      $'I|an item|maybe|d|NOWHERE\nI|a second|true|d|R\nJ\n' \
      $'A\nB\nC\nC B A\n   \nA A A A A A\n' > "$tables/seed-broken-lines"
world $'GO|GO\n' '' $'GO|*|1|Round and round.|LOOK_ROOM() & GOTO(R)\n' $'R\n' '' '' $'GO\nGO\n' \
    > "$tables/seed-no-descriptions"
