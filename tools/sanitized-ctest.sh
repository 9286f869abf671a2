#!/usr/bin/env bash
# Runs the test suite of the sanitised build (from inside that build folder). The leak
# checker's own stop-the-world tracer sometimes crashes as a test process exits ("Tracer
# caught signal 11"), after every test function has passed: a fault of the checker, not of
# the program, seen now and then on a loaded machine. A test that failed only that way runs
# once more; any other failure, or the same crash again, fails the run.
set -u
jobs=${1:-4}
ctest --output-on-failure -j"$jobs" && exit 0

log=Testing/Temporary/LastTest.log
failed=Testing/Temporary/LastTestsFailed.log
[ -f "$log" ] && [ -f "$failed" ] || exit 1
while IFS=: read -r _ name; do
    output=$(awk -v name="$name" '
        $0 ~ "^[0-9]+/[0-9]+ Testing: " name "$" { inside = 1 }
        inside { print }
        inside && index($0, "\"" name "\" end time:") == 1 { exit }' "$log")
    if ! grep -q "^Tracer caught signal 11" <<<"$output" \
        || ! grep -q "LeakSanitizer has encountered a fatal error" <<<"$output" \
        || ! grep -Eq "^Totals: [0-9]+ passed, 0 failed" <<<"$output" \
        || grep -q "^FAIL!" <<<"$output"; then
        exit 1
    fi
    echo "sanitized-ctest: $name passed, then the leak checker's tracer crashed at exit; once more"
done <"$failed"
ctest --output-on-failure --rerun-failed
