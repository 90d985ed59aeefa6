#pragma once

#include "engine/base/Mat4.h"
#include "engine/base/Vec3.h"
#include "engine/render/Quaternion.h"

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
