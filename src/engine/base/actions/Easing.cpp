/*
 * Computes the easing curves as stateless functions of progress.
 */
#include "engine/base/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace engine::easing {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float back_overshoot = 1.70158f;

} // namespace

float sineIn(float t) {
    return 1.0f - std::cos(t * pi / 2.0f);
}

float sineOut(float t) {
    return std::sin(t * pi / 2.0f);
}

float sineInOut(float t) {
    return -0.5f * (std::cos(pi * t) - 1.0f);
}

float exponentialOut(float t) {
    // The formula alone gives 1 - 2^-10, about 0.999, at t = 1, so the end is forced.
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}

float backIn(float t) {
    // At t = 0.5 this is about -0.088, still behind the start.
    return t * t * ((back_overshoot + 1.0f) * t - back_overshoot);
}

float backOut(float t) {
    const float u = t - 1.0f;
    return u * u * ((back_overshoot + 1.0f) * u + back_overshoot) + 1.0f;
}

float backInOut(float t) {
    constexpr float overshoot = back_overshoot * 1.525f;
    float u = t * 2.0f;
    if (u < 1.0f) {
        return (u * u * ((overshoot + 1.0f) * u - overshoot)) / 2.0f;
    }
    // Shifts the second half to u in [-1, 0]; both halves give 0.5 at t = 0.5.
    u -= 2.0f;
    return (u * u * ((overshoot + 1.0f) * u + overshoot)) / 2.0f + 1.0f;
}

float bounceOut(float t) {
    constexpr float strength = 7.5625f;
    if (t < 1.0f / 2.75f) {
        return strength * t * t;
    }
    if (t < 2.0f / 2.75f) {
        // Centres t on this arc's lowest point, where the value is 0.75; the later arcs dip less,
        // and the last one reaches 0.015625 + 0.984375 = 1.
        t -= 1.5f / 2.75f;
        return strength * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return strength * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return strength * t * t + 0.984375f;
}

} // namespace engine::easing
