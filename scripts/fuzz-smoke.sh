#!/usr/bin/env bash
# Builds the libFuzzer programs (the fuzz preset, clang) and runs each one briefly over its seed
# corpus: a regression check that the seeds and their near neighbours still pass, not a search.
# A crash, a leak or a hang fails the script; the input that did it is kept under
# <build>/fuzz-smoke/<name>/. Long runs are in fuzz/README.md.
#   scripts/fuzz-smoke.sh [build-folder]     (default build/fuzz)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

build=${1:-build/fuzz}
jobs=$(nproc)
# Mutations per program after the seeds, and a cap on each program's time: with a fixed
# seed the same inputs run every time, so a failure here repeats.
runs=3000
seconds=10
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan-suppressions.txt"

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target tavelorn_fuzzers

work="$build/fuzz-smoke"
rm -rf "$work"
mkdir -p "$work"
mapfile -t names <"$build/fuzz/fuzzers.txt"

run_one() {
    local name=$1 dir="$work/$1"
    # New inputs go to a folder of their own, so that the seeds in the checkout stay as they are.
    mkdir -p "$dir/found"
    local status=0
    "$build/fuzz/fuzz_$name" -seed=1 -runs="$runs" -max_total_time="$seconds" -timeout=10 \
        -artifact_prefix="$dir/" "$dir/found" "fuzz/corpus/$name" >"$dir/log" 2>&1 || status=$?
    echo "$status" >"$dir/status"
}

start=$SECONDS
for name in "${names[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    run_one "$name" &
done
wait

failed=()
for name in "${names[@]}"; do
    if [ "$(cat "$work/$name/status")" != 0 ]; then
        failed+=("$name")
        echo "fuzz-smoke: fuzz_$name failed; its log ($work/$name/log) ends:" >&2
        tail -n 30 "$work/$name/log" >&2
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz-smoke: failed: ${failed[*]} (inputs kept in $work/<name>/)" >&2
    exit 1
fi
echo "fuzz-smoke: ${#names[@]} programs passed over their seeds in $((SECONDS - start)) s"
