#!/usr/bin/env bash
# Runs the tests as a slow machine runs them (make test-slow): the programs named in
# VALGRIND_TESTS under valgrind's memcheck, about thirty times slower, where a memory error
# fails the run too; then the whole suite limited to one CPU core that another process keeps
# busy all the while. Prints how long each part took.
# Usage: tools/test-slow.sh BUILD [JOBS]
set -euo pipefail

build=$1
jobs=${2:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
valgrind_tests=${VALGRIND_TESTS:-tst_ItemLayers tst_Export}
core=${SLOW_CORE:-0}

runtime=$(mktemp -d)
busy=
finish() {
    if [[ -n "$busy" ]]; then
        kill "$busy" 2>/dev/null || true
        wait "$busy" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap finish EXIT
chmod 700 "$runtime"

failed=()
report=()

for test in $valgrind_tests; do
    echo "test-slow: $test under valgrind"
    start=$(date +%s)
    # Qt's regular expressions compile to machine code at run time, which memcheck cannot
    # follow (it reports uninitialised reads in that code); they are interpreted here instead.
    if QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" TEST_DATA_DIR="$root/tests/data" \
        QT_ENABLE_REGEXP_JIT=0 timeout 3600 \
        valgrind --tool=memcheck --error-exitcode=99 --quiet "$build/tests/$test" -silent; then
        result=passed
    else
        result="FAILED (exit code $?)"
        failed+=("$test under valgrind")
    fi
    report+=("$test under valgrind: $result in $(($(date +%s) - start)) s")
done

echo "test-slow: the whole suite on CPU core $core, with another process keeping it busy"
taskset -c "$core" bash -c 'while :; do :; done' &
busy=$!
start=$(date +%s)
if (cd "$build" && taskset -c "$core" ctest --output-on-failure -j"$jobs"); then
    result=passed
else
    result=FAILED
    failed+=("the suite on one busy core")
fi
report+=("whole suite on one busy core (ctest -j$jobs): $result in $(($(date +%s) - start)) s")

echo
printf 'test-slow: %s\n' "${report[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
    printf 'test-slow: failed: %s\n' "${failed[@]}"
    exit 1
fi
