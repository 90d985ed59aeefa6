#pragma once

#include "engine/base/math/Vec2.h"

namespace engine {

/// The pose of one bone of a skeleton instance: the local values the animations write, and the
/// world transform Skeleton::updateWorldTransform derives from them. "World" is the
/// skeleton's own space (the skeleton node's content space), y up.
struct Bone {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;

    /// World matrix [a b; c d] and translation.
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;

    /// A point of the bone's space in skeleton space.
    Vec2 localToWorld(const Vec2& point) const {
        return {a * point.x + b * point.y + worldX, c * point.x + d * point.y + worldY};
    }
};

} // namespace engine
