#!/usr/bin/env bash
# The installed tree: installs the build into a temporary prefix, checks the
# game, its images, the launcher, the tools, the desktop entry and its icon,
# validates the entry, moves the tree elsewhere (it must be relocatable) and
# starts the installed launcher, through a symlink and from an unrelated
# working directory, under Xvfb: the splash's first image must show.
#
#   install_test.sh BUILD_DIR SOURCE_DIR [CMAKE_COMMAND]
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
note() { echo "-- $*"; }

# ---------------------------------------------------------------------------
# Inside the display (re-invoked by xvfb-run): LAUNCHER PREFIX WORKDIR
if [[ "${1:-}" == --in-display ]]; then
    launcher="$2" prefix="$3" work="$4"
    datadir="$prefix/$GH_DATADIR/greenhold"
    cd "$work/elsewhere"
    env -u SKIP_INTRO "$launcher" >"$work/game.log" 2>&1 &
    pid=$!
    # SIGTERM, as a user's session would send. The splash asks for no close
    # request, so the game may play it to its end first: after a short grace
    # it is killed. Its exit status does not matter here.
    stop() {
        kill -TERM "$pid" 2>/dev/null || true
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.2
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    }
    trap stop EXIT
    wid="$(timeout 20 xdotool search --sync --name '^Greenhold$' | head -n 1)" || true
    [[ -n "$wid" ]] || { cat "$work/game.log" >&2; fail "no window titled Greenhold within 20 s"; }

    # The launcher execs the game: same process, now the installed binary,
    # running in the installed data directory.
    exe="$(readlink "/proc/$pid/exe" || true)"
    cwd="$(readlink "/proc/$pid/cwd" || true)"
    [[ "$exe" == "$(readlink -f "$prefix/$GH_PROGRAMDIR/greenhold/greenhold")" ]] \
        || fail "the running program is '$exe', not the installed game"
    [[ "$cwd" == "$(readlink -f "$datadir")" ]] \
        || fail "the game runs in '$cwd', not in the data directory $datadir"

    # Each image shows in full from 0.5 s to 2.5 s after it starts; the first
    # starts when the window opens. Try three moments inside that span.
    expected="$datadir/img/made_by_oxa.png"
    best=""
    for pause in 1.0 0.5 0.5; do
        sleep "$pause"
        import -window "$wid" "$work/splash.png" 2>/dev/null || continue
        metric="$(/usr/bin/compare -metric RMSE "$work/splash.png" "$expected" null: 2>&1 || true)"
        # "12.3 (0.000187)": the normalised error is in parentheses.
        error="$(sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p' <<<"$metric")"
        note "screenshot vs made_by_oxa.png: RMSE $metric"
        if [[ -n "$error" ]] && awk -v e="$error" 'BEGIN { exit !(e < 0.02) }'; then
            best="$error"
            break
        fi
    done
    if [[ -z "$best" ]]; then
        mean="$(/usr/bin/convert "$work/splash.png" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null || echo '?')"
        cat "$work/game.log" >&2
        fail "the splash's first image did not show (last screenshot's mean grey $mean; kept as $work/splash.png)"
    fi
    if grep -E '^WARNING: .*img/' "$work/game.log" >&2; then
        fail "the installed game could not load its images"
    fi
    note "the installed game shows the splash (RMSE $best)"
    exit 0
fi

