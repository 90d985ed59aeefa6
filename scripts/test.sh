#!/usr/bin/env bash
# Builds and runs every test: the debug build (AddressSanitizer + UndefinedBehaviorSanitizer),
# then the tests that use threads under ThreadSanitizer, then the formatting check.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/setup.sh

jobs=$(nproc)
# Paths relative to the checkout, so that every clone shares the compiler cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true

cmake --preset debug -DTAVELORN_WERROR=ON >/dev/null
cmake --build --preset debug -j "$jobs"
# One retry of a failed test: LeakSanitizer's own tracer has been seen to crash, very rarely,
# while stopping a GL test program at exit. A real fault fails twice.
ctest --preset debug -j "$jobs" --repeat until-pass:2

cmake --preset tsan -DTAVELORN_WERROR=ON >/dev/null
cmake --build --preset tsan -j "$jobs" --target tavelorn_thread_tests
ctest --preset tsan -j "$jobs"

python3 scripts/check-deps.py
scripts/check-format.sh
echo "test.sh: all checks passed"
