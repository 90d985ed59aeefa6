#!/usr/bin/env bash
# Plays every obstacle scene through the game's own hero at every speed it is met at, with each
# recorded tap also half a metre early and late, under AddressSanitizer (the debug build). The
# test command plays each scene once (ObstaclePlayTest); this is the whole sweep, about two
# minutes of processor time, spread over the processors.
#
#     scripts/play-sweep.sh              # builds the debug preset first
#     scripts/play-sweep.sh build/debug  # uses the tests already built there
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
if [ $# -gt 1 ]; then
    echo "usage: scripts/play-sweep.sh [build-dir]" >&2
    exit 2
fi
if [ $# -eq 0 ]; then
    scripts/setup.sh
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
    cmake --preset debug >/dev/null
    cmake --build --preset debug -j "$(nproc)" --target stage_tests
    build=build/debug
else
    build=$1
fi
if [ ! -x "$build/tests/stage/stage_tests" ]; then
    echo "play-sweep.sh: no $build/tests/stage/stage_tests; build it first" >&2
    exit 1
fi
# The scenes are dealt out to one process a processor (PLAY_SWEEP_JOBS sets how many); each
# writes its log beside the tests.
shards=${PLAY_SWEEP_JOBS:-$(nproc)}
logs="$build/tests/stage/play_sweep"
mkdir -p "$logs"
pids=()
for ((i = 0; i < shards; i++)); do
    TAVELORN_PLAY_SWEEP=1 TAVELORN_PLAY_SHARD="$i/$shards" \
        "$build/tests/stage/stage_tests" --gtest_filter='ObstaclePlayTest.EverySceneIsPassedWithItsRecordedTaps' \
        >"$logs/shard_$i.log" 2>&1 &
    pids+=($!)
done
failed=0
for ((i = 0; i < shards; i++)); do
    if ! wait "${pids[$i]}"; then
        echo "play-sweep.sh: shard $i/$shards failed, see $logs/shard_$i.log" >&2
        grep -A4 "Failure" "$logs/shard_$i.log" >&2 || true
        failed=1
    fi
done
if [ "$failed" -eq 0 ]; then
    echo "play-sweep.sh: every scene passed at every speed, with every tap early and late"
fi
exit "$failed"
