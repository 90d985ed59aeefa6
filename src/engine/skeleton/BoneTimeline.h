#pragma once

#include <vector>

#include "engine/skeleton/Keyframe.h"

namespace engine {

/// Keys for one property of one bone, sorted by time. Rotate keys are degrees added to the
/// setup rotation, translate keys are added to the setup position, scale keys multiply the
/// setup scale.
struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };

    Kind kind = Kind::Rotate;
    /// Index into SkeletonData::bones.
    int bone = 0;
    std::vector<Keyframe> keys;

    /// The key values in effect at `time` (in animation seconds): interpolated along the curve
    /// of the key before it, the last key's values after the last key. False before the first
    /// key or without keys: the timeline does not act then.
    bool evaluate(float time, float out[2]) const;

    /// How many of Keyframe::values the kind uses.
    int channels() const { return kind == Kind::Rotate ? 1 : 2; }
};

} // namespace engine
