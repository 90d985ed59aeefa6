#pragma once

#include "engine/render/pipeline/Color4B.h"

namespace engine {

/// A colour with alpha as floats, 0..1. Plain data; default opaque white.
struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    friend constexpr bool operator==(const Color4F&, const Color4F&) = default;
};

} // namespace engine
