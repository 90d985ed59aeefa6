#pragma once

namespace tavelorn {

/// How far above a point the generator lays on the ground (a revival checkpoint, a tutorial
/// restart) the hero is put, to drop onto it as he does at the start of a run (the terrain's
/// heroStart is as high above the run-up). Put at the ground's own height, his wheel starts
/// inside the terrain and falls through it.
inline constexpr float HERO_PLACEMENT_LIFT = 2.0f;

} // namespace tavelorn
