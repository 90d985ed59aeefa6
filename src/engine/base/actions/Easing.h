#pragma once

namespace engine::easing {

// Easing curves over progress t in [0, 1]: each maps 0 to 0 and 1 to 1 (up to rounding; the
// ease actions pass both ends through exactly).

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialOut(float t);
/// Pulls back below 0 before moving (overshoot 1.70158).
float backIn(float t);
/// Overshoots past 1 before settling.
float backOut(float t);
/// Pulls back at the start and overshoots at the end (overshoot 1.70158 × 1.525).
float backInOut(float t);
float bounceOut(float t);

} // namespace engine::easing
