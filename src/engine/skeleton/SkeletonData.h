#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AtlasPage.h"
#include "engine/skeleton/BoneData.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

/// Everything read from one skeleton file and its atlas; shared, unchanged, by every skeleton
/// made from it. Indexes between its parts are valid by construction (SkeletonJsonReader).
struct SkeletonData {
    /// The file it came from, for log lines.
    std::string source;
    /// The editor version string of the file ("" when it gives none).
    std::string version;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    /// The atlas pages the attachments draw from.
    std::vector<AtlasPage> pages;
    /// The default skin: for each slot (same index as `slots`), its attachments by name.
    std::vector<std::map<std::string, RegionAttachment, std::less<>>> attachments;
    std::vector<Animation> animations;

    /// Index of the named bone / slot, or -1.
    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    /// The named animation, or null.
    const Animation* findAnimation(std::string_view name) const;
    /// The named attachment of a slot in the default skin, or null (also for a bad slot index).
    const RegionAttachment* findAttachment(int slot, std::string_view name) const;
};

} // namespace engine
