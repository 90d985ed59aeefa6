#pragma once

namespace engine {

/// A colour of skeleton content: red, green, blue and alpha, each 0..1, not premultiplied.
/// Default-constructed it is opaque white, the neutral tint.
struct SkeletonColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    SkeletonColor operator*(const SkeletonColor& other) const {
        return {r * other.r, g * other.g, b * other.b, a * other.a};
    }
    friend bool operator==(const SkeletonColor&, const SkeletonColor&) = default;
};

} // namespace engine
