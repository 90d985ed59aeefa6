#pragma once

#include <vector>

#include "skeletons/AnimationBuilder.h"
#include "skeletons/SkeletonDocument.h"

namespace assetgen::skel {

/// The hero seen from the side, facing +x (the running direction): the hips at the skeleton's
/// origin, the soles of the standing figure on `ground`. Skeleton units; the game shows them
/// at 0.004 m, so the figure is 2.3 m from sole to crown and its hips ride 1.25 m above the
/// ground, where the hero's wheel puts the origin.
namespace profile {

constexpr double ground = -313;
constexpr double THIGH_LENGTH = 150, shinLength = 140,
                 sole = 23; // sole: ankle to the sole of the foot
constexpr double TORSO_LENGTH = 170, shoulder = 148, UPPER_ARM_LENGTH = 100, forearmLength = 92;
constexpr double heel = -22, toe = 62; // along the foot from the ankle

/// The bones, from the root: root > hips > torso > head and both arms, hips > both legs.
/// Limbs are called "back" (far from the viewer) and "front".
std::vector<Bone> bones();

/// A pose in degrees. "Forward" is toward +x.
struct Pose {
    double x = 0, y = 0;       // the whole figure moved
    double turn = 0;           // the whole figure turned forward (clockwise) about the root
    double hipX = 0, hipY = 0; // the hips moved off the root, in the turned frame
    double lean = 0;           // the torso leaning forward from upright
    double nod = 0;            // the head tipped forward from the torso's line
    struct Arm {
        double shoulder = 0; // swung forward from hanging along the torso
        double elbow = 0;    // forearm bent forward
    } armBack, armFront;
    struct Leg {
        double hip = 0;   // thigh swung forward from straight down
        double knee = 0;  // shin bent back
        double ankle = 0; // toes raised
    } legBack, legFront;
};

/// The rotations and translations of the pose, as offsets from the setup pose (standing
/// straight, arms hanging), for every bone.
Frame frame(const Pose& pose);

/// The lowest point of the feet and knees in the pose.
double lowestPoint(const Pose& pose);
/// The pose moved up or down so that its lowest point is `lift` above the ground.
Pose planted(Pose pose, double lift = 0);
/// The pose standing on one leg with the other foot brought down to the ground as well, by
/// swinging that leg toward straight down: a stance with both feet on the ground.
enum class Leg { Back, Front };
Pose footDown(Pose pose, Leg swinging);
/// footDown with the back leg swinging.
Pose bothFeetDown(Pose pose);
/// The pose with its hips moved so that the middle of the body's extent lies on the root: a
/// curled-up figure then turns about its own middle.
Pose centred(Pose pose);
/// How far the body reaches from the root, limbs' and head's thickness included.
double reach(const Pose& pose);

/// Left and right swapped: the back limbs take the front ones' angles and the other way round.
Pose swapped(Pose pose);

} // namespace profile

} // namespace assetgen::skel
