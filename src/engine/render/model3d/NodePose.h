#pragma once

#include "engine/base/math/Mat4.h"
#include "engine/base/math/Vec3.h"
#include "engine/render/model3d/Quaternion.h"

namespace engine {

/// The local transform of one model node: translation, rotation and scale. Plain data.
struct NodePose {
    Vec3 translation;
    Quaternion rotation;
    Vec3 scale{1.0f, 1.0f, 1.0f};

    /// T * R * S.
    Mat4 toMat4() const {
        return Mat4::translation(translation) * rotation.toMat4() * Mat4::scaling(scale);
    }
};

} // namespace engine
