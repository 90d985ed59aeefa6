#!/usr/bin/env bash
# Proves a seeded session plays itself and repeats: the built-in player plays one whole session
# (the tutorial run on fresh data, the end of the game, home) that must get at least MIN_METRES
# far and end by the boulder or a killer; then the same seed again, its recorded input replayed,
# and the same seed with a slow segment producer must give the same state hash at every frame.
# Usage: scripts/autoplay-check.sh GAME [MIN_METRES]
set -euo pipefail
game=$1
min_metres=${2:-1000}
seed=11
# The repeats compare this many frames: long enough to take in the tutorial and a revival.
compare_frames=7000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "autoplay-check: $*" >&2
    exit 1
}

# session NAME ARGS...: a headless session on fresh data, its summary in NAME.summary.
session() {
    local name=$1
    shift
    "$game" --headless --seed "$seed" --data-dir "$work/$name.data" \
        --hash-trace "$work/$name.trace" "$@" >"$work/$name.log" 2>&1 ||
        { tail -n 20 "$work/$name.log" >&2; fail "the $name session failed"; }
    tail -n 1 "$work/$name.log" >"$work/$name.summary"
    echo "autoplay-check: $name: $(cat "$work/$name.summary")"
}

field() { # field NAME KEY: a number or a string of the summary
    sed -n "s/.*\"$2\":\"\\{0,1\\}\\([^\",}]*\\).*/\\1/p" "$work/$1.summary"
}

session whole --autoplay --record "$work/whole.input" &
session repeat --autoplay --frames "$compare_frames" &
session slow --autoplay --frames "$compare_frames" --producer-delay 30 &
wait %1 || exit 1
wait %2 || exit 1
wait %3 || exit 1
session replay --replay "$work/whole.input" --frames "$compare_frames"

[ "$(field whole scene)" = MainMenu ] ||
    fail "the session did not come home to the main menu (scene $(field whole scene))"
grep -q 'AutoPlayer: frame [0-9]*, the run is over' "$work/whole.log" ||
    fail "no run ended in the session"
grep -q 'trackScreenView("End Game Scene")' "$work/whole.log" ||
    fail "the end-of-game scene never showed"
ended=$(field whole ended)
case "$ended" in
boulder | killer) ;;
*) fail "the run ended by '$ended', not by the boulder or a killer" ;;
esac
metres=$(field whole distance)
[ "${metres:-0}" -ge "$min_metres" ] || fail "the run got $metres m, less than $min_metres m"

for other in repeat slow replay; do
    if ! cmp -s <(head -n "$compare_frames" "$work/whole.trace") \
        <(head -n "$compare_frames" "$work/$other.trace"); then
        first=$(cmp <(head -n "$compare_frames" "$work/whole.trace") \
            <(head -n "$compare_frames" "$work/$other.trace") | sed "s/.*line //" || true)
        fail "the $other session's state parts from the first at trace line $first"
    fi
done
echo "autoplay-check: $metres m, ended by the $ended; the repeat, the replay and the slow" \
    "producer match the first $compare_frames frames"
