#pragma once

#include <string>
#include <vector>

namespace engine {

/// Keys that switch the attachment of one slot, sorted by time.
struct AttachmentTimeline {
    struct Key {
        float time = 0.0f;
        /// The attachment's name in the slot; empty hides the slot.
        std::string attachment;
    };

    /// Index into SkeletonData::slots.
    int slot = 0;
    std::vector<Key> keys;

    /// The key in effect at `time` (the last one at or before it), or null before the first.
    const Key* keyAt(float time) const;
};

} // namespace engine
