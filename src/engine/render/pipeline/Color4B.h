#pragma once

#include <cstdint>

#include "engine/base/math/Color3B.h"

namespace engine {

/// A colour with alpha as bytes, 0..255 (alpha 255 is opaque). Plain data; default opaque white.
struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(const Color3B& c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}

    friend constexpr bool operator==(const Color4B&, const Color4B&) = default;
};

} // namespace engine
