#!/usr/bin/env bash
# Runs the fuzz targets built in BUILD (make fuzz) for SECONDS each, starting from the test
# fixtures; what they find goes to BUILD/findings/, the inputs they grow to BUILD/corpus/.
# Usage: tools/fuzz.sh BUILD SECONDS [TARGET]
set -euo pipefail

build=$1
seconds=$2
only=${3:-}
root=$(cd "$(dirname "$0")/.." && pwd)

# The fixtures each target starts from.
declare -A seeds=(
    [fuzz_layout_reader]="$root/tests/data"
    [fuzz_paste]="$root/tests/data"
    [fuzz_item_record]="$root/tests/data"
    [fuzz_picture]="$root/tests/data"
)

export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

for target in "${!seeds[@]}"; do
    if [[ -n "$only" && "$target" != "$only" ]]; then
        continue
    fi
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    options=()
    if [[ "$target" != fuzz_picture ]]; then
        options+=(-dict="$root/fuzz/layout.dict")
    fi
    echo "fuzz: $target for ${seconds}s"
    # A picture as large as the largest canvas takes 400 MB: any larger allocation is a find.
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3000 \
        -malloc_limit_mb=600 -artifact_prefix="$findings/" -print_final_stats=1 \
        "${options[@]}" "$corpus" "${seeds[$target]}"
done
