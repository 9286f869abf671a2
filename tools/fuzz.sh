#!/usr/bin/env bash
# Runs the fuzz targets built in BUILD (make fuzz) for SECONDS each, starting from the test
# fixtures, in libFuzzer's fork mode: a find is kept and the run goes on. What they find goes
# to BUILD/findings/<target>/, the inputs they grow to BUILD/corpus/<target>/. Every target
# runs, whatever another one found; at the end a table gives the finds of each.
# Usage: tools/fuzz.sh BUILD SECONDS [TARGET]
# A find is not an error of this script: it ends with 0 once every target has run, and with 1
# only when a target could not be run at all.
set -uo pipefail

build=$1
seconds=$2
only=${3:-}
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${FUZZ_JOBS:-2}

targets=(fuzz_layout_reader fuzz_paste fuzz_item_record fuzz_picture fuzz_render)

# The fixtures each target starts from.
declare -A seeds=(
    [fuzz_layout_reader]="$root/tests/data"
    [fuzz_paste]="$root/tests/data"
    [fuzz_item_record]="$root/tests/data"
    [fuzz_picture]="$root/tests/data"
    [fuzz_render]="$root/fuzz/seeds/render"
)
# Pictures may be as large as a real file; the JSON targets reach deep nesting and long words.
declare -A max_len=(
    [fuzz_layout_reader]=16384
    [fuzz_paste]=16384
    [fuzz_item_record]=16384
    [fuzz_picture]=65536
    [fuzz_render]=16384
)

export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

declare -A outcome
failed=0
for target in "${targets[@]}"; do
    if [[ -n "$only" && "$target" != "$only" ]]; then
        continue
    fi
    program="$build/fuzz/$target"
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    if [[ ! -x "$program" ]]; then
        echo "fuzz: $target is not built (make fuzz)"
        outcome[$target]="not built"
        failed=1
        continue
    fi
    options=(-dict="$root/fuzz/layout.dict")
    if [[ "$target" == fuzz_picture ]]; then
        options=()
    fi
    echo "fuzz: $target for ${seconds}s in $jobs jobs"
    # A picture as large as the largest canvas takes 400 MB: any larger allocation is a find.
    "$program" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=5 \
        -rss_limit_mb=2048 -malloc_limit_mb=600 -artifact_prefix="$findings/" \
        -print_final_stats=1 "${options[@]}" "$corpus" "${seeds[$target]}" \
        >"$build/findings/$target.log" 2>&1
    status=$?
    tail -n 3 "$build/findings/$target.log"
    outcome[$target]="status $status"
done

count() {
    find "$1" -maxdepth 1 -type f -name "$2-*" 2>/dev/null | wc -l
}

echo
printf '%-20s %-12s %8s %9s %6s %6s %8s\n' target run crashes timeouts ooms leaks corpus
for target in "${targets[@]}"; do
    if [[ -z "${outcome[$target]:-}" ]]; then
        continue
    fi
    findings="$build/findings/$target"
    corpus_size=$(find "$build/corpus/$target" -type f 2>/dev/null | wc -l)
    printf '%-20s %-12s %8s %9s %6s %6s %8s\n' "$target" "${outcome[$target]}" \
        "$(count "$findings" crash)" "$(count "$findings" timeout)" \
        "$(count "$findings" oom)" "$(count "$findings" leak)" "$corpus_size"
done
echo "Finds are in $build/findings/<target>/; a find becomes a regression row in the tests."
exit $failed
