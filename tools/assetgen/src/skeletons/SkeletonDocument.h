#pragma once

#include <string>
#include <vector>

namespace assetgen::skel {

/// How a bone key moves on to the next one.
enum class Curve { Linear, Stepped, Bezier };

/// One key of a bone timeline. Rotate keys use values[0] (degrees added to the setup rotation),
/// translate keys add (x, y) to the setup position, scale keys multiply the setup scale.
struct BoneKey {
    double time = 0;
    double values[2] = {0, 0};
    Curve curve = Curve::Linear;
    /// Bezier only: per channel the inner control points (time1, value1, time2, value2), in
    /// absolute seconds and values, the times between this key's and the next's.
    double bezier[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
};

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };
    std::string bone;
    Kind kind = Kind::Rotate;
    std::vector<BoneKey> keys;
};

/// A slot's attachment from `time` on; an empty name hides the slot.
struct AttachmentKey {
    double time = 0;
    std::string name;
};

struct AttachmentTimeline {
    std::string slot;
    std::vector<AttachmentKey> keys;
};

struct Animation {
    std::string name;
    std::vector<BoneTimeline> bones;
    std::vector<AttachmentTimeline> slots;
};

/// Parents come before their children. Degrees counter-clockwise, y up.
struct Bone {
    std::string name;
    std::string parent; // "" for the root
    double length = 0;
    double x = 0, y = 0, rotation = 0;
    double scaleX = 1, scaleY = 1;
};

/// Slots are listed in drawing order, back to front.
struct Slot {
    std::string name;
    std::string bone;
    std::string colour = "FFFFFFFF"; // RRGGBBAA, multiplied into its attachments
    std::string attachment;          // shown in the setup pose; "" for none
};

/// A region attachment of the default skin: a picture of the atlas on a slot's bone.
struct Attachment {
    std::string slot;
    std::string name;
    std::string path; // the atlas region; "" when it is the name
    double x = 0, y = 0, rotation = 0;
    double width = 0, height = 0;
};

/// A skeleton in the subset of the Spine JSON format the game's runtime reads (4.x forms).
struct SkeletonDocument {
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Attachment> attachments;
    std::vector<Animation> animations;

    /// The JSON text, with members in a fixed order and numbers in a fixed form, so equal
    /// documents give equal bytes. The setup pose's bounds go into the header.
    std::string toJson(double x, double y, double width, double height) const;
};

} // namespace assetgen::skel
