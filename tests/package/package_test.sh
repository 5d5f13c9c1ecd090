#!/usr/bin/env bash
# Checks of the built Debian package, as a user's machine would see it. The
# package is unpacked with dpkg-deb -x into a scratch root and never installed.
#
#   package_test.sh CHECK DEB_DIR SOURCE_DIR VERSION
#
# CHECK is one of: lintian appstream desktop contents version manpages window.
# DEB_DIR holds greenhold_VERSION_ARCH.deb (scripts/make_deb.sh); VERSION is
# the project's, as CMake knows it.
set -euo pipefail

fail() {
    echo "FAIL: package.$check: $*" >&2
    exit 1
}
note() { echo "-- $*"; }

[[ $# -eq 4 ]] || { echo "usage: package_test.sh CHECK DEB_DIR SOURCE_DIR VERSION" >&2; exit 2; }
check=$1 deb_dir=$2 source_dir=$3 version=$4
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
deb="$deb_dir/greenhold_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "no package $deb (the fixture test package.build makes it)"

work="$(mktemp -d "${TMPDIR:-/tmp}/greenhold-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"

# The files the package holds (directories left out), one absolute path a line.
expected_files() {
    cat <<'EOF'
/usr/bin/greenhold-check
/usr/bin/greenhold-compile
/usr/games/greenhold
/usr/games/greenhold-play
/usr/share/applications/greenhold.desktop
/usr/share/doc/greenhold/changelog.gz
/usr/share/doc/greenhold/copyright
/usr/share/games/greenhold/img/made_by_oxa.png
/usr/share/games/greenhold/img/made_w_raylib.png
/usr/share/games/greenhold/img/title.png
/usr/share/icons/hicolor/256x256/apps/greenhold.png
/usr/share/lintian/overrides/greenhold
/usr/share/man/man1/greenhold-check.1.gz
/usr/share/man/man1/greenhold-compile.1.gz
/usr/share/man/man6/greenhold-play.6.gz
/usr/share/man/man6/greenhold.6.gz
/usr/share/metainfo/io.github.greenhold.Greenhold.metainfo.xml
EOF
}

metainfo="$root/usr/share/metainfo/io.github.greenhold.Greenhold.metainfo.xml"
entry="$root/usr/share/applications/greenhold.desktop"

# The text of the first element TAG of the metainfo ("name", "launchable"...).
metainfo_text() {
    sed -n "s:.*<$1\\b[^>]*>\\([^<]*\\)</$1>.*:\\1:p" "$metainfo" | head -n 1
}

check_lintian() {
    local output status=0
    # (--show-overrides would make the overridden tags fail the run too.)
    output="$(lintian --fail-on error,warning --display-info "$deb" 2>&1)" || status=$?
    printf '%s\n' "$output"
    note "overrides:"
    cat "$source_dir/debian/greenhold.lintian-overrides"
    ((status == 0)) || fail "lintian reports errors or warnings (status $status)"
    if grep -E '^[EW]: ' <<<"$output"; then
        fail "lintian printed an error or a warning"
    fi
    # Each override says why: a comment line right above it.
    awk '!/^#/ && !/^[[:space:]]*$/ && prev !~ /^#/ { print FILENAME ":" NR ": " $0; bad=1 }
         { prev=$0 } END { exit bad }' "$source_dir/debian/greenhold.lintian-overrides" ||
        fail "an override above has no comment saying why"
}

check_appstream() {
    local output status=0
    # --no-net: the homepage and the screenshot's URL are on the project's
    # hosting, which this machine cannot reach; it would report them missing.
    output="$(appstreamcli validate --no-net --explain "$metainfo" 2>&1)" || status=$?
    printf '%s\n' "$output"
    ((status == 0)) || fail "appstreamcli validate failed (status $status)"
    if grep -E '^[EW]: ' <<<"$output"; then
        fail "appstreamcli printed an error or a warning"
    fi
    for category in Game AdventureGame; do
        grep -q "<category>$category</category>" "$metainfo" || fail "not in the category $category"
    done
    grep -q '<content_rating type="oars-' "$metainfo" || fail "no OARS content rating"
    local release
    release="$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$metainfo" | head -n 1)"
    [[ "$release" == "$version" ]] || fail "the newest release is '$release', not $version"
    local desktop_id
    desktop_id="$(metainfo_text launchable)"
    [[ -f "$root/usr/share/applications/$desktop_id" ]] ||
        fail "the launchable '$desktop_id' is no desktop entry of the package"
    # The screenshot is the one in the repository, a real picture of the game.
    local url shot
    url="$(metainfo_text image)"
    shot="$source_dir/${url##*/main/}"
    [[ "$url" == https://* && -f "$shot" ]] || fail "the screenshot $url is not a file of the repository"
    [[ "$(/usr/bin/identify -format '%m %wx%h' "$shot")" == "PNG 800x450" ]] ||
        fail "$shot is not an 800x450 PNG of the window"
    note "the metainfo validates; release $release, launchable $desktop_id"
}

check_desktop() {
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
    local name program icon
    name="$(sed -n 's/^Name=//p' "$entry")"
    [[ "$name" == "$(metainfo_text name)" ]] || fail "the entry's name '$name' is not the metainfo's"
    program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
    [[ -x "$root/usr/games/$program" ]] || fail "Exec=$program is not a program in /usr/games"
    icon="$(sed -n 's/^Icon=//p' "$entry")"
    compgen -G "$root/usr/share/icons/hicolor/*/apps/$icon.png" >/dev/null ||
        fail "no icon $icon in the package"
    note "the desktop entry validates; it starts $program"
}

check_contents() {
    local listed
    dpkg-deb -c "$deb" >"$work/listing"
    # "drwxr-xr-x root/root 0 DATE TIME ./usr/bin/" -> "/usr/bin/"; symlinks lose "-> target".
    listed="$(awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' "$work/listing" | sort)"
    if grep -E '/usr/local|libexec' "$work/listing"; then
        fail "the package has files under /usr/local or libexec"
    fi
    if [[ "$listed" != "$(expected_files | sort)" ]]; then
        diff <(expected_files | sort) <(printf '%s\n' "$listed") >&2 || true
        fail "the package's files are not the expected ones (- expected, + packaged)"
    fi
    local program
    for program in usr/games/greenhold usr/games/greenhold-play usr/bin/greenhold-check \
        usr/bin/greenhold-compile; do
        [[ -x "$root/$program" && "$(head -c 4 "$root/$program")" == $'\x7fELF' ]] ||
            fail "/$program is not an executable program"
    done
    for image in made_by_oxa made_w_raylib title; do
        cmp -s "$source_dir/img/$image.png" "$root/usr/share/games/greenhold/img/$image.png" ||
            fail "the packaged $image.png is not the repository's"
    done
    note "the package holds exactly the $(wc -l <<<"$listed") expected files"
}

check_version() {
    local field changelog
    field="$(dpkg-deb -f "$deb" Version)"
    [[ "$field" == "$version" ]] || fail "the package's version is $field, the project's $version"
    changelog="$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)"
    [[ "$changelog" == "$version" ]] || fail "debian/changelog is at $changelog, the project at $version"
    local tool
    for tool in usr/games/greenhold-play usr/bin/greenhold-check usr/bin/greenhold-compile; do
        [[ "$("$root/$tool" --version)" == "${tool##*/} $version" ]] ||
            fail "/$tool --version prints '$("$root/$tool" --version)', not '${tool##*/} $version'"
    done
    # And the unpacked terminal game plays.
    [[ "$(printf 'i\n' | "$root/usr/games/greenhold-play" --quiet | tail -n 1)" == "Your inventory is empty." ]] ||
        fail "the unpacked greenhold-play does not answer I"
    note "package, changelog and the three tools are at $version"
}

# The options an option list names: the first word of each line that starts
# with spaces and "--".
listed_options() { sed -n 's/^ \{1,\}\(--[a-z][a-z-]*\).*/\1/p' | sort -u; }

check_manpages() {
    local page rendered
    for page in man6/greenhold.6 man6/greenhold-play.6 man1/greenhold-check.1 man1/greenhold-compile.1; do
        rendered="$work/${page##*/}.txt"
        MANWIDTH=80 man --warnings -l "$root/usr/share/man/$page.gz" >"$rendered" 2>"$work/warnings" ||
            fail "man cannot render $page"
        if [[ -s "$work/warnings" ]]; then
            cat "$work/warnings" >&2
            fail "man warns about $page"
        fi
        for section in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS'; do
            grep -qx "$section" "$rendered" || fail "$page has no $section section"
        done
    done
    # The tools' pages list exactly the options their --help lists.
    local tool help_options page_options
    for tool in usr/games/greenhold-play usr/bin/greenhold-check usr/bin/greenhold-compile; do
        rendered="$(ls "$work/${tool##*/}".[16].txt)"
        help_options="$("$root/$tool" --help | listed_options)"
        page_options="$(sed -n '/^OPTIONS$/,/^[A-Z]/p' "$rendered" | listed_options)"
        if [[ "$help_options" != "$page_options" ]]; then
            diff <(printf '%s\n' "$help_options") <(printf '%s\n' "$page_options") >&2 || true
            fail "the options of ${tool##*/}'s page are not those of its --help (- help, + page)"
        fi
    done
    note "the four pages render without warnings; the tools' pages list their --help options"
}

check_window() {
    bash "$here/window.sh" "$root/usr/games/greenhold" "$root" ||
        fail "the unpacked game did not show its first card"
}

case "$check" in
    lintian | appstream | desktop | contents | version | manpages | window) "check_$check" ;;
    *) fail "unknown check '$check'" ;;
esac
echo "PASS: package.$check"
