#!/usr/bin/env bash
# Says (exit 0) whether the web build's libraries are already built in the prefix that
# scripts/web-deps.sh would use, without building anything.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
key=$(sha256sum "$here/web-deps.sh" | cut -c1-12)
prefix=${TAVELORN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavelorn/web-deps-$key}
[ -f "$prefix/.complete" ]
