#pragma once

#include <string>

#include "engine/skeleton/BoneInherit.h"

namespace engine {

/// The setup pose of one bone, relative to its parent. Angles in degrees counter-clockwise,
/// lengths in skeleton units, y up.
struct BoneData {
    std::string name;
    /// Index of the parent in SkeletonData::bones, always lower than this bone's; -1 for a root.
    int parent = -1;
    float length = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;
    BoneInherit inherit = BoneInherit::Normal;
};

} // namespace engine
