#pragma once

#include <cstdint>

namespace tavelorn {

/// A colour as red, green, blue and alpha bytes (0..255, alpha 255 = opaque). Plain data, so
/// that the shared constants need no renderer; the renderer converts it to its own colour type.
struct ColorBytes4 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};

} // namespace tavelorn
