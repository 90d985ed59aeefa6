#include "skeletons/FrontRig.h"

#include <algorithm>
#include <cmath>

namespace assetgen::skel::front {

namespace {

constexpr double degrees = M_PI / 180;
// The arms hang this far out from straight down.
constexpr double ARM_SPLAY = 7;

struct LegAngles {
    double thigh; // offset of the thigh from straight down, counter-clockwise
    double shin;  // offset of the shin from the thigh's line
};

// The thigh and shin angles that keep the ankle under the hip joint's setup place while the
// hip joint is `drop` lower and `sway` to the side; the knee bends away from the middle.
LegAngles leg(double side, double drop, double sway) {
    const double hx = sway, hy = -drop; // the hip joint relative to its setup place
    const double ax = 0, ay = -(THIGH_LENGTH + shinLength);
    const double dx = ax - hx, dy = ay - hy;
    const double d = std::min(std::hypot(dx, dy), THIGH_LENGTH + shinLength - 0.001);
    const double base = std::atan2(dy, dx) / degrees; // -90 when straight down
    const double inner =
        std::acos(std::clamp((THIGH_LENGTH * THIGH_LENGTH + d * d - shinLength * shinLength) /
                                 (2 * THIGH_LENGTH * d),
                             -1.0, 1.0)) /
        degrees;
    const double knee =
        std::acos(std::clamp((THIGH_LENGTH * THIGH_LENGTH + shinLength * shinLength - d * d) /
                                 (2 * THIGH_LENGTH * shinLength),
                             -1.0, 1.0)) /
        degrees;
    // On the left (+x) the knee goes out by turning the thigh counter-clockwise.
    const double thighAngle = base + side * inner;
    return {thighAngle + 90, -side * (180 - knee)};
}

} // namespace

std::vector<Bone> bones() {
    return {
        {"root", "", 0, 0, 0, 0},
        {"hips", "root", 0, 0, HIP_HEIGHT, 0},
        {"thigh_left", "hips", THIGH_LENGTH, HIP_WIDTH, -10, -90},
        {"shin_left", "thigh_left", shinLength, THIGH_LENGTH, 0, 0},
        {"foot_left", "shin_left", ankleHeight, shinLength, 0, 0},
        {"thigh_right", "hips", THIGH_LENGTH, -HIP_WIDTH, -10, -90},
        {"shin_right", "thigh_right", shinLength, THIGH_LENGTH, 0, 0},
        {"foot_right", "shin_right", ankleHeight, shinLength, 0, 0},
        {"torso", "hips", TORSO_LENGTH, 0, 0, 90},
        {"head", "torso", 200, TORSO_LENGTH, 0, 0},
        {"sparkle", "torso", 0, 200, 0, 0},
        {"upper_arm_left", "torso", UPPER_ARM_LENGTH, shoulder, -shoulderWidth, 180 + ARM_SPLAY},
        {"lower_arm_left", "upper_arm_left", forearmLength, UPPER_ARM_LENGTH, 0, 0},
        {"upper_arm_right", "torso", UPPER_ARM_LENGTH, shoulder, shoulderWidth, 180 - ARM_SPLAY},
        {"lower_arm_right", "upper_arm_right", forearmLength, UPPER_ARM_LENGTH, 0, 0},
    };
}

Frame frame(const Pose& p) {
    Frame f;
    f.translate("root", 0, p.y);
    f.translate("hips", p.sway, -p.drop);
    for (const auto& [name, side] : {std::pair{"left", 1.0}, std::pair{"right", -1.0}}) {
        const std::string s = name;
        const LegAngles a = leg(side, p.drop, p.sway);
        f.rotate("thigh_" + s, a.thigh);
        f.rotate("shin_" + s, a.shin);
        // Level on the ground whatever the leg does.
        f.rotate("foot_" + s, -(a.thigh + a.shin));
    }
    f.rotate("torso", -p.tilt);
    f.scale("torso", p.breath, 1);
    f.rotate("head", -p.headTilt);
    f.scale("sparkle", p.sparkle, p.sparkle);
    f.rotate("upper_arm_left", p.left.raise);
    f.rotate("lower_arm_left", -p.left.bend);
    f.rotate("upper_arm_right", -p.right.raise);
    f.rotate("lower_arm_right", p.right.bend);
    return f;
}

} // namespace assetgen::skel::front
