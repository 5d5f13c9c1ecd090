#!/usr/bin/env bash
# Builds the fuzz preset and runs each libFuzzer target for SECONDS (default
# 30) on a scratch copy of its committed corpus, so the corpus never grows;
# fails, naming the input and showing the report, on any crash.
# Usage: scripts/fuzz.sh [SECONDS]
set -uo pipefail

seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
targets=(fuzz_tables fuzz_keys fuzz_log)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "fuzz: building the fuzz preset"
if ! { cmake --preset fuzz && cmake --build --preset fuzz -j "$(nproc)"; } > "$work/build.log" 2>&1; then
    tail -40 "$work/build.log"
    echo "fuzz: the fuzz preset did not build"
    exit 1
fi
# Crashing inputs are kept outside the scratch folder, to be reproduced with
# build/fuzz/tests/fuzz/TARGET INPUT and then copied into the corpus as
# tests/fuzz/corpus/TARGET/regression-NAME.
crashes="$root/build/fuzz/crashes"

# The shipped story as one fuzz_tables input: the six tables in load order,
# then the walkthrough's first commands, split at 0xFF bytes.
shipped_tables_seed() {
    local table
    for table in words flags actions rooms room_ins items; do
        cat "data/$table.txt"
        printf '\377'
    done
    grep -vx QUIT tests/play/walkthrough.commands
}

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()
for target in "${targets[@]}"; do
    binary="build/fuzz/tests/fuzz/$target"
    if [ ! -x "$binary" ]; then
        echo "fuzz: $binary was not built (the top CMakeLists.txt adds tests/fuzz when" \
            "GREENHOLD_BUILD_FUZZERS is on)"
        failed+=("$target")
        continue
    fi
    corpus="$work/$target"
    mkdir -p "$corpus" "$crashes/$target"
    cp tests/fuzz/corpus/"$target"/* "$corpus"/
    options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=20
             -artifact_prefix="$crashes/$target/")
    if [ "$target" = fuzz_tables ]; then
        shipped_tables_seed > "$corpus/seed-shipped-story"
    fi
    if [ -f "tests/fuzz/$target.dict" ]; then
        options+=(-dict="tests/fuzz/$target.dict")
    fi
    echo "fuzz: $target for ${seconds} s"
    "$binary" "${options[@]}" "$corpus" > "$work/$target.log" 2>&1
    status=$?
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^#[0-9]+[[:space:]]+DONE' \
        "$work/$target.log" | sed 's/^/  /'
    if [ "$status" -ne 0 ]; then
        failed+=("$target")
        echo "fuzz: $target FAILED (status $status)"
        # The sanitizer's or the invariant's report, with its stack.
        sed -n '/==ERROR\|INVARIANT BROKEN\|runtime error\|deadly signal\|ALARM/,$p' \
            "$work/$target.log" | head -60 | sed 's/^/  | /'
        input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$work/$target.log" | tail -1)
        if [ -n "$input" ]; then
            echo "fuzz: the crashing input is $input"
            echo "fuzz: reproduce with $binary $input"
        fi
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: FAILED: ${failed[*]}"
    exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds} s each with no crash"
