#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonBounds.h"
#include "engine/skeleton/SkeletonColor.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonQuad.h"
#include "engine/skeleton/Slot.h"

namespace engine {

/// One posable instance of a SkeletonData: a Bone per bone and a Slot per slot, in the data's
/// order. Pure computation, no drawing and no GPU: AnimationState writes the local pose,
/// updateWorldTransform derives world transforms, and buildQuads turns the visible attachments
/// into quads for the renderer.
class Skeleton {
public:
    /// `data` must not be null. Starts in the setup pose with world transforms computed.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& getData() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& getSharedData() const { return data_; }

    /// Bones and slots back to the setup pose (attachments, colours); updates world transforms.
    void setToSetupPose();
    /// The bones' local values from their data; world transforms are left for the caller.
    void setBonesToSetupPose();
    /// Each slot's setup attachment and colour (undoes setAttachment).
    void setSlotsToSetupPose();

    /// Derives every bone's world transform from the local values, parents first.
    void updateWorldTransform();

    std::vector<Bone>& getBones() { return bones_; }
    const std::vector<Bone>& getBones() const { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    /// The named bone / slot, or null.
    const Bone* findBone(std::string_view name) const;
    const Slot* findSlot(std::string_view name) const;

    /// Shows the named attachment of the default skin in the named slot; an empty name
    /// empties the slot. An unknown slot or attachment is logged and changes nothing (false).
    /// An animation that keys the slot's attachment overrides this while it plays.
    bool setAttachment(std::string_view slot, std::string_view attachment);
    /// The attachment a slot shows, or null (also for an unknown slot).
    const RegionAttachment* getAttachment(std::string_view slot) const;

    /// A tint over the whole skeleton, multiplied into every quad.
    void setColor(const SkeletonColor& color) { color_ = color; }
    const SkeletonColor& getColor() const { return color_; }

    /// Replaces `out` with a quad for each slot that shows an attachment with a picture, in
    /// drawing order, from the current world transforms. Fully transparent slots are skipped.
    void buildQuads(std::vector<SkeletonQuad>& out) const;
    /// The box around every quad buildQuads would make.
    SkeletonBounds getBounds() const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    SkeletonColor color_;
};

} // namespace engine
