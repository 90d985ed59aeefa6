#!/usr/bin/env bash
# Installs a build into a fresh prefix and starts the installed game headless from a folder
# that is neither the build tree nor the prefix: it must find its assets by itself and end its
# run. Also validates the desktop entry and the AppStream data it installed.
# Usage: scripts/install-smoke.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1
prefix=$2
id=org.tavelorn.Tavelorn

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/tavelorn share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/tavelorn/assets/common/logo.png; do
    [ -e "$prefix/$file" ] || { echo "install-smoke: $file was not installed" >&2; exit 1; }
done
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$id.desktop"
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cd "$data"
summary=$(env -u TAVELORN_ASSET_DIR "$prefix/bin/tavelorn" --headless --seed 3 --frames 240 \
    --start-scene Gameplay --data-dir "$data/save" 2>"$data/log" | tail -n 1)
echo "install-smoke: $summary"
case "$summary" in
*'"scene":"Gameplay"'*'"status":0'*) ;;
*)
    echo "install-smoke: the installed game did not run (log below)" >&2
    tail -n 20 "$data/log" >&2
    exit 1
    ;;
esac
if grep -q "cannot open\|cannot find\|not found" "$data/log"; then
    echo "install-smoke: the installed game misses files:" >&2
    grep "cannot open\|cannot find\|not found" "$data/log" | head >&2
    exit 1
fi
