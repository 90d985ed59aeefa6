// The running hero: side view facing the running direction, with the animations the hero's
// states play and the equipment slots of the four item types.
#include <string>

#include "skeletons/AnimationBuilder.h"
#include "skeletons/PartAtlas.h"
#include "skeletons/ProfileParts.h"
#include "skeletons/ProfileRig.h"
#include "skeletons/SkeletonAsset.h"

namespace assetgen::skel {

namespace {

using namespace profile;
using Kind = BoneTimeline::Kind;

// Limbs on the far side of the body are shaded.
const char* const farShade = "C9C0B8FF";

// Picture density: the game shows the figure at about 0.2 px per unit on a phone, so this
// leaves room for large screens.
constexpr double density = 0.5;

// Seconds.
constexpr double RUN_CYCLE = 0.6;

// --- Poses ------------------------------------------------------------------------------------

// The run: the front foot lands ahead (contact), passes under the body (passing), pushes off
// behind while the other knee comes through (flight), and the other foot lands.
Pose runContact() {
    Pose p;
    p.lean = 15;
    p.nod = -8;
    p.armBack = {56, 86};
    p.armFront = {-52, 78};
    p.legBack = {-36, 62, -40};
    p.legFront = {32, 14, 8};
    // The front heel is the lowest spot here, about 291 below the hips, so planting lowers the
    // figure by about 22.
    return planted(p);
}

Pose runPassing() {
    Pose p;
    p.lean = 17;
    p.nod = -8;
    p.armBack = {10, 90};
    p.armFront = {-6, 84};
    p.legBack = {22, 116, -24};
    p.legFront = {0, 34, 2};
    return planted(p);
}

Pose runFlight() {
    Pose p;
    p.lean = 16;
    p.nod = -8;
    p.armBack = {-36, 80};
    p.armFront = {40, 84};
    p.legBack = {48, 70, -10};
    p.legFront = {-34, 26, -38};
    // The lift keeps the lowest point 18 above the ground, so neither foot touches in this phase.
    return planted(p, 18);
}

// Curled up into a ball about the root, so that turning the figure rolls the ball.
Pose tuck() {
    Pose p;
    p.lean = 56;
    p.nod = 42;
    p.armBack = {36, 118};
    p.armFront = {30, 112};
    p.legBack = {132, 156, -28};
    p.legFront = {140, 152, -20};
    // Centring comes last because it measures the finished limb angles; an angle changed
    // afterwards would shift the middle off the root.
    return centred(p);
}

// The ball rolling on the ground: its centre on the root, its bottom on the ground.
Pose tuckOnGround(double turn) {
    Pose p = tuck();
    // The height can be set before the turn, since reach() does not depend on it. Each
    // tuckOnGround() pose therefore has the same root height, and a roll between two of them stays
    // level.
    p.y = ground + reach(p);
    p.turn = turn;
    return p;
}

// Low on the ground, leaning back: the front leg stretched out with its heel on the ground,
// the back one folded under, one hand trailing on the ground and the other up for balance.
Pose slideLow() {
    Pose p;
    p.lean = -38;
    p.nod = 20;
    p.armBack = {104, 36};
    p.armFront = {-64, 10};
    p.legFront = {86, 4, 22};
    p.legBack = {-50, 128, -22};
    // The back leg is the standing one, and it rests on its knee: the folded shin points up, so
    // the knee cap, about 120 below the hip, is its lowest spot. The front leg's 86 is only a
    // starting swing, which footDown() reduces until the heel comes down to that level.
    return footDown(p, Leg::Front);
}

// --- Animations -------------------------------------------------------------------------------

Animation run() {
    AnimationBuilder a("Run", true);
    const Pose stride[] = {runContact(), runPassing(), runFlight()};
    // Six keys 0.1 s apart: 0 to 2 are the three poses and 3 to 5 the same ones with the limbs
    // swapped, so contact on the other foot falls at 0.3 s. The key at RUN_CYCLE repeats the first
    // one so that the loop closes without a jump.
    for (int i = 0; i < 6; ++i) {
        const Pose& p = stride[i % 3];
        a.key(RUN_CYCLE * i / 6, frame(i < 3 ? p : swapped(p)));
    }
    a.key(RUN_CYCLE, frame(runContact()));
    return a.build();
}

Pose jumpAirborne() {
    Pose p;
    // The height is set by hand, as planted() would pull the feet back to the ground. jump-A ends
    // on this pose and jump-B starts from it, so a change here keeps the two joined.
    p.y = 40;
    p.nod = -4;
    p.armBack = {118, 50};
    p.armFront = {100, 60};
    p.legBack = {-16, 64, -30};
    p.legFront = {72, 96, -12};
    return p;
}

Animation jumpA() {
    AnimationBuilder a("jump-A", false);
    Pose crouch;
    crouch.lean = 26;
    crouch.nod = -12;
    crouch.armBack = {-40, 40};
    crouch.armFront = {-58, 34};
    crouch.legBack = {-16, 72, -8};
    crouch.legFront = {34, 88, 12};
    Pose push;
    push.lean = 8;
    push.nod = -4;
    push.armBack = {120, 30};
    push.armFront = {142, 24};
    push.legBack = {-22, 10, -44};
    push.legFront = {22, 22, -36};
    a.key(0, frame(planted(crouch)));
    // The crouch stands on the ground and the push is already 24 above it, so the figure takes off
    // between these two keys.
    a.key(0.12, frame(planted(push, 24)));
    a.key(0.3, frame(jumpAirborne()));
    return a.build();
}

Animation jumpB() {
    AnimationBuilder a("jump-B-toRollingPoseForward", false);
    a.key(0, frame(jumpAirborne()));
    // The ball ends with its root at y 0 and no turn. Both landing animations begin with this same
    // tuck(), which lets either follow without a jump.
    a.key(0.35, frame(tuck()));
    return a.build();
}

Animation landRoll() {
    AnimationBuilder a("jump-D-FromRoll-ToLandRoll", false);
    Pose open;
    open.turn = 350;
    open.lean = 34;
    open.nod = -10;
    open.armBack = {62, 40};
    open.armFront = {44, 50};
    open.legFront = {72, 112, 0};
    open.legBack = {12, 118, -20};
    Pose end = runContact();
    // The turns run 0, 60, 250, 350, 360, always rising, so the figure keeps rolling forward. A
    // full 360 looks the same as the run's 0, and it leaves the height that runContact() has
    // already set valid.
    end.turn = 360;
    a.key(0, frame(tuck()));
    a.key(0.1, frame(tuckOnGround(60)));
    a.key(0.3, frame(tuckOnGround(250)));
    a.key(0.42, frame(planted(open)));
    a.key(0.55, frame(end));
    return a.build();
}

Animation landRun() {
    AnimationBuilder a("jump-D-FromRoll-ToLandRun", false);
    Pose reach;
    reach.lean = 18;
    reach.nod = -6;
    reach.armBack = {52, 40};
    reach.armFront = {28, 50};
    reach.legBack = {8, 62, 0};
    reach.legFront = {36, 52, 6};
    a.key(0, frame(tuck()));
    // Still 10 above the ground while the legs open; the foot lands only with the contact pose at
    // 0.3 s, from which Run starts.
    a.key(0.15, frame(planted(reach, 10)));
    a.key(0.3, frame(runContact()));
    return a.build();
}

Animation slideA() {
    AnimationBuilder a("slide-A-toFloor", false);
    a.key(0, frame(runContact()));
    // The last key is the pose that slide-B-loop starts and ends with.
    a.key(0.3, frame(slideLow()));
    return a.build();
}

Animation slideB() {
    AnimationBuilder a("slide-B-loop", true);
    Pose bump = slideLow();
    // Added after slideLow() has fixed the height, so the whole figure hops by 10. The changes to
    // lean, nod and arms do not move the legs, so both keep their contact shape.
    bump.y += 10;
    bump.lean -= 4;
    bump.nod = 12;
    bump.armBack = {116, 24};
    bump.armFront = {-56, 18};
    a.key(0, frame(slideLow()));
    a.key(0.2, frame(bump));
    a.key(0.4, frame(slideLow()));
    return a.build();
}

Animation crashA() {
    AnimationBuilder a("crash-A", false);
    Pose trip;
    trip.turn = 12;
    trip.lean = 40;
    trip.nod = -22;
    trip.armBack = {152, 20};
    trip.armFront = {132, 30};
    trip.legBack = {-46, 96, -20};
    trip.legFront = {14, 36, 0};
    a.key(0, frame(runContact()));
    a.key(0.15, frame(planted(trip)));
    // A quarter turn on the ground, the same pose that crash-B-roll begins with.
    a.key(0.45, frame(tuckOnGround(90)));
    return a.build();
}

Animation crashB() {
    AnimationBuilder a("crash-B-roll", true);
    // The turns 90, 270 and 450 make one full revolution in 0.6 s, and 450 looks the same as 90,
    // so the loop closes. The limbs are loosened after the height and centring are set, which
    // keeps the root and hips translations equal in all three keys.
    Pose loose = tuckOnGround(270);
    loose.armBack.elbow -= 30;
    loose.armFront.shoulder += 20;
    loose.legFront.knee -= 24;
    a.key(0, frame(tuckOnGround(90)));
    a.key(0.3, frame(loose));
    a.key(0.6, frame(tuckOnGround(450)));
    // Each half of the loop covers 180 degrees in 0.3 s. Linear rotation holds that speed through
    // the keys and over the loop's seam, where easing would make the ball slow down and speed up.
    a.linear("root", Kind::Rotate);
    return a.build();
}

Animation crashC() {
    AnimationBuilder a("crash-C-ToRun", false);
    Pose kneel;
    kneel.lean = 56;
    kneel.nod = -16;
    kneel.armBack = {58, 10};
    kneel.armFront = {48, 16};
    kneel.legFront = {96, 122, 10};
    kneel.legBack = {-14, 112, -40};
    Pose rise;
    rise.lean = 30;
    rise.nod = -10;
    rise.armBack = {-20, 60};
    rise.armFront = {40, 70};
    rise.legFront = {50, 62, 6};
    rise.legBack = {-24, 42, -30};
    // The turn is 0 in all four keys, so the figure gets up by unfolding: the lean goes 56, 56,
    // 30, 15 and each pose has its own height above the ground.
    a.key(0, frame(tuckOnGround(0)));
    a.key(0.25, frame(planted(kneel)));
    a.key(0.5, frame(planted(rise)));
    a.key(0.7, frame(runContact()));
    return a.build();
}

Animation horseRiding() {
    AnimationBuilder a("horse_riding_2", true);
    Pose seat;
    // Set by hand because the weight is on a seat and not on the feet. The rider moves between -20
    // and 2, a bounce of 22 in each half second.
    seat.y = -20;
    seat.lean = 12;
    seat.nod = -8;
    seat.armBack = {72, 34};
    seat.armFront = {64, 40};
    seat.legBack = {80, 86, -10};
    seat.legFront = {86, 80, -10};
    Pose up = seat;
    up.y = 2;
    up.lean = 5;
    up.armBack = {62, 46};
    up.armFront = {56, 50};
    up.legFront.knee = 86;
    a.key(0, frame(seat));
    a.key(0.25, frame(up));
    a.key(0.5, frame(seat));
    return a.build();
}

Animation gliding() {
    AnimationBuilder a("gliding", true);
    Pose hang;
    hang.lean = 20;
    hang.nod = -22;
    // Measured from hanging along the torso, 176 puts the arm almost in line with it above the
    // head. The pose is not planted, so the hips stay at the root.
    hang.armBack = {176, 10};
    hang.armFront = {170, 14};
    hang.legBack = {-30, 26, -30};
    hang.legFront = {-18, 20, -24};
    Pose sway = hang;
    sway.lean = 25;
    sway.legBack = {-40, 36, -34};
    sway.legFront = {-28, 30, -28};
    a.key(0, frame(hang));
    a.key(0.5, frame(sway));
    a.key(1, frame(hang));
    return a.build();
}

// --- Slots and pictures -----------------------------------------------------------------------

const char* const qualitySuffixes[] = {"common", "rare", "epic"};

} // namespace

// Fills `out` only once the atlas has been packed; on false it is left as it was.
bool makeRunningSkeleton(SkeletonAsset& out) {
    PartAtlas atlas("skeleton", density);
    SkeletonDocument doc;
    doc.bones = bones();
    const Placement limb;
    const Placement upright{0, 0, UPRIGHT_ROTATION};

    // Near and far limbs share one picture each, and the far slots only tint it. Every region
    // named in the slot table below has to be added here.
    atlas.add(upperArm("upper_arm"));
    atlas.add(thigh("thigh"));
    atlas.add(shin("shin"));
    atlas.add(lowerArm("wrist_base", -1));
    atlas.add(foot("foot_base", -1));
    atlas.add(torso("torso_base", -1));
    atlas.add(head("head_base"));
    // `q` is both the index into the suffixes and the look handed to the part functions, so the
    // suffix order has to follow that of itemLooks().
    for (int q = 0; q < 3; ++q) {
        const std::string s = qualitySuffixes[q];
        atlas.add(lowerArm("wrist_" + s, q));
        atlas.add(foot("foot_" + s, q));
        atlas.add(torso("torso_" + s, q));
        // The head has a single slot here, and a slot shows one attachment at a time, so each
        // helmet picture must bring the face with it.
        atlas.add(helmetedHead("head_" + s, q));
    }

    // Drawing order, back to front.
    struct SlotSpec {
        const char* slot;
        const char* bone;
        const char* base; // the region shown in the setup pose
        bool far;
        bool equipment; // the slot also holds the three qualities of its item type
        Placement placement;
    };
    const SlotSpec slots[] = {
        {"arm_back", "upper_arm_back", "upper_arm", true, false, limb},
        {"wrist_base2", "lower_arm_back", "wrist_base", true, true, limb},
        {"thigh_back", "thigh_back", "thigh", true, false, limb},
        {"shin_back", "shin_back", "shin", true, false, limb},
        {"foot_base2", "foot_back", "foot_base", true, true, limb},
        {"torso_base", "torso", "torso_base", false, true, upright},
        {"head_base", "head", "head_base", false, true, upright},
        {"thigh_front", "thigh_front", "thigh", false, false, limb},
        {"shin_front", "shin_front", "shin", false, false, limb},
        {"foot_base", "foot_front", "foot_base", false, true, limb},
        {"arm_front", "upper_arm_front", "upper_arm", false, false, limb},
        {"wrist_base", "lower_arm_front", "wrist_base", false, true, limb},
    };
    for (const SlotSpec& s : slots) {
        doc.slots.push_back({s.slot, s.bone, s.far ? farShade : "FFFFFFFF", s.base});
        doc.attachments.push_back(atlas.attachment(s.slot, s.base, s.base, s.placement));
        if (s.equipment) {
            // "wrist_base" -> "wrist_common", ...
            const std::string stem = std::string(s.base).substr(0, std::string(s.base).find('_'));
            for (const char* suffix : qualitySuffixes) {
                // The name serves as attachment and region at once, so it must match one added
                // above. The stem comes from the base and not from the slot: "wrist_base2" also
                // holds "wrist_common", and the same name equips both arms.
                const std::string name = stem + "_" + suffix;
                doc.attachments.push_back(atlas.attachment(s.slot, name, name, s.placement));
            }
        }
    }

    doc.animations = {run(),    jumpA(),  jumpB(),  landRoll(), landRun(),     slideA(),
                      slideB(), crashA(), crashB(), crashC(),   horseRiding(), gliding()};
    if (!atlas.build()) {
        return false;
    }
    out.stem = "skeleton";
    // The box starts at the ground: x runs from -90 to 100 and y from -313 to 287.
    out.json = doc.toJson(-90, ground, 190, 600);
    out.atlas = atlas.atlasText();
    out.page = atlas.page();
    return true;
}

} // namespace assetgen::skel