# ---------------------------------------------------------------------------
[[ $# -ge 2 ]] || fail "usage: install_test.sh BUILD_DIR SOURCE_DIR [CMAKE_COMMAND]"
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
cmake_command="${3:-cmake}"

need() { # need COMMAND PACKAGE
    command -v "$1" >/dev/null 2>&1 || fail "missing tool '$1' (apt-get install $2)"
}
need "$cmake_command" cmake
need desktop-file-validate desktop-file-utils
need xvfb-run xvfb
need xdotool xdotool
need import imagemagick
need timeout coreutils
[[ -x /usr/bin/compare && -x /usr/bin/convert ]] || fail "missing /usr/bin/compare or /usr/bin/convert (apt-get install imagemagick)"

# The install directories this build was configured with.
cache_value() { # cache_value NAME DEFAULT
    local value
    value="$(sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" 2>/dev/null | head -n 1)"
    echo "${value:-$2}"
}
[[ -f "$build/CMakeCache.txt" ]] || fail "$build is not a configured build directory"
GH_BINDIR="$(cache_value CMAKE_INSTALL_BINDIR bin)"
GH_PROGRAMDIR="$(cache_value CMAKE_INSTALL_LIBEXECDIR libexec)"
GH_DATADIR="$(cache_value CMAKE_INSTALL_DATADIR share)"
for dir in "$GH_BINDIR" "$GH_PROGRAMDIR" "$GH_DATADIR"; do
    [[ "$dir" != /* ]] || fail "install directory '$dir' is absolute: this test needs prefix-relative ones"
done
export GH_DATADIR GH_PROGRAMDIR

work="$(mktemp -d "${TMPDIR:-/tmp}/greenhold-install.XXXXXX")"
manifest="$build/install_manifest.txt"
# cmake --install rewrites the build's install_manifest.txt: keep the one of
# the user's own install, so that uninstalling still removes the right files.
had_manifest=0
if [[ -f "$manifest" ]]; then
    cp -p "$manifest" "$work/saved_manifest.txt"
    had_manifest=1
fi
cleanup() {
    if [[ -f "$manifest" ]]; then cp "$manifest" "$work/test_manifest.txt" 2>/dev/null || true; fi
    if ((had_manifest)); then cp -p "$work/saved_manifest.txt" "$manifest"; else rm -f "$manifest"; fi
    if [[ "${KEEP_INSTALL_TEST:-}" == 1 ]]; then
        echo "-- kept $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

prefix="$work/prefix"
note "installing $build into $prefix"
"$cmake_command" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

# --- The files ------------------------------------------------------------
check_file() { [[ -f "$prefix/$1" ]] || fail "not installed: \${prefix}/$1"; }
check_program() { check_file "$1"; [[ -x "$prefix/$1" ]] || fail "not executable: \${prefix}/$1"; }

check_program "$GH_BINDIR/greenhold"
check_program "$GH_PROGRAMDIR/greenhold/greenhold"
[[ "$(head -c 4 "$prefix/$GH_PROGRAMDIR/greenhold/greenhold")" == $'\x7fELF' ]] \
    || fail "\${prefix}/$GH_PROGRAMDIR/greenhold/greenhold is not the game binary"
[[ "$(head -c 2 "$prefix/$GH_BINDIR/greenhold")" == '#!' ]] || fail "the launcher is not a script"
sh -n "$prefix/$GH_BINDIR/greenhold" || fail "the launcher is not valid sh"
check_program "$GH_BINDIR/greenhold-play"
if [[ -x "$build/tools/check/greenhold-check" ]]; then
    check_program "$GH_BINDIR/greenhold-check"
fi
check_program "$GH_BINDIR/greenhold-compile"
GH_MANDIR="$(cache_value CMAKE_INSTALL_MANDIR share/man)"
check_file "$GH_MANDIR/man6/greenhold.6"
check_file "$GH_MANDIR/man6/greenhold-play.6"
for image in made_by_oxa made_w_raylib title; do
    check_file "$GH_DATADIR/greenhold/img/$image.png"
    cmp -s "$source_dir/img/$image.png" "$prefix/$GH_DATADIR/greenhold/img/$image.png" \
        || fail "installed img/$image.png differs from the source's"
    size="$(identify -format '%wx%h' "$prefix/$GH_DATADIR/greenhold/img/$image.png")"
    [[ "$size" == 800x450 ]] || fail "img/$image.png is $size, not 800x450"
done

entry="$prefix/$GH_DATADIR/applications/greenhold.desktop"
check_file "$GH_DATADIR/applications/greenhold.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the installed entry"
for line in 'Type=Application' 'Name=Greenhold' 'Exec=greenhold' 'Icon=greenhold' 'Terminal=false'; do
    grep -qx -- "$line" "$entry" || fail "the desktop entry lacks the line '$line'"
done
grep -q '^Categories=.*Game;' "$entry" || fail "the desktop entry is not in the Game category"
grep -q '^Comment=.' "$entry" || fail "the desktop entry has no Comment"
icons=("$prefix/$GH_DATADIR"/icons/hicolor/*/apps/greenhold.{png,svg})
found_icon=""
for icon in "${icons[@]}"; do [[ -f "$icon" ]] && found_icon="$icon"; done
[[ -n "$found_icon" ]] || fail "no icon greenhold.png or .svg under \${prefix}/$GH_DATADIR/icons/hicolor/*/apps"
if [[ "$found_icon" == *.png ]]; then
    icon_dir_size="$(basename "$(dirname "$(dirname "$found_icon")")")"
    icon_size="$(identify -format '%wx%h' "$found_icon")"
    [[ "$icon_size" == "$icon_dir_size" ]] || fail "icon in $icon_dir_size/ is $icon_size"
fi

grep -qxF "$prefix/$GH_BINDIR/greenhold" "$manifest" || fail "install_manifest.txt does not list the launcher"
note "all files in place; the desktop entry validates"

# --- Relocated, through a symlink, from elsewhere: the splash shows -------
moved="$work/moved prefix"
mv "$prefix" "$moved"
mkdir -p "$work/links" "$work/elsewhere"
ln -s "$moved/$GH_BINDIR/greenhold" "$work/links/greenhold"
note "starting the relocated launcher under Xvfb"
bash "$source_dir/scripts/in_xvfb.sh" \
    bash "${BASH_SOURCE[0]}" --in-display "$work/links/greenhold" "$moved" "$work" \
    || fail "the installed game did not start as it should (see above)"
note "PASS"
