#!/usr/bin/env bash
# greenhold-check's search figures on the shipped story, with every drop
# followed: states stored a second per core, on one thread and on several,
# and the bytes each state costs. Usage: check_figures.sh GREENHOLD_CHECK
# [STATES]. No figure is judged here.
set -euo pipefail

check=$1
states=${2:-10000000}
threads=$(( $(nproc) < 8 ? $(nproc) : 8 ))

for jobs in 1 "$threads"; do
    out=$("$check" --solve --all-drops --budget "$states" --jobs "$jobs" 2>&1 >/dev/null |
          grep '^search: ')
    per_thread=$(sed -n 's/.*: \([0-9]*\) stored and .*/\1/p' <<<"$out")
    printf 'check search, %2d thread(s): %9d states stored a second per core\n' "$jobs" "$per_thread"
done
"$check" --solve --all-drops --budget "$states" --jobs "$threads" 2>/dev/null |
    sed -n 's/^search: \([0-9,]*\) states stored in .*, \([0-9]*\) bytes per state.*/check search: \2 bytes per state (\1 states)/p'

# The symbolic search over every state of the shipped story, by default:
# its exact count, the layers its shortest paths needed, its time and its
# peak memory (everything the process held).
run=$("$check" --solve --dead-ends 2>&1)
states=$(sed -n 's/^search: symbolic, over every state: \([0-9,]*\) states reachable.*/\1/p' <<<"$run")
sed -n 's/^symbolic: \(.*\)/check symbolic (greenhold-check --solve --dead-ends): '"$states"' states; \1/p' <<<"$run"
grep -E '^(solve: proved shortest|dead-ends: )' <<<"$run" | sed 's/^/check symbolic: /'
# The exact verdicts of that run: every rule, description and room judged
# over every state of play, past the goal too; and the plain check beside it.
sed -n 's/^verdicts: \(the reachable set.*\)/check verdicts (--solve --dead-ends): \1/p' <<<"$run"
grep '^verdicts: exact' <<<"$run" | sed 's/^/check /'
TIMEFORMAT='check plain (greenhold-check, the lint alone): %R s'
time "$check" >/dev/null
# The count-only run, timed by the shell.
TIMEFORMAT='check symbolic (greenhold-check --count): %R s'
time "$check" --count 2>/dev/null | sed -n 's/^count: /check symbolic count: /p'

# The symbolic count at scale: N chained copies of the shipped story
# (tests/bench/chained_story.sh), each counted within a memory budget: the
# states, the time, the peak of the BDD node table and of the process. A run
# the budget stops prints the states it found reachable, "at least N".
# CHAINED_COPIES and CHAINED_MEMORY set the sizes and the budget; five
# copies hold more rules than the action table does (1,000), so four is
# the most.
here=$(dirname "$0")
tables=$(mktemp -d)
trap 'rm -rf "$tables"' EXIT
memory=${CHAINED_MEMORY:-2G}
for copies in ${CHAINED_COPIES:-1 2 3 4}; do
    bash "$here/chained_story.sh" "$here/../../data" "$copies" "$tables/$copies"
    "$check" --tables "$tables/$copies" --count --memory "$memory" \
        >"$tables/out" 2>"$tables/err" || true
    counted=$(sed -n 's/^count: \(.*\) reachable (\([0-9]*-bit\) states).*/\1 (\2 states)/p' \
              "$tables/out")
    spent=$(sed -n 's/^symbolic: the reachable set in \([0-9.]* s\); \([0-9]*\) BDD nodes at the peak; peak \([0-9]* MB\).*/\1, \2 BDD nodes, \3/p' \
            "$tables/err")
    echo "check symbolic, $copies chained: ${counted:-no count: $(tail -n 1 "$tables/err")}; $spent (--count --memory $memory)"
done

# The proved shortest solution and the dead ends of chained copies: the
# shortest paths' layers are found backwards from each target within the
# counted set. CHAINED_SOLVE_COPIES sets the sizes.
for copies in ${CHAINED_SOLVE_COPIES:-2 3}; do
    [ -d "$tables/$copies" ] ||
        bash "$here/chained_story.sh" "$here/../../data" "$copies" "$tables/$copies"
    "$check" --tables "$tables/$copies" --solve --dead-ends --memory "$memory" \
        >"$tables/out" 2>"$tables/err" || true
    found=$(grep -E '^(solve: proved shortest|dead-ends: [0-9])' "$tables/out" |
            sed 's/:$//; s/; the rules that lead into them//' | paste -sd ';' - | sed 's/;/; /g')
    rules=$(grep -c ': warning: dead end: ' "$tables/out" || true)
    spent=$(sed -n 's/^symbolic: the reachable set in .*, \([0-9]*\) layers of shortest paths in \([0-9.]* s\), \([0-9.]* s\) in all; \([0-9]*\) BDD nodes at the peak; peak \([0-9]* MB\).*/\3 (\1 layers in \2), \4 BDD nodes, \5/p' \
            "$tables/err")
    echo "check symbolic solve, $copies chained: ${found:-no verdict: $(tail -n 1 "$tables/err")}; $rules dead-end rules; $spent (--solve --dead-ends --memory $memory)"
done
