/*
 * Works out where the joints and outline of a side-view figure lie for a Pose, and turns the same
 * Pose into bone offsets for an animation. frame() writes the angles as offsets from the setup
 * rotations in bones(), while legSpots() and bodySpots() add up the same angles to get points. The
 * adjusting functions use those points to choose a height, a leg swing or a hip offset, and return
 * a changed copy. Signs and lengths must agree on both paths, or a foot planted by the numbers
 * would miss the ground when drawn.
 */
#include "skeletons/ProfileRig.h"

#include <algorithm>
#include <cmath>

namespace assetgen::skel::profile {

namespace {

constexpr double degrees = M_PI / 180;
constexpr double KNEE_CAP = 24;

struct Point {
    double x, y;
};

Point along(Point from, double angle, double length) {
    return {from.x + std::cos(angle * degrees) * length,
            from.y + std::sin(angle * degrees) * length};
}

Point turned(Point p, double angle) {
    const double c = std::cos(angle * degrees), s = std::sin(angle * degrees);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// A point of the body and how thick the body is round it.
struct Spot {
    Point at;
    double radius;
};

void legSpots(Point hip, double frameAngle, const Pose::Leg& leg, std::vector<Spot>& out) {
    // Angles add up down the chain as in bones(). With every angle 0 the thigh points to -90 and
    // the foot to 0, so the ankle is 150 + 140 below the hip and the sole 23 lower, at -313, which
    // is `ground`.
    const double thighAngle = frameAngle - 90 + leg.hip;
    const Point knee = along(hip, thighAngle, THIGH_LENGTH);
    const double shinAngle = thighAngle - leg.knee;
    const Point ankle = along(knee, shinAngle, shinLength);
    const double footAngle = shinAngle + 90 + leg.ankle;
    const Point h = turned({heel, -sole}, footAngle);
    const Point t = turned({toe, -sole}, footAngle);
    out.push_back({knee, KNEE_CAP});
    out.push_back({{ankle.x + h.x, ankle.y + h.y}, 0});
    out.push_back({{ankle.x + t.x, ankle.y + t.y}, 0});
}

double lowestOfLeg(Point hip, double frameAngle, const Pose::Leg& leg) {
    std::vector<Spot> spots;
    legSpots(hip, frameAngle, leg, spots);
    double lowest = spots.front().at.y - spots.front().radius;
    for (const Spot& s : spots) {
        lowest = std::min(lowest, s.at.y - s.radius);
    }
    return lowest;
}

Point hipOf(const Pose& p) {
    // The hip offset is given in the turned frame, so it is rotated before the root's position is
    // added, as the root and hips bones do in frame().
    const Point hip = turned({p.hipX, p.hipY}, -p.turn);
    return {p.x + hip.x, p.y + hip.y};
}

std::vector<Spot> bodySpots(const Pose& p) {
    std::vector<Spot> spots;
    const Point hip = hipOf(p);
    const double frameAngle = -p.turn;
    spots.push_back({hip, 40});
    legSpots(hip, frameAngle, p.legBack, spots);
    legSpots(hip, frameAngle, p.legFront, spots);
    const double torsoAngle = frameAngle + 90 - p.lean;
    const Point neck = along(hip, torsoAngle, TORSO_LENGTH);
    spots.push_back({along(hip, torsoAngle, TORSO_LENGTH * 0.5), 45});
    // The head with a helmet and its crest on.
    spots.push_back({along(neck, torsoAngle - p.nod, 76), 72});
    for (const Pose::Arm& arm : {p.armBack, p.armFront}) {
        const Point shoulderAt = along(hip, torsoAngle, shoulder);
        // The 180 points the arm back down the torso, so a shoulder angle of 0 hangs along it
        // whatever the lean.
        const double upperAngle = torsoAngle + 180 + arm.shoulder;
        const Point elbow = along(shoulderAt, upperAngle, UPPER_ARM_LENGTH);
        spots.push_back({elbow, 18});
        spots.push_back({along(elbow, upperAngle + arm.elbow, forearmLength + 16), 20});
    }
    return spots;
}

} // namespace

std::vector<Bone> bones() {
    // Parents stand before their children. Each rotation is relative to the parent: the foot's 90
    // undoes the thigh's -90 and leaves the sole level.
    return {
        {"root", "", 0, 0, 0, 0},
        {"hips", "root", 0, 0, 0, 0},
        {"torso", "hips", TORSO_LENGTH, 0, 0, 90},
        {"head", "torso", 110, TORSO_LENGTH, 0, 0},
        {"upper_arm_back", "torso", UPPER_ARM_LENGTH, shoulder, 0, 180},
        {"lower_arm_back", "upper_arm_back", forearmLength, UPPER_ARM_LENGTH, 0, 0},
        {"thigh_back", "hips", THIGH_LENGTH, 0, 0, -90},
        {"shin_back", "thigh_back", shinLength, THIGH_LENGTH, 0, 0},
        {"foot_back", "shin_back", toe, shinLength, 0, 90},
        {"thigh_front", "hips", THIGH_LENGTH, 0, 0, -90},
        {"shin_front", "thigh_front", shinLength, THIGH_LENGTH, 0, 0},
        {"foot_front", "shin_front", toe, shinLength, 0, 90},
        {"upper_arm_front", "torso", UPPER_ARM_LENGTH, shoulder, 0, 180},
        {"lower_arm_front", "upper_arm_front", forearmLength, UPPER_ARM_LENGTH, 0, 0},
    };
}

Frame frame(const Pose& p) {
    Frame f;
    f.translate("root", p.x, p.y);
    // Positive rotation is counterclockwise, so forward is negative for upright parts (turn, lean,
    // nod) but positive for limbs that hang down. The knee bends backward and is negated below.
    f.rotate("root", -p.turn);
    f.translate("hips", p.hipX, p.hipY);
    f.rotate("torso", -p.lean);
    f.rotate("head", -p.nod);
    f.rotate("upper_arm_back", p.armBack.shoulder);
    f.rotate("lower_arm_back", p.armBack.elbow);
    f.rotate("upper_arm_front", p.armFront.shoulder);
    f.rotate("lower_arm_front", p.armFront.elbow);
    for (const auto& [name, leg] : {std::pair{"back", p.legBack}, std::pair{"front", p.legFront}}) {
        const std::string side = name;
        f.rotate("thigh_" + side, leg.hip);
        f.rotate("shin_" + side, -leg.knee);
        f.rotate("foot_" + side, leg.ankle);
    }
    return f;
}

double lowestPoint(const Pose& p) {
    const Point at = hipOf(p);
    return std::min(lowestOfLeg(at, -p.turn, p.legBack), lowestOfLeg(at, -p.turn, p.legFront));
}

Pose planted(Pose pose, double lift) {
    // Adding the difference cancels any height the pose had. With the lowest point at -290 and a
    // lift of 18, y changes by -5 and that point ends at -295. Arms and head are not measured.
    pose.y += ground + lift - lowestPoint(pose);
    return pose;
}

Pose footDown(Pose pose, Leg swinging) {
    Pose::Leg& moving = swinging == Leg::Back ? pose.legBack : pose.legFront;
    const Pose::Leg& standing = swinging == Leg::Back ? pose.legFront : pose.legBack;
    pose.y += ground - lowestOfLeg(hipOf(pose), -pose.turn, standing);
    // The height came from the standing leg alone. If the other leg already reaches the ground or
    // goes below it, the lower of the two decides instead.
    if (lowestOfLeg(hipOf(pose), -pose.turn, moving) <= ground) {
        return planted(pose);
    }
    // Halve the swing until the moving foot's lowest point sits on the ground.
    double low = moving.hip, high = 0;
    // `low` keeps a swing that leaves the foot above the ground. The two ends are never compared
    // with each other, so a leg swung backward, with a negative `low`, works too. Thirty halvings
    // cut a swing of 86 degrees to less than a millionth of a degree.
    for (int i = 0; i < 30; ++i) {
        moving.hip = (low + high) / 2;
        if (lowestOfLeg(hipOf(pose), -pose.turn, moving) > ground) {
            low = moving.hip;
        } else {
            high = moving.hip;
        }
    }
    return pose;
}

Pose bothFeetDown(Pose pose) {
    return footDown(pose, Leg::Back);
}

Pose centred(Pose pose) {
    Pose straight = pose;
    // The extent is measured unturned with the hips on the root, so the negated middle is directly
    // the hip offset: an extent in x from -50 to 130 gives hipX -40.
    straight.x = straight.y = straight.turn = 0;
    straight.hipX = straight.hipY = 0;
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const Spot& s : bodySpots(straight)) {
        minX = std::min(minX, s.at.x - s.radius);
        maxX = std::max(maxX, s.at.x + s.radius);
        minY = std::min(minY, s.at.y - s.radius);
        maxY = std::max(maxY, s.at.y + s.radius);
    }
    pose.hipX = -(minX + maxX) / 2;
    pose.hipY = -(minY + maxY) / 2;
    return pose;
}

double reach(const Pose& pose) {
    double r = 0;
    for (const Spot& s : bodySpots(pose)) {
        // Distances are taken from the root, so neither the pose's position nor its turn changes
        // the result.
        r = std::max(r, std::hypot(s.at.x - pose.x, s.at.y - pose.y) + s.radius);
    }
    return r;
}

Pose swapped(Pose pose) {
    std::swap(pose.armBack, pose.armFront);
    std::swap(pose.legBack, pose.legFront);
    return pose;
}

} // namespace assetgen::skel::profile
