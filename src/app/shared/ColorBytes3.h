#pragma once

#include <cstdint>

namespace tavelorn {

/// An opaque colour as red, green and blue bytes (0..255). Plain data, so that the shared
/// constants need no renderer; the renderer converts it to its own colour type.
struct ColorBytes3 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

} // namespace tavelorn
