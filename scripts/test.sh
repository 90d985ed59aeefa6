#!/usr/bin/env bash
# Builds and runs every test: the debug build (AddressSanitizer + UndefinedBehaviorSanitizer),
# then the tests that use threads under ThreadSanitizer, then the formatting check.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/setup.sh

jobs=$(nproc)
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/tavelorn-ccache}

cmake --preset debug -DTAVELORN_WERROR=ON >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

cmake --preset tsan -DTAVELORN_WERROR=ON >/dev/null
cmake --build --preset tsan -j "$jobs" --target tavelorn_thread_tests
ctest --preset tsan -j "$jobs"

scripts/check-format.sh
echo "test.sh: all checks passed"
