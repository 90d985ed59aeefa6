#pragma once

namespace engine {

/// An axis-aligned box in skeleton space; empty when nothing is drawn.
struct SkeletonBounds {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    bool empty = true;

    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
};

} // namespace engine
