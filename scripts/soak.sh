#!/usr/bin/env bash
# The soak: the built-in player plays seeded headless sessions back to back for N minutes of
# wall time, in the debug build (AddressSanitizer + UBSan) and then for N more in a release
# build, and reports leaks, the memory slope after warm-up, the frame rate early and late, and
# the float spacing as far from the origin as the runs went (scripts/soak.py does the watching).
#
#     scripts/soak.sh --minutes 60                       # build/debug, then build/release
#     scripts/soak.sh --minutes 3 --asan                 # what the test command runs
#     scripts/soak.sh --minutes 600 --release --build-dir build/my-release
#
# --build-dir names the folder of the one build chosen (with both: the debug one, the release
# one being DIR-release); it is configured and the game built in it when needed. Exits 1 when
# a build fails the soak: a sanitizer report, a crash, a session that does not end by itself or
# memory growing faster than SOAK_SLOPE_LIMIT KB per minute (default 1024) after warm-up.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

usage() {
    echo "usage: scripts/soak.sh --minutes N [--build-dir DIR] [--asan|--release]" >&2
    exit 2
}
minutes=
build_dir=
builds=(asan release)
while [ $# -gt 0 ]; do
    case $1 in
    --minutes)
        [ $# -ge 2 ] || usage
        minutes=$2
        shift 2
        ;;
    --build-dir)
        [ $# -ge 2 ] || usage
        build_dir=$2
        shift 2
        ;;
    --asan) builds=(asan) && shift ;;
    --release) builds=(release) && shift ;;
    *) usage ;;
    esac
done
[[ $minutes =~ ^[0-9]+([.][0-9]+)?$ ]] || usage

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
status=0
for kind in "${builds[@]}"; do
    if [ "$kind" = asan ]; then
        preset=debug
        dir=${build_dir:-build/debug}
    else
        preset=release
        if [ ${#builds[@]} -gt 1 ] && [ -n "$build_dir" ]; then
            dir=$build_dir-release
        else
            dir=${build_dir:-build/release}
        fi
    fi
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake --preset "$preset" -B "$dir" >/dev/null
    fi
    cmake --build "$dir" -j "${SOAK_JOBS:-$(nproc)}" --target tavelorn
    mkdir -p "$dir/soak"
    out=$(mktemp -d "$dir/soak/$(date +%Y%m%d-%H%M%S)-XXXX")
    python3 scripts/soak.py --game "$dir/tavelorn" --minutes "$minutes" --label "$kind" \
        --out "$out" --slope-limit "${SOAK_SLOPE_LIMIT:-1024}" || status=1
done
exit $status
