#pragma once

#include <vector>

#include "skeletons/AnimationBuilder.h"
#include "skeletons/SkeletonDocument.h"

namespace assetgen::skel {

/// The hero facing the viewer, standing with his soles on the skeleton's origin (the
/// inventory stands him on his shadow). "Left" is the hero's own left, on the viewer's right
/// (+x). Skeleton units; the inventory shows them at 0.4 points.
namespace front {

constexpr double HIP_HEIGHT = 450;
constexpr double HIP_WIDTH = 52; // each hip joint from the middle
constexpr double THIGH_LENGTH = 210, shinLength = 200, ankleHeight = 30;
constexpr double TORSO_LENGTH = 290, shoulder = 262, shoulderWidth = 118;
constexpr double UPPER_ARM_LENGTH = 150, forearmLength = 130;

/// root > hips > torso > head, sparkle and both arms; hips > both legs.
std::vector<Bone> bones();

struct Pose {
    double y = 0;      // the whole figure lifted (a hop)
    double drop = 0;   // the hips lowered, the feet kept in place: the knees bend outward
    double sway = 0;   // the hips moved toward the hero's left
    double tilt = 0;   // the torso leaning toward the hero's left, degrees
    double breath = 1; // the torso's length, as a factor
    double headTilt = 0;
    double sparkle = 1; // the sparkle's size, as a factor
    struct Arm {
        double raise = 0; // swung out sideways from hanging, degrees
        double bend = 0;  // the forearm bent in and up, degrees
    } left, right;
};

/// Offsets from the setup pose (standing, arms hanging a little away from the body) for every
/// bone; the legs follow from the drop, the feet stay level.
Frame frame(const Pose& pose);

} // namespace front

} // namespace assetgen::skel
