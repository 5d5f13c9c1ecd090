#!/usr/bin/env bash
# Builds the Debian package greenhold_<version>_<arch>.deb from the source
# tree with dpkg-buildpackage and the debian/ folder.
#
#   bash scripts/make_deb.sh [OUTDIR]       (default build/deb; `make deb`)
#
# dpkg-buildpackage builds in place and writes its results into the parent
# folder, so the build runs in a copy of the tree under OUTDIR/src: the source
# tree and its parent stay as they were. The copy holds the files git knows
# of (tracked, or new and not ignored), so build folders never leak into it.
# OUTDIR ends up with the .deb, its .buildinfo and .changes, and build.log.
# JOBS sets the build's parallelism (default: the cores, at most 8).
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-$repo_root/build/deb}")"
jobs="${JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"

fail() {
    echo "make_deb.sh: $*" >&2
    exit 1
}

for tool in dpkg-buildpackage dpkg-parsechangelog dh; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup.sh"
done

# One version: the project's (CMakeLists.txt). The changelog must name it.
version="$(sed -n 's/^project(greenhold VERSION \([0-9][0-9.]*\).*/\1/p' "$repo_root/CMakeLists.txt")"
[[ -n "$version" ]] || fail "no project(greenhold VERSION ...) line in CMakeLists.txt"
changelog_version="$(dpkg-parsechangelog -l "$repo_root/debian/changelog" -S Version)"
[[ "$changelog_version" == "$version" ]] ||
    fail "debian/changelog is at $changelog_version but CMakeLists.txt at $version: add a changelog entry"
arch="$(dpkg --print-architecture)"
deb="greenhold_${version}_${arch}.deb"

copy="$out/src/greenhold-$version"
rm -rf "$out/src"
mkdir -p "$copy"
if git -C "$repo_root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$repo_root" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [[ -e "$file" ]] && printf '%s\0' "$file"; done |
        tar -c --null -T - -f -) | tar -x -C "$copy"
else
    (cd "$repo_root" && tar -c --exclude=./build --exclude=./.git -f - .) | tar -x -C "$copy"
fi
[[ -f "$copy/debian/rules" ]] || fail "no debian/rules in the copied tree"

echo "make_deb.sh: building $deb in $copy (log: $out/build.log)"
if ! (cd "$copy" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
    tail -n 40 "$out/build.log" >&2
    fail "dpkg-buildpackage failed (the whole log is $out/build.log)"
fi

rm -f "$out"/greenhold_*
mv "$out/src/$deb" "$out/src/greenhold_${version}_${arch}.buildinfo" \
    "$out/src/greenhold_${version}_${arch}.changes" "$out/"
rm -rf "$out/src"
echo "make_deb.sh: $out/$deb ($(stat -c %s "$out/$deb") bytes)"
