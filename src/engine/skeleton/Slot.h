#pragma once

#include "engine/skeleton/SkeletonColor.h"

namespace engine {

struct RegionAttachment;

/// The state of one slot of a skeleton instance.
struct Slot {
    /// What the slot shows, pointing into the shared SkeletonData; null for nothing.
    const RegionAttachment* attachment = nullptr;
    SkeletonColor color;
};

} // namespace engine
