#!/usr/bin/env bash
# Builds the game and the benchmark programs of the release preset, runs every benchmark program
# and a seeded headless autoplay session, and prints one table: each figure beside its goal.
#
#     scripts/bench-table.sh                   # in build/release
#     scripts/bench-table.sh build/my-release  # in a build folder of your own
#
# The programs' JSON and logs stay in BUILD_DIR/bench-results. BENCH_JOBS sets the build's jobs
# (default: every processor). Exits 1 when a measured figure misses its goal, 2 on bad use.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
if [ $# -gt 1 ] || [[ ${1:-} == -* ]]; then
    echo "usage: scripts/bench-table.sh [BUILD_DIR]" >&2
    exit 2
fi
build=${1:-build/release}

scripts/setup.sh
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
cmake --preset release -B "$build" >/dev/null
# The game (the cold-start benchmark launches it) and every benchmark program, not the tests.
mapfile -t programs < <(ninja -C "$build" -t targets all |
    sed -n 's|^\(bench_[a-z0-9_]*\): phony$|\1|p' | sort -u)
# A program that does not build leaves its rows "n/a"; the others are still built and run.
# The build's output goes to standard error, so that standard output is the table alone.
if ! cmake --build "$build" -j "${BENCH_JOBS:-$(nproc)}" --target tavelorn "${programs[@]}" \
    -- -k 0 >&2; then
    echo "bench-table: some programs did not build; their figures read n/a" >&2
fi

results=$build/bench-results
rm -rf "$results"
mkdir -p "$results"
for program in "${programs[@]}"; do
    [ -x "$build/bench/$program" ] || continue
    echo "bench-table: running $program" >&2
    # A program that crashes or is skipped leaves its rows "n/a"; the others still run.
    if ! "$build/bench/$program" --benchmark_format=json >"$results/$program.json.part" \
        2>"$results/$program.log"; then
        echo "bench-table: $program failed (see $results/$program.log)" >&2
    fi
    # Only a complete document counts.
    if python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$results/$program.json.part" \
        2>/dev/null; then
        mv "$results/$program.json.part" "$results/$program.json"
    fi
done

# Peak memory of a whole session as a player's: menu, a run, the end of the game, home.
echo "bench-table: playing a headless autoplay session" >&2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$build/tavelorn" --headless --autoplay --seed 7 --data-dir "$data" >"$results/autoplay.txt" \
    2>"$results/autoplay.log" || echo "bench-table: the autoplay session failed" >&2

python3 scripts/bench-table.py "$results"
