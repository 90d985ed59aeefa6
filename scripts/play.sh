#!/usr/bin/env bash
# Builds the game (release) and starts it. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/setup.sh
# Paths relative to the checkout, so that every clone shares the compiler cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tavelorn
if [ $# -eq 0 ]; then
    # No window yet: run the headless core for ten seconds of game time.
    echo "play.sh: the window and renderer are not built yet; running the headless core."
    set -- --headless --frames 600
fi
exec build/release/tavelorn "$@"
