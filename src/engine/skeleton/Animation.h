#pragma once

#include <string>
#include <vector>

#include "engine/skeleton/AttachmentTimeline.h"
#include "engine/skeleton/BoneTimeline.h"

namespace engine {

/// A named animation of a skeleton: its length and its timelines.
struct Animation {
    std::string name;
    /// Seconds; the time of the last key of any timeline (0 for an animation without keys).
    float duration = 0.0f;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
};

} // namespace engine
