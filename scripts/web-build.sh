#!/usr/bin/env bash
# Builds the game for web browsers into build/web/page (index.html, tavelorn.js, .wasm, .data,
# .worker.js): the libraries first (scripts/web-deps.sh, once; kept outside the clone), then the
# assets with the native generator (build/debug's asset step, or the asset root given as
# TAVELORN_WEB_ASSETS), then the web preset. Serve the page with scripts/web-serve.py.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/web-deps.sh
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true

assets=${TAVELORN_WEB_ASSETS:-}
if [ -z "$assets" ]; then
    [ -f build/debug/CMakeCache.txt ] || cmake --preset debug >/dev/null
    cmake --build build/debug --target tavelorn_assets
    assets="$root/build/debug/assets"
fi
cmake --preset web -DTAVELORN_WEB_ASSETS="$assets" >/dev/null
cmake --build --preset web -j "$(nproc)"
ls -l build/web/page
