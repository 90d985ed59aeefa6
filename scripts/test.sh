#!/usr/bin/env bash
# Builds and runs every test: the debug build (AddressSanitizer + UndefinedBehaviorSanitizer) and a
# short soak of autoplay sessions in it, then the tests that use threads under ThreadSanitizer,
# then each fuzz program briefly over its seeds (clang, libFuzzer), then the web build in headless
# Chromium, then the folder dependencies and the formatting check.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/setup.sh

jobs=$(nproc)
# Paths relative to the checkout, so that every clone shares the compiler cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
# A short soak: autoplay sessions back to back under AddressSanitizer for two and a half minutes
# (about three with the last session, on two cores); scripts/soak.sh plays hours if asked.
scripts/soak.sh --minutes 2.5 --asan
scripts/clang-tidy.sh # what changed since .clang-tidy-baseline; --full checks every source

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target tavelorn_thread_tests
ctest --preset tsan -j "$jobs"

scripts/fuzz-smoke.sh

# The web build in headless Chromium; its libraries are built once into ~/.cache/tavelorn.
# That first build (12 minutes for the libraries on two cores, then the game's own web build)
# would take a cold run of this command too close to CI's time: until scripts/web-deps.sh has
# run once on the machine (or with TAVELORN_WEB=1), the step says it is skipped instead.
if scripts/web-deps-ready.sh || [ "${TAVELORN_WEB:-0}" = 1 ]; then
    scripts/web-smoke.sh
else
    echo "test.sh: the web smoke test is skipped: its libraries are not built on this machine" \
        "(run scripts/web-deps.sh once, or set TAVELORN_WEB=1)"
fi

python3 scripts/check-deps.py
scripts/check-format.sh
echo "test.sh: all checks passed"
