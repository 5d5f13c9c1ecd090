# Shared helpers of the end-to-end tests (sourced, not run): each test script runs itself under
# its own Xvfb server (xvfb-run -a), starts the real game binary there, drives it with xdotool
# and reads the window back through screenshots, pixel counts and OCR.
#
# A test script sets E2E_NAME, defines test_body, sources this file and ends with
#   e2e_main "$@"
# Its first argument is the game binary; the rest are its own.

# shellcheck disable=SC2034 # GAME_STATUS, FRAME_MS, ... are read by the scripts that source this

set -u

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_IM_CONVERT=/usr/bin/convert # /usr/local/bin/convert on these machines is not ImageMagick
E2E_IM_IMPORT=/usr/bin/import
# -noreset: an X server resets when its last client leaves, and a game starting meanwhile
# cannot connect; here clients come and go all the time (each xdotool call, each game run).
E2E_XVFB_ARGS="-screen 0 1024x768x24 -noreset"
E2E_TMP=""
GAME=""
GAME_PID=""
GAME_STATUS=""
GAME_OUT=""
GAME_ERR=""
GAME_STARTED_NS=0
FRAME_MS=""
WID=""

fail() {
    echo "FAIL: ${E2E_NAME:-e2e}: $*" >&2
    if [ -n "$E2E_TMP" ]; then
        echo "      (files kept in $E2E_TMP)" >&2
        E2E_KEEP=1
    fi
    exit 1
}

note() { echo "NOTE: $*"; }
pass() { echo "PASS: $*"; }

# The Debian package that brings each tool the tests use.
e2e_package_of() {
    case "$1" in
        xvfb-run | Xvfb) echo xvfb ;;
        xdotool) echo xdotool ;;
        "$E2E_IM_CONVERT" | "$E2E_IM_IMPORT") echo imagemagick ;;
        tesseract) echo tesseract-ocr ;;
        strace) echo strace ;;
        xset) echo x11-xserver-utils ;;
        *) echo "$1" ;;
    esac
}

# Fails (never skips) when a tool is missing: the project's set-up script installs them all.
e2e_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            fail "$tool is missing (Debian package $(e2e_package_of "$tool")); the e2e tests install nothing themselves"
        fi
        if [ "$tool" = "$E2E_IM_CONVERT" ] && ! "$tool" -version 2>/dev/null | grep -q ImageMagick; then
            fail "$tool is not ImageMagick (Debian package imagemagick)"
        fi
    done
}

e2e_cleanup() {
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        game_kill
    fi
    if [ -n "$E2E_TMP" ] && [ -z "${E2E_KEEP:-}" ]; then
        rm -rf "$E2E_TMP"
    fi
}

