/*
 * Stores a corner and a size and derives the far edges and midpoints on each call, so the overlap,
 * containment and union tests work on edges that cannot go stale.
 */
#pragma once

#include <algorithm>

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"

namespace engine {

/// An axis-aligned rectangle: lower-left corner and size (y up). Plain data.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : origin(x, y), size(width, height) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    // Nothing normalises the size: with a negative width this falls below getMinX() and
    // containsPoint() is false for every point.
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2.0f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2.0f; }

    /// Edges count as inside.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Strict comparisons make touching rectangles intersect: spans 0..10 and 10..20 give 10 <
        // 10, which is false, so they are not separated.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    /// The smallest rectangle holding both.
    constexpr Rect unionWithRect(const Rect& r) const {
        // A zero-size rectangle still counts as a point: a default Rect joined with (5, 5, 2, 2)
        // gives (0, 0, 7, 7).
        const float minX = std::min(getMinX(), r.getMinX());
        const float minY = std::min(getMinY(), r.getMinY());
        return {minX, minY, std::max(getMaxX(), r.getMaxX()) - minX,
                std::max(getMaxY(), r.getMaxY()) - minY};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine
