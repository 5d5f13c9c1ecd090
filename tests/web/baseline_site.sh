#!/usr/bin/env bash
# Builds the page of an earlier commit into a folder of its own, so that the
# bench can measure it side by side with this one in one run.
# Usage: tests/web/baseline_site.sh REF OUT_DIR (OUT_DIR/site is the page).
set -euo pipefail
ref=$1
out=$2
stamp="$out/ref"
commit=$(git rev-parse "$ref^{commit}")
if [[ -f "$out/site/greenhold.wasm" && -f "$stamp" && $(cat "$stamp") == "$commit" ]]; then
  exit 0
fi
rm -rf "$out"
mkdir -p "$out/source"
git archive "$commit" | tar -x -C "$out/source"
NODE_PATH=/usr/share/nodejs emcmake cmake -S "$out/source/web" -B "$out/build" -DCMAKE_BUILD_TYPE=Release \
  -DGREENHOLD_SITE_DIR="$(realpath "$out")/site" >/dev/null 2>&1
NODE_PATH=/usr/share/nodejs cmake --build "$out/build" -j "${JOBS:-3}" --target greenhold_site >/dev/null
echo "$commit" >"$stamp"
