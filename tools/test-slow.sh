#!/usr/bin/env bash
# Runs the tests as a slow machine runs them (make test-slow): the test programs named in
# VALGRIND_TESTS under valgrind's memcheck, about thirty times slower, where a memory error
# fails the run too (each with the command, folder and environment CTest gives it); then the
# whole suite limited to one CPU core that another process keeps busy all the while. Prints
# how long each part took.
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

# The command, working folder and environment that CTest gives the test, one to a line: the
# command's words, an empty line, the folder, then the environment.
ctest_setup() {
    (cd "$build" && ctest --show-only=json-v1 -R "^$1\$") | python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
if len(tests) != 1:
    sys.exit("no test named " + sys.argv[1])
test = tests[0]
properties = {p["name"]: p["value"] for p in test.get("properties", [])}
print("\n".join(test["command"]))
print()
print(properties.get("WORKING_DIRECTORY", "."))
print("\n".join(properties.get("ENVIRONMENT", [])))
' "$1"
}

for test in $valgrind_tests; do
    echo "test-slow: $test under valgrind"
    start=$(date +%s)
    command=()
    environment=()
    folder=
    part=command
    while IFS= read -r line; do
        if [[ $part == command && -z "$line" ]]; then
            part=folder
        elif [[ $part == command ]]; then
            command+=("$line")
        elif [[ $part == folder ]]; then
            folder=$line
            part=environment
        else
            environment+=("$line")
        fi
    done < <(ctest_setup "$test")
    if [[ ${#command[@]} -eq 0 ]]; then
        report+=("$test under valgrind: FAILED (no such test)")
        failed+=("$test under valgrind")
        continue
    fi
    # Qt's regular expressions compile to machine code at run time, which memcheck cannot
    # follow (it reports uninitialised reads in that code); they are interpreted here instead.
    if (cd "$folder" && env "${environment[@]}" XDG_RUNTIME_DIR="$runtime" QT_ENABLE_REGEXP_JIT=0 \
        timeout 3600 valgrind --tool=memcheck --error-exitcode=99 --quiet \
        --suppressions="$root/tests/valgrind.supp" "${command[@]}" -silent); then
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
