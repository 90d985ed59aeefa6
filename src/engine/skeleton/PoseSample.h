#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct RegionAttachment;

/// What one track contributes to a pose: per bone property a value and a weight 0..1, per slot
/// an attachment if the track keys it. Working memory of AnimationState.
struct PoseSample {
    enum Property : size_t { Rotation, X, Y, ScaleX, ScaleY, PropertyCount };

    std::vector<float> values;
    std::vector<float> weights;
    std::vector<const RegionAttachment*> attachments;
    std::vector<unsigned char> attachmentKeyed;

    /// Sized for the skeleton, nothing keyed.
    void reset(size_t boneCount, size_t slotCount);
    static size_t index(size_t bone, Property property) { return bone * PropertyCount + property; }

    /// Cross-fades `from` under this sample: `mix` 0 is all `from`, 1 all this. A property
    /// only one side keys keeps its value with that side's share of the weight, so it eases in
    /// or out against whatever lies beneath. Rotations blend the short way round. This sample's
    /// attachments win; `from`'s fill the slots this one does not key.
    void fadeOver(const PoseSample& from, float mix);

    /// The signed difference b - a of two angles in degrees, in [-180, 180).
    static float angleBetween(float a, float b);
};

} // namespace engine
