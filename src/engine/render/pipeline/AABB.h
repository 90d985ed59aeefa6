#pragma once

#include <algorithm>

#include "engine/base/math/Mat4.h"
#include "engine/base/math/Vec3.h"

namespace engine {

/// An axis-aligned 3-D box, min and max corners. Plain data. A default box is empty.
struct AABB {
    Vec3 min{1.0f, 1.0f, 1.0f};
    Vec3 max{-1.0f, -1.0f, -1.0f};

    constexpr AABB() = default;
    constexpr AABB(const Vec3& minCorner, const Vec3& maxCorner) : min(minCorner), max(maxCorner) {}

    constexpr bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    constexpr Vec3 getCenter() const {
        return {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
    }
    /// Grows the box to hold the point.
    void updateMinMax(const Vec3& p) {
        if (isEmpty()) {
            min = max = p;
            return;
        }
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    /// Replaces the box with the box around its eight corners transformed.
    void transform(const Mat4& matrix) {
        if (isEmpty()) {
            return;
        }
        const AABB old = *this;
        *this = AABB();
        for (int i = 0; i < 8; ++i) {
            updateMinMax(
                matrix.transformPoint({i & 1 ? old.max.x : old.min.x, i & 2 ? old.max.y : old.min.y,
                                       i & 4 ? old.max.z : old.min.z}));
        }
    }
};

} // namespace engine
