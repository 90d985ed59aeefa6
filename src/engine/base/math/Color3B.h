#pragma once

#include <cstdint>

namespace engine {

/// An opaque colour as red, green and blue bytes. Default-constructed it is white, the neutral
/// tint of a node.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}

    friend constexpr bool operator==(const Color3B&, const Color3B&) = default;
};

} // namespace engine
