#include "skeletons/FrontRig.h"

#include <algorithm>
#include <cmath>

namespace assetgen::skel::front {

namespace {

constexpr double degrees = M_PI / 180;
// The arms hang this far out from straight down.
constexpr double armSplay = 7;

struct LegAngles {
    double thigh; // offset of the thigh from straight down, counter-clockwise
    double shin;  // offset of the shin from the thigh's line
};

// The thigh and shin angles that keep the ankle under the hip joint's setup place while the
// hip joint is `drop` lower and `sway` to the side; the knee bends away from the middle.
LegAngles leg(double side, double drop, double sway) {
    const double hx = sway, hy = -drop; // the hip joint relative to its setup place
    const double ax = 0, ay = -(thighLength + shinLength);
    const double dx = ax - hx, dy = ay - hy;
    const double d = std::min(std::hypot(dx, dy), thighLength + shinLength - 0.001);
    const double base = std::atan2(dy, dx) / degrees; // -90 when straight down
    const double inner =
        std::acos(std::clamp((thighLength * thighLength + d * d - shinLength * shinLength) /
                                 (2 * thighLength * d),
                             -1.0, 1.0)) /
        degrees;
    const double knee =
        std::acos(std::clamp((thighLength * thighLength + shinLength * shinLength - d * d) /
                                 (2 * thighLength * shinLength),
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
        {"hips", "root", 0, 0, hipHeight, 0},
        {"thigh_left", "hips", thighLength, hipWidth, -10, -90},
        {"shin_left", "thigh_left", shinLength, thighLength, 0, 0},
        {"foot_left", "shin_left", ankleHeight, shinLength, 0, 0},
        {"thigh_right", "hips", thighLength, -hipWidth, -10, -90},
        {"shin_right", "thigh_right", shinLength, thighLength, 0, 0},
        {"foot_right", "shin_right", ankleHeight, shinLength, 0, 0},
        {"torso", "hips", torsoLength, 0, 0, 90},
        {"head", "torso", 200, torsoLength, 0, 0},
        {"sparkle", "torso", 0, 200, 0, 0},
        {"upper_arm_left", "torso", upperArmLength, shoulder, -shoulderWidth, 180 + armSplay},
        {"lower_arm_left", "upper_arm_left", forearmLength, upperArmLength, 0, 0},
        {"upper_arm_right", "torso", upperArmLength, shoulder, shoulderWidth, 180 - armSplay},
        {"lower_arm_right", "upper_arm_right", forearmLength, upperArmLength, 0, 0},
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
