#!/usr/bin/env bash
# The web build's smoke test (a step of scripts/test.sh): builds the page (scripts/web-build.sh),
# takes the native headless picture of the main menu at the moment the browser's is taken, and
# opens the page in headless Chromium through playwright-core (tests/engine/platform/web/
# smoke.mjs). The libraries and playwright-core are kept in ~/.cache/tavelorn (or
# $TAVELORN_CACHE), so only the first run builds and fetches them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cache=${TAVELORN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavelorn}
started=$(date +%s)

scripts/web-build.sh

# It downloads no browser: Debian's chromium drives the test.
playwright_version=1.66.1
playwright="$cache/playwright-core-$playwright_version"
if [ ! -f "$playwright/node_modules/playwright-core/package.json" ]; then
    if ! command -v npm >/dev/null; then
        apt-get install -y -qq --no-install-recommends npm
    fi
    mkdir -p "$playwright"
    npm install --prefix "$playwright" --no-audit --no-fund --loglevel=error \
        "playwright-core@$playwright_version"
fi

game=build/debug/tavelorn
if [ ! -x "$game" ]; then
    cmake --preset debug >/dev/null
    cmake --build build/debug --target tavelorn
fi
out=build/web/smoke
rm -rf "$out"
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The menu stands alone from frame 90 of a headless run; the browser's picture is taken 60
# frames after it does there.
"$game" --headless --seed 7 --data-dir "$data" --frames 151 --screenshot "$out/native_menu.png" \
    --at-frame 150 >"$out/native_menu.log" 2>&1

TAVELORN_PLAYWRIGHT="$playwright" node tests/engine/platform/web/smoke.mjs build/web/page \
    "$out/native_menu.png" "$out"
for file in build/web/page/tavelorn.{wasm,data,js,worker.js}; do
    echo "web-smoke: $(basename "$file") $(stat -c %s "$file") bytes, $(gzip -c "$file" | wc -c) gzipped"
done
echo "web-smoke: $(($(date +%s) - started)) s (pictures in $out)"
