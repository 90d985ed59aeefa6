#pragma once

#include <string>

#include "engine/skeleton/SkeletonColor.h"
#include "engine/skeleton/SlotBlendMode.h"

namespace engine {

/// The setup state of one slot. Slots draw in the order of SkeletonData::slots.
struct SlotData {
    std::string name;
    /// Index into SkeletonData::bones.
    int bone = 0;
    SkeletonColor color;
    /// The attachment shown in the setup pose; empty for none.
    std::string attachment;
    SlotBlendMode blend = SlotBlendMode::Normal;
};

} // namespace engine
