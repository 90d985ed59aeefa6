/*
 * Looks up the parts of a loaded skeleton by name: bones, slots and animations by a linear scan in
 * stored order, where the first match wins, and attachments through the slot's own map.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine {

int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) {
            return int(i);
        }
    }
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) {
            return int(i);
        }
    }
    return -1;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    for (const Animation& animation : animations) {
        if (animation.name == name) {
            return &animation;
        }
    }
    return nullptr;
}

const RegionAttachment* SkeletonData::findAttachment(int slot, std::string_view name) const {
    // Takes findSlot's -1 as it comes; the sign is tested first because the cast would turn -1
    // into a huge index.
    if (slot < 0 || size_t(slot) >= attachments.size()) {
        return nullptr;
    }
    const auto& bySlot = attachments[size_t(slot)];
    const auto it = bySlot.find(name);
    return it == bySlot.end() ? nullptr : &it->second;
}

} // namespace engine
