// The hero standing in the inventory, facing the viewer: a breathing idle and a little hop of
// joy when an item is put on, with the inventory's own slot and attachment names.
#include <string>

#include "skeletons/AnimationBuilder.h"
#include "skeletons/FrontParts.h"
#include "skeletons/FrontRig.h"
#include "skeletons/PartAtlas.h"
#include "skeletons/SkeletonAsset.h"

namespace assetgen::skel {

namespace {

using namespace front;

// The inventory shows the figure at 0.4 points per unit, 0.6 px on a 1080-line screen.
constexpr double density = 0.6;

Animation idle() {
    // Starts and ends on the setup pose, which the switch animation also ends on, so either
    // can follow the other without a jump.
    AnimationBuilder a("menu_idle", true);
    Pose rest;
    Pose breathe;
    breathe.breath = 1.025;
    breathe.sway = 4;
    breathe.tilt = -1.2;
    breathe.headTilt = 2.5;
    breathe.left.raise = 3;
    breathe.right.raise = 3;
    breathe.left.bend = 4;
    breathe.right.bend = 4;
    a.key(0, frame(rest));
    a.key(1.0, frame(breathe));
    a.key(2.0, frame(rest));
    return a.build();
}

Animation itemSwitch() {
    AnimationBuilder a("menu_itemSwitch", false);
    Pose rest;
    Pose crouch;
    crouch.drop = 60;
    crouch.left = {10, 30};
    crouch.right = {10, 30};
    crouch.headTilt = -3;
    crouch.sparkle = 0.4;
    Pose hop;
    hop.y = 90;
    hop.breath = 1.04;
    hop.left = {150, 30};
    hop.right = {150, 30};
    hop.headTilt = 4;
    hop.sparkle = 1.25;
    Pose land = crouch;
    land.drop = 40;
    land.left = {60, 40};
    land.right = {60, 40};
    land.sparkle = 0.9;
    a.key(0, frame(rest));
    a.key(0.25, frame(crouch));
    a.key(0.5, frame(hop));
    a.key(0.78, frame(land));
    a.key(1.2, frame(rest));
    a.attachment("sparkle", 0.3, "sparkle");
    a.attachment("sparkle", 0.95, "");
    return a.build();
}

} // namespace

bool makeMenuSkeleton(SkeletonAsset& out) {
    PartAtlas atlas("tavelorn_menu", density);
    SkeletonDocument doc;
    doc.bones = bones();
    const Placement limb;
    const Placement body{0, 0, -90};    // upright on a bone pointing up
    const Placement standing{0, 0, 90}; // upright on a bone pointing down
    const char* const looks[] = {"normal", "rare", "epic"};

    atlas.add(thigh("thigh"));
    atlas.add(shin("shin"));
    atlas.add(upperArm("upper_arm_left", false));
    atlas.add(upperArm("upper_arm_right", true));
    atlas.add(head("head"));
    atlas.add(sparkle("sparkle"));
    // The bare pieces; the chest's is what a sold chest leaves.
    atlas.add(torso("chest_common", -1));
    atlas.add(lowerArm("left_lower_arm", -1, false));
    atlas.add(lowerArm("right_lower_arm", -1, true));
    atlas.add(foot("left_foot", -1, false));
    atlas.add(foot("right_foot", -1, true));
    for (int q = 0; q < 3; ++q) {
        const std::string s = looks[q];
        atlas.add(torso("chest_" + s, q));
        atlas.add(helmet("helmet_" + s, q));
        atlas.add(lowerArm("wrist_" + s + "_left", q, false));
        atlas.add(lowerArm("wrist_" + s + "_right", q, true));
        atlas.add(foot("foot_" + s + "_left", q, false));
        atlas.add(foot("foot_" + s + "_right", q, true));
    }

    struct SlotSpec {
        const char* slot;
        const char* bone;
        const char* base;
        Placement placement;
    };
    const SlotSpec slots[] = {
        {"left_thigh", "thigh_left", "thigh", limb},
        {"right_thigh", "thigh_right", "thigh", limb},
        {"left_shin", "shin_left", "shin", limb},
        {"right_shin", "shin_right", "shin", limb},
        {"left_foot", "foot_left", "left_foot", standing},
        {"right_foot", "foot_right", "right_foot", standing},
        {"left_upper_arm", "upper_arm_left", "upper_arm_left", limb},
        {"right_upper_arm", "upper_arm_right", "upper_arm_right", limb},
        {"chest", "torso", "chest_common", body},
        {"left_lower_arm", "lower_arm_left", "left_lower_arm", limb},
        {"right_lower_arm", "lower_arm_right", "right_lower_arm", limb},
        {"head", "head", "head", body},
        {"helmet", "head", "", body},
        {"sparkle", "sparkle", "", body},
    };
    for (const SlotSpec& s : slots) {
        doc.slots.push_back({s.slot, s.bone, "FFFFFFFF", s.base});
        if (*s.base != '\0') {
            doc.attachments.push_back(atlas.attachment(s.slot, s.base, s.base, s.placement));
        }
    }
    const auto add = [&](const char* slot, const std::string& name, const Placement& placement) {
        doc.attachments.push_back(atlas.attachment(slot, name, name, placement));
    };
    for (const std::string s : looks) {
        add("chest", "chest_" + s, body);
        add("helmet", "helmet_" + s, body);
        add("left_lower_arm", "wrist_" + s + "_left", limb);
        add("right_lower_arm", "wrist_" + s + "_right", limb);
        add("left_foot", "foot_" + s + "_left", standing);
        add("right_foot", "foot_" + s + "_right", standing);
    }
    add("sparkle", "sparkle", body);

    doc.animations = {idle(), itemSwitch()};
    if (!atlas.build()) {
        return false;
    }
    out.stem = "tavelorn_menu";
    out.json = doc.toJson(-200, 0, 400, 960);
    out.atlas = atlas.atlasText();
    out.page = atlas.page();
    return true;
}

} // namespace assetgen::skel
