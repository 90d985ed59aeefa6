#!/usr/bin/env bash
# Draws the review pictures of every scene into <build-dir>/scene_review/, one PNG per moment,
# each from a headless run of its own on fresh saved data (the same pictures every time).
#
#     scripts/review-scenes.sh              # builds the release game first
#     scripts/review-scenes.sh build/debug  # uses the game already built there
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
if [ $# -gt 1 ]; then
    echo "usage: scripts/review-scenes.sh [build-dir]" >&2
    exit 2
fi
if [ $# -eq 0 ]; then
    scripts/setup.sh
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$(nproc)" --target tavelorn stage_tests app_tests
    build=build/release
else
    build=$1
fi
game="$build/tavelorn"
if [ ! -x "$game" ]; then
    echo "review-scenes.sh: no game at $game; build it first" >&2
    exit 1
fi

out="$build/scene_review"
rm -rf "$out"
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

failed=0
# shot NAME FRAME [game options...]: the picture of frame FRAME as NAME.png, the run's log
# beside it as NAME.log.
shot() {
    local name=$1 frame=$2
    shift 2
    if "$game" --headless --seed 7 --data-dir "$data/$name" --frames $((frame + 1)) \
        --screenshot "$out/$name.png" --at-frame "$frame" "$@" >"$out/$name.log" 2>&1; then
        echo "$out/$name.png"
    else
        echo "review-scenes.sh: $name failed, see $out/$name.log" >&2
        failed=1
    fi
}

# A headless run holds the splash for 30 frames, waits 0.5 s and fades for 0.5 s: the scene
# asked for stands alone from frame 90 on.
shot loading 20
shot main_menu_1280x720 120
shot main_menu_1024x768 120 --window 1024x768
shot main_menu_1200x900 120 --window 1200x900
shot settings 120 --start-scene Settings
# The credits button of the 1280 x 720 settings scene, pressed at frame 100; the list starts
# scrolling 0.5 s later and takes 20 s: frame 730 is half way.
shot settings_credits 730 --start-scene Settings --tap 640,577@100
# The shop with no time server answering: no stock and the connection text. With a fixed server
# time (TAVELORN_SERVER_TIME) the first restock fills it: a page, and its purchase dialog from the
# first card's buy button (343,335) at frame 100. store_locked opens the stock that a first run
# saved again without a server time: every card locked, "coming soon".
shot store 120 --start-scene Store
TAVELORN_SERVER_TIME=1700000000 shot store_page 120 --start-scene Store
TAVELORN_SERVER_TIME=1700000000 shot store_dialog 130 --start-scene Store --tap 343,335@100
TAVELORN_SERVER_TIME=1700000000 "$game" --headless --seed 7 --data-dir "$data/store_locked" \
    --frames 100 --start-scene Store >"$out/store_locked_stock.log" 2>&1 || failed=1
shot store_locked 120 --start-scene Store
# The inventory of a sample profile (the first item of each slot worn), and its first tile
# (575,285) opened at frame 100.
shot inventory 120 --start-scene Inventory
shot inventory_item 130 --start-scene Inventory --tap 575,285@100
shot gameplay 120 --start-scene Gameplay
# The run under way after the opening pushes (taps at frames 200 and 280), and the same with the
# physics world's shapes and joints drawn over it.
shot gameplay_running 600 --start-scene Gameplay --tap 1000,360@200 --tap 1000,360@280
shot gameplay_physics 600 --start-scene Gameplay --physics-overlay --tap 1000,360@200 \
    --tap 1000,360@280
# Moments of a run after the tutorial (its switch in the settings turned off first, at 290,188,
# on saved data that each of these shots starts from): the opening pushes at frames 100, 170 and
# 240 (however many it takes) with the hero pushing the boulder at 130, a slide (a tap on the
# left half at 400), a backflip (a touch on the right half held from 450: the jump it makes,
# then the turn) and the pikes that end the run at 750; the slide and the pikes also with the
# physics overlay.
after_tutorial="$data/after_tutorial"
"$game" --headless --seed 7 --data-dir "$after_tutorial" --start-scene Settings --frames 130 \
    --tap 290,188@100 >"$out/after_tutorial.log" 2>&1 || failed=1
# run NAME FRAME [game options...]: a shot of a run on that saved data.
run() {
    mkdir -p "$data/$1"
    cp -r "$after_tutorial/." "$data/$1/"
    shot "$@" --start-scene Gameplay
}
pushes=(--tap 900,400@100 --tap 900,400@170 --tap 900,400@240)
run gameplay_push 130 "${pushes[@]}"
run gameplay_slide 415 "${pushes[@]}" --tap 300,400@400
run gameplay_slide_physics 415 --physics-overlay "${pushes[@]}" --tap 300,400@400
cat >"$data/backflip.input" <<'INPUT'
100 began 1 900 320
101 ended 1 900 320
170 began 1 900 320
171 ended 1 900 320
240 began 1 900 320
241 ended 1 900 320
450 began 1 900 320
530 ended 1 900 320
INPUT
run gameplay_backflip 490 --replay "$data/backflip.input"
run gameplay_pikes 752 "${pushes[@]}"
run gameplay_pikes_physics 752 --physics-overlay "${pushes[@]}"
# Let go 30 frames sooner, the turn stops half way round: he lands on his head (the crash at 580,
# also with the physics overlay) and, without a tap, the boulder is on him at 900.
sed 's/^530 ended/500 ended/' "$data/backflip.input" >"$data/overturned.input"
run gameplay_crash 580 --replay "$data/overturned.input"
run gameplay_crash_physics 580 --physics-overlay --replay "$data/overturned.input"
run gameplay_boulder_close 900 --replay "$data/overturned.input"
# The heads-up display on that saved data: the start hint and the missions before the first
# push; a combo under way (a sprint from a swipe right at frame 330, in the air at 540); the
# boulder's warning sign as it closes in; the taps still needed after a crash (the backflip's
# head-first landing); the pause dialog from the pause button (50,50) at frame 200; and the
# rewarded-video offer after the pikes.
run hud_start_hint 330
cat >"$data/combo.input" <<'INPUT'
100 began 1 900 320
101 ended 1 900 320
170 began 1 900 320
171 ended 1 900 320
240 began 1 900 320
241 ended 1 900 320
330 began 1 640 360
331 moved 1 720 360
333 ended 1 720 360
INPUT
run hud_combo 540 --replay "$data/combo.input"
run hud_boulder_warning 700 "${pushes[@]}"
run hud_tap_counter 620 --replay "$data/backflip.input"
run hud_pause_dialog 215 "${pushes[@]}" --tap 50,50@200
run hud_ad_dialog 760 "${pushes[@]}"
# The ride-ons on the sandbox course (flat ground with the one thing in front of the hero, the
# opening pushes at frames 150 to 360, taps from 530 on): the catapult's throw, and the glider
# and the wooden horse mid-ride.
rideon_taps=(--tap 900,360@150 --tap 900,360@220 --tap 900,360@290 --tap 900,360@360
    --tap 900,360@530 --tap 900,360@550 --tap 900,360@570)
shot catapult_throw 510 --start-scene Gameplay --sandbox catapult "${rideon_taps[@]}"
shot glider_ride 600 --start-scene Gameplay --sandbox glider "${rideon_taps[@]}"
shot horse_ride 620 --start-scene Gameplay --sandbox horse "${rideon_taps[@]}"
# The end of a made-up run (a chest, two missions completed): the chest closed, opened by a tap
# at frame 140, the mission summary after the second tap (frame 240) has collected the reward,
# and the score sheet after "continue >" (940,578) at frame 440.
shot end_game 120 --start-scene EndGame
shot end_game_chest_open 230 --start-scene EndGame --tap 640,360@140
# Seed 7's chest holds an item; seed 2's holds thunders.
shot end_game_chest_thunders 230 --start-scene EndGame --seed 2 --tap 640,360@140
shot end_game_missions 430 --start-scene EndGame --tap 640,360@140 --tap 640,360@240
shot end_game_score 560 --start-scene EndGame --tap 640,360@140 --tap 640,360@240 \
    --tap 940,578@440

# The terrain as its handler draws it comes from a picture test rather than from the game:
# terrain_segment.png (the run's view) and terrain_segment_whole.png (end to end); so do the
# hill layers with their plants, temples and fog behind a segment, scenery.png.
stage_tests="$build/tests/stage/stage_tests"
if [ ! -x "$stage_tests" ]; then
    echo "review-scenes.sh: no $stage_tests; the terrain pictures are not drawn" >&2
    failed=1
elif "$stage_tests" --gtest_filter='TerrainPictureTest.*:SceneryPictureTest.*' \
    >"$out/terrain_segment.log" 2>&1 &&
    [ -f "$out/terrain_segment.png" ] && [ -f "$out/scenery.png" ]; then
    echo "$out/terrain_segment.png"
    echo "$out/terrain_segment_whole.png"
    echo "$out/scenery.png"
else
    echo "review-scenes.sh: terrain_segment failed, see $out/terrain_segment.log" >&2
    failed=1
fi

# The pick-ups likewise: a collected thunder's burst beside its row of coins and an adrenaline
# hand (collectibles_thunder_burst.png), and the treasure chest in its halo
# (collectibles_treasure_chest.png).
if [ -x "$stage_tests" ] &&
    "$stage_tests" --gtest_filter='CollectiblesPictureTest.*' >"$out/collectibles.log" 2>&1 &&
    [ -f "$out/collectibles_thunder_burst.png" ]; then
    echo "$out/collectibles_thunder_burst.png"
    echo "$out/collectibles_treasure_chest.png"
else
    echo "review-scenes.sh: the collectibles pictures failed, see $out/collectibles.log" >&2
    failed=1
fi

# The obstacles of each world level on a generated segment: the level's first complex obstacle
# close up (obstacles_level_N.png) and a 120-unit stretch from just before it
# (obstacles_stretch_level_N.png).
if [ -x "$stage_tests" ] &&
    "$stage_tests" --gtest_filter='WorldLevels/ObstaclesPictureTest.*' >"$out/obstacles.log" 2>&1 &&
    [ -f "$out/obstacles_stretch_level_4.png" ]; then
    for level in 1 2 3 4; do
        echo "$out/obstacles_level_$level.png"
        echo "$out/obstacles_stretch_level_$level.png"
    done
else
    echo "review-scenes.sh: the obstacle pictures failed, see $out/obstacles.log" >&2
    failed=1
fi

# Every tutorial hint as a first run shows it (tutorial_step_N.png; steps 7 and 9 show none),
# and the camera on its way to the farthest checkpoint after a revival
# (checkpoint_overview.png), from the run's scene picture test.
app_tests="$build/tests/app/app_tests"
if [ -x "$app_tests" ] &&
    "$app_tests" --gtest_filter='TutorialPictureTest.*' >"$out/tutorial.log" 2>&1 &&
    [ -f "$out/tutorial_step_0.png" ] && [ -f "$out/checkpoint_overview.png" ]; then
    for step in 0 1 2 3 4 5 6 8 10 11; do
        echo "$out/tutorial_step_$step.png"
    done
    echo "$out/checkpoint_overview.png"
else
    echo "review-scenes.sh: the tutorial pictures failed, see $out/tutorial.log" >&2
    failed=1
fi
exit $failed
