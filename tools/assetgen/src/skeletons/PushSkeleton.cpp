// The hero pushing the boulder before the run: side view, leaning into the push with both
// arms out. The game mirrors the node so that he faces the boulder behind him; one push
// stroke plays half of the loop.
#include <string>

#include "skeletons/AnimationBuilder.h"
#include "skeletons/PartAtlas.h"
#include "skeletons/ProfileParts.h"
#include "skeletons/ProfileRig.h"
#include "skeletons/SkeletonAsset.h"

namespace assetgen::skel {

namespace {

using namespace profile;

const char* const farShade = "C9C0B8FF";
constexpr double density = 0.5;

// Leaning into the boulder, arms bent, the front foot under the body and the back one
// pushing off behind.
Pose braced() {
    Pose p;
    p.lean = 50;
    p.nod = -34;
    p.armBack = {140, 60};
    p.armFront = {134, 54};
    p.legFront = {44, 74, 6};
    p.legBack = {-40, 12, -34};
    return bothFeetDown(p);
}

// Half a stroke on: the arms straight, the body forward over the stance leg and the other leg
// swinging through.
Pose shove() {
    Pose p;
    p.x = 24;
    p.lean = 56;
    p.nod = -38;
    p.armBack = {142, 14};
    p.armFront = {138, 10};
    p.legFront = {4, 40, 0};
    p.legBack = {22, 100, -20};
    return planted(p);
}

// The same with the legs the other way round; the arms push as before.
Pose mirrored(const Pose& pose) {
    Pose p = swapped(pose);
    p.armBack = pose.armBack;
    p.armFront = pose.armFront;
    return p;
}

Animation pushLoop() {
    // Two strokes, one per leg.
    AnimationBuilder a("pushLoop", true);
    a.key(0, frame(braced()));
    a.key(0.25, frame(shove()));
    a.key(0.5, frame(mirrored(braced())));
    a.key(0.75, frame(mirrored(shove())));
    a.key(1, frame(braced()));
    return a.build();
}

} // namespace

bool makePushSkeleton(SkeletonAsset& out) {
    PartAtlas atlas("tavelorn_gameplay_push", density);
    SkeletonDocument doc;
    doc.bones = bones();
    const Placement limb;
    const Placement upright{0, 0, UPRIGHT_ROTATION};
    const char* const qualities[] = {"common", "rare", "epic"};

    atlas.add(upperArm("upper_arm"));
    atlas.add(thigh("thigh"));
    atlas.add(shin("shin"));
    atlas.add(lowerArm("lower_arm", -1));
    atlas.add(foot("foot", -1));
    atlas.add(torso("torso", -1));
    atlas.add(head("face"));
    for (int q = 0; q < 3; ++q) {
        const std::string s = qualities[q];
        atlas.add(lowerArm("lower_arm_" + s, q));
        atlas.add(foot("foot_" + s, q));
        atlas.add(torso("profile_chest_" + s, q));
        atlas.add(helmet("head_" + s, q));
    }

    struct SlotSpec {
        const char* slot;
        const char* bone;
        const char* base; // "" for an empty slot
        bool far;
        Placement placement;
    };
    const SlotSpec slots[] = {
        {"US_upperArm", "upper_arm_back", "upper_arm", true, limb},
        {"US_lowerArm", "lower_arm_back", "lower_arm", true, limb},
        {"US_thigh", "thigh_back", "thigh", true, limb},
        {"US_shin", "shin_back", "shin", true, limb},
        {"US_foot", "foot_back", "foot", true, limb},
        {"torso", "torso", "torso", false, upright},
        {"face", "head", "face", false, upright},
        {"head", "head", "", false, upright},
        {"DS_thigh", "thigh_front", "thigh", false, limb},
        {"DS_shin", "shin_front", "shin", false, limb},
        {"DS_foot", "foot_front", "foot", false, limb},
        {"DS_upperArm", "upper_arm_front", "upper_arm", false, limb},
        {"DS_lowerArm", "lower_arm_front", "lower_arm", false, limb},
    };
    for (const SlotSpec& s : slots) {
        doc.slots.push_back({s.slot, s.bone, s.far ? farShade : "FFFFFFFF", s.base});
        if (*s.base != '\0') {
            doc.attachments.push_back(atlas.attachment(s.slot, s.base, s.base, s.placement));
        }
    }
    const auto add = [&](const char* slot, const std::string& name, const std::string& region,
                         const Placement& placement) {
        doc.attachments.push_back(atlas.attachment(slot, name, region, placement));
    };
    for (const std::string q : qualities) {
        add("torso", "profile_chest_" + q, "profile_chest_" + q, upright);
        add("head", "head_" + q, "head_" + q, upright);
        add("US_lowerArm", "lower_arm_" + q, "lower_arm_" + q, limb);
        add("DS_lowerArm", "lower_arm_" + q, "lower_arm_" + q, limb);
    }
    // The two feet name their boots differently; both draw the same pictures.
    add("US_foot", "foot_common", "foot_common", limb);
    add("US_foot", "foot_rare", "foot_rare", limb);
    add("US_foot", "foot_epic3", "foot_epic", limb);
    add("DS_foot", "foot_common2", "foot_common", limb);
    add("DS_foot", "foot_rare2", "foot_rare", limb);
    add("DS_foot", "foot_epic2", "foot_epic", limb);

    doc.animations = {pushLoop()};
    if (!atlas.build()) {
        return false;
    }
    out.stem = "tavelorn_gameplay_push";
    out.json = doc.toJson(-90, ground, 260, 560);
    out.atlas = atlas.atlasText();
    out.page = atlas.page();
    return true;
}

} // namespace assetgen::skel
