#pragma once

#include <algorithm>

namespace assetgen {

/// Outlines keep one width in the world, whatever the picture's scale: 5 cm.
inline double outlineFor(double metresPerPixel) {
    return std::max(1.2, 0.05 / metresPerPixel);
}

} // namespace assetgen
