#pragma once

#include "engine/base/math/Mat4.h"
#include "engine/render/pipeline/AABB.h"

namespace engine {

/// The six planes of a view-projection matrix, for culling boxes. Plain data.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& vp);

    /// False only when the box lies wholly outside one plane; an empty box is outside.
    bool intersects(const AABB& box) const;

private:
    // a x + b y + c z + d >= 0 inside; left, right, bottom, top, near, far.
    float planes_[6][4] = {};
};

} // namespace engine
