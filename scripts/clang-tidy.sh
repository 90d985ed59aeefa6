#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the project's own sources (src/, tests/,
# bench/, fuzz/, tools/), one process per core, and fails on any finding.
#
#   scripts/clang-tidy.sh [--full [--record]] [--build-dir DIR] [--jobs N]
#
# Without --full only the sources that may have changed since the last full run that passed
# are checked (scripts/clang-tidy-files.py says which); --record then writes HEAD into
# .clang-tidy-baseline. The compile commands come from the debug build (build/debug unless
# --build-dir says otherwise), which must have been configured.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

build_dir=build/debug
jobs=$(nproc)
full=()
record=0
while [ $# -gt 0 ]; do
    case "$1" in
    --full) full=(--full) ;;
    --record) record=1 ;;
    --build-dir)
        build_dir=${2:?--build-dir needs a folder}
        shift
        ;;
    --jobs)
        jobs=${2:?--jobs needs a number}
        shift
        ;;
    *)
        echo "clang-tidy.sh: unknown option $1" >&2
        exit 2
        ;;
    esac
    shift
done
if [ "$record" = 1 ] && [ ${#full[@]} -eq 0 ]; then
    echo "clang-tidy.sh: --record needs --full: only a full run may become the baseline" >&2
    exit 2
fi

tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
    echo "clang-tidy.sh: clang-tidy is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi
if [ ! -f "$build_dir/compile_commands.json" ]; then
    echo "clang-tidy.sh: no $build_dir/compile_commands.json: configure the debug build first" >&2
    exit 1
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if [ "$record" = 1 ]; then
    # HEAD as the run starts: a commit landing during the run has not been checked.
    python3 scripts/clang-tidy-files.py --record --output "$out/baseline"
fi
mapfile -t files < <(python3 scripts/clang-tidy-files.py --build-dir "$build_dir" "${full[@]}")

if [ ${#files[@]} -gt 0 ]; then
    # The build's flags are gcc's; a warning option clang does not know is no finding.
    # shellcheck disable=SC2016
    printf '%s\0' "${files[@]}" | xargs -0 -r -n 1 -P "$jobs" bash -c '
        log="$2/$(printf %s "$3" | tr / _).log"
        if ! "$0" --quiet -p "$1" --extra-arg=-Wno-unknown-warning-option "$3" >"$log" 2>&1; then
            printf "%s\n" "$3" >>"$2/failed"
        fi' "$tidy" "$build_dir" "$out"
fi

if [ -f "$out/failed" ]; then
    # A header's finding comes once per source that includes it: print each once.
    awk '
        FNR == 1 { keep = 1 }
        /^[0-9]+ warnings?( and [0-9]+ errors?)? generated\.$/ { next }
        /^[0-9]+ warnings? treated as errors$/ { next }
        /^[^ ]+:[0-9]+:[0-9]+: (warning|error): / { keep = !seen[$0]++ }
        keep { print }' "$out"/*.log
    count=$(wc -l <"$out/failed")
    echo "clang-tidy.sh: findings in $count of ${#files[@]} sources:" >&2
    sed 's/^/  /' "$out/failed" >&2
    exit 1
fi

echo "clang-tidy.sh: ${#files[@]} sources clean"
if [ "$record" = 1 ]; then
    cp "$out/baseline" .clang-tidy-baseline
    echo "clang-tidy.sh: recorded $(grep -v '^#' .clang-tidy-baseline | head -1) in .clang-tidy-baseline"
fi
