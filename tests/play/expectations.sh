# What the shell tests of greenhold-play share: a scratch folder removed at
# the end, failures counted, and the comparison of an expected text with an
# actual one. Sourced; sets `work` and `failures`.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

expect_equal() {  # name expected actual
    if [ "$2" != "$3" ]; then
        fail "$1"
        diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | head -20
    fi
}

# Ends the test: status 1 after any failure, else a line naming `$1`.
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures failed"
        exit 1
    fi
    echo "$1: all checks passed"
}