# Runs test_body under an Xvfb server of its own (scripts/in_xvfb.sh, which
# tries again when a parallel test took the same display first).
e2e_main() {
    [ $# -ge 1 ] || fail "usage: $0 GAME-BINARY [ARGS...]"
    if [ -z "${E2E_INSIDE_XVFB:-}" ] && [ -z "${E2E_NO_XVFB:-}" ]; then
        e2e_require xvfb-run
        E2E_INSIDE_XVFB=1 XVFB_ARGS="$E2E_XVFB_ARGS" exec bash "$E2E_DIR/../../scripts/in_xvfb.sh" \
            bash "$0" "$@"
    fi
    GAME=$1
    shift
    [ -x "$GAME" ] || fail "game binary $GAME not found or not executable"
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/greenhold-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    test_body "$@"
    echo "PASSED: ${E2E_NAME:-e2e}"
}

# --- The game ---------------------------------------------------------------------------------

# game_start DIR [VAR=VALUE...]: starts the game in working directory DIR with the given
# environment additions (an argument "-u NAME" unsets NAME); GAME_OUT and GAME_ERR get its
# standard output and error, named after RUN_NAME. GAME_PREFIX (an array) may hold a command
# that runs the game, such as strace.
RUN_NAME=game
GAME_PREFIX=()
game_start() {
    local dir=$1
    shift
    no_window_left
    GAME_OUT=$E2E_TMP/$RUN_NAME.stdout
    GAME_ERR=$E2E_TMP/$RUN_NAME.stderr
    GAME_STARTED_NS=$(date +%s%N)
    (cd "$dir" && exec env "$@" LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$E2E_DIR/lsan.supp" \
        "${GAME_PREFIX[@]}" "$GAME") >"$GAME_OUT" 2>"$GAME_ERR" &
    GAME_PID=$!
    GAME_STATUS=""
    WID=""
}

# A window of an earlier run still open would be taken for this run's.
no_window_left() {
    local tries=0
    while xdotool search --name '^Greenhold$' >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || fail "a window of an earlier run is still open"
        sleep 0.02
    done
}

# Waits for the game's window (titled exactly "Greenhold") and gives it the keyboard. This polls
# `xdotool search --name` itself: `search --sync` looks only every half second, which would hide
# how fast the game starts.
game_window() {
    local tries=0
    WID=""
    while [ -z "$WID" ]; do
        WID=$(xdotool search --name '^Greenhold$' 2>/dev/null | head -n 1)
        [ -n "$WID" ] && break
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window appeared"
        tries=$((tries + 1))
        [ "$tries" -le 500 ] || fail "no window titled \"Greenhold\" appeared within 10 s"
        sleep 0.02
    done
    xdotool windowfocus "$WID" 2>/dev/null
    xdotool mousemove --window "$WID" 400 225 2>/dev/null
}

# game_wait_exit SECONDS: waits for the game to end; GAME_STATUS is its exit status.
game_wait_exit() {
    local limit=$1 waited=0
    while kill -0 "$GAME_PID" 2>/dev/null; do
        if [ "$waited" -ge $((limit * 20)) ]; then
            fail "the game did not end within $limit s"
        fi
        sleep 0.05
        waited=$((waited + 1))
    done
    wait "$GAME_PID"
    GAME_STATUS=$?
    GAME_PID=""
}

# Ends the game at once, and a game that GAME_PREFIX (strace) started as its child.
game_kill() {
    local child
    for child in $(ps -o pid= --ppid "$GAME_PID" 2>/dev/null); do
        kill -KILL "$child" 2>/dev/null
    done
    kill -KILL "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
}

# The game's standard output without the graphics library's own INFO:/WARNING: lines.
game_own_output() {
    grep -v -e '^INFO: ' -e '^WARNING: ' "$GAME_OUT"
}

# --- Keys -------------------------------------------------------------------------------------

# 30 ms a key is what a quick typist does.
type_text() { xdotool type --delay 30 "$1"; }
press() { xdotool key --delay 30 "$@"; }

# require_auto_repeat_within MS: fails unless the X server auto-repeats held keys, starting
# within MS milliseconds: only then does holding a key that long test auto-repeat at all.
require_auto_repeat_within() {
    e2e_require xset
    local settings delay
    settings=$(xset q) || fail "xset could not read the X server's keyboard settings"
    grep -q 'auto repeat: *on' <<<"$settings" ||
        fail "the X server's auto-repeat is off: holding a key down would test nothing"
    delay=$(sed -n 's/.*auto repeat delay: *\([0-9]*\).*/\1/p' <<<"$settings")
    [ -n "$delay" ] && [ "$delay" -lt "$1" ] ||
        fail "the X server starts auto-repeat after ${delay:-an unknown number of} ms, not within $1 ms"
}

# --- Pixels -----------------------------------------------------------------------------------

shot() {
    "$E2E_IM_IMPORT" -window "$WID" "$1" 2>/dev/null || fail "could not take a screenshot of window $WID"
}

image_size() { "$E2E_IM_CONVERT" "$1" -format '%wx%h' info:; }

# pixels FILE WxH+X+Y: one "R G B" line per pixel of the region, row by row.
pixels() {
    "$E2E_IM_CONVERT" "$1" -crop "$2" +repage -depth 8 rgb:- | od -An -v -tu1 -w3
}

# A digest of the pixels alone (not of the PNG file), for comparing two screenshots.
pixel_digest() {
    "$E2E_IM_CONVERT" "$1" -depth 8 rgb:- | md5sum
}

# count_exact FILE GEOMETRY R G B: how many pixels of the region have exactly that colour.
count_exact() {
    pixels "$1" "$2" | awk -v r="$3" -v g="$4" -v b="$5" '$1==r && $2==g && $3==b {n++} END {print n+0}'
}

# count_yellowish FILE GEOMETRY: pixels of the region that are YELLOW (253, 249, 0) at some
# coverage: no blue, red and green alike and bright enough to be more than a faint edge.
count_yellowish() {
    pixels "$1" "$2" | awk '$3==0 && $1>=64 && $2>=60 && $1>=$2 {n++} END {print n+0}'
}

# The game frame: the yellow prompt at (20, 400) and nothing below the prompt row.
is_game_frame() {
    [ "$(count_exact "$1" 20x20+20+400 253 249 0)" -ge 1 ] &&
        [ "$(count_exact "$1" 800x25+0+425 0 0 0)" -eq 20000 ]
}

# Milliseconds since the game was started.
game_age_ms() { echo $((($(date +%s%N) - GAME_STARTED_NS) / 1000000)); }

# wait_for_game_frame SECONDS: polls screenshots until the game frame shows; FRAME_MS is then
# the game's age in milliseconds at the screenshot that first showed it (one screenshot takes
# some 30 ms, so that is the resolution).
wait_for_game_frame() {
    local limit_ms=$(($1 * 1000)) file=$E2E_TMP/poll.png taken
    FRAME_MS=""
    while :; do
        taken=$(game_age_ms)
        if "$E2E_IM_IMPORT" -window "$WID" "$file" 2>/dev/null && is_game_frame "$file"; then
            FRAME_MS=$taken
            return 0
        fi
        if [ "$(game_age_ms)" -gt "$limit_ms" ]; then
            fail "the game frame (yellow prompt, black below it) did not show within $1 s"
        fi
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its first frame showed"
        sleep 0.01
    done
}

# game_start_playing: starts the game in the scratch folder with the splash skipped, waits for
# its window and for the first game frame.
game_start_playing() {
    game_start "$E2E_TMP" SKIP_INTRO=1
    game_window
    wait_for_game_frame 5
}

# --- OCR --------------------------------------------------------------------------------------

# ocr FILE WxH+X+Y: the text of the region, one line per text row, whitespace and quotes
# normalised, empty lines dropped.
ocr() {
    local prepared=$E2E_TMP/ocr-input.png
    "$E2E_IM_CONVERT" "$1" -crop "$2" +repage -colorspace Gray -negate -resize 300% \
        -threshold 50% "$prepared" || fail "could not prepare $1 for OCR"
    tesseract "$prepared" - --psm 6 2>/dev/null |
        sed -e "s/[‘’´\`]/'/g" -e 's/[“”]/"/g' -e 's/[[:space:]]\+/ /g' -e 's/^ //' -e 's/ $//' |
        grep -v '^$'
}

# Folds the characters OCR cannot tell apart (O/0, l/1/I/|, Z/2) and drops "_" and the blank OCR
# may read after the prompt mark, so expected and read text compare alike.
canon() {
    sed -e 's/[O0]/0/g' -e 's/[lI1|]/1/g' -e 's/[Z2]/2/g' -e 's/_//g' -e 's/^> />/'
}

# has_line_followed FILE-OF-LINES TEXT: TEXT is a line (canonically) and another line follows it.
has_line_followed() {
    local wanted
    wanted=$(printf '%s\n' "$2" | canon)
    canon <"$1" | awk -v w="$wanted" 'found && $0 != "" {ok=1; exit} $0 == w {found=1} END {exit !ok}'
}

has_line() {
    local wanted
    wanted=$(printf '%s\n' "$2" | canon)
    canon <"$1" | grep -qxF -- "$wanted"
}
