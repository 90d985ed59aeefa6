#include "engine/render/pipeline/Frustum.h"

#include <cmath>

namespace engine {

Frustum::Frustum(const Mat4& vp) {
    // Planes from the rows of the view-projection (clip-space inequalities -w <= x, y, z <= w).
    auto row = [&vp](int r, int c) { return vp.m[c * 4 + r]; };
    for (int i = 0; i < 3; ++i) {
        for (int side = 0; side < 2; ++side) {
            float* plane = planes_[i * 2 + side];
            const float sign = side == 0 ? 1.0f : -1.0f;
            for (int c = 0; c < 4; ++c) {
                plane[c] = row(3, c) + sign * row(i, c);
            }
            const float length =
                std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            if (length > 0.0f) {
                for (int c = 0; c < 4; ++c) {
                    plane[c] /= length;
                }
            }
        }
    }
}

bool Frustum::intersects(const AABB& box) const {
    if (box.isEmpty()) {
        return false;
    }
    for (const auto& plane : planes_) {
        // The corner furthest along the plane's normal: if even it is outside, all are.
        const float x = plane[0] >= 0.0f ? box.max.x : box.min.x;
        const float y = plane[1] >= 0.0f ? box.max.y : box.min.y;
        const float z = plane[2] >= 0.0f ? box.max.z : box.min.z;
        if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < 0.0f) {
            return false;
        }
    }
    return true;
}

} // namespace engine
