#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "SkeletonFixtures.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec2;
using skeletontest::Rig;

constexpr float TOLERANCE = 1e-4f;

void expectNear(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
}

TEST(SkeletonWorld, ChildrenFollowTheirParentsTranslationRotationAndScale) {
    Rig rig;
    const engine::Bone& arm = rig.bone("arm");
    // Setup: the hip is 10 up, the arm 5 right of it and turned a quarter counter-clockwise.
    expectNear(Vec2(arm.worldX, arm.worldY), Vec2(5, 10), "arm origin");
    expectNear(arm.localToWorld(Vec2(1, 0)), Vec2(5, 11), "a point along the arm");

    engine::Bone& hip = rig.skeleton.getBones()[1];
    hip.rotation = 90.0f;
    hip.scaleX = 2.0f;
    rig.skeleton.updateWorldTransform();
    // The hip's x axis now points up and is twice as long: the arm sits 10 above the hip,
    // turned a further quarter, so its own x axis points left.
    expectNear(Vec2(arm.worldX, arm.worldY), Vec2(0, 20), "arm origin under a turned hip");
    expectNear(arm.localToWorld(Vec2(1, 0)), Vec2(-1, 20), "arm axis");
}

TEST(SkeletonWorld, ShearTurnsEachAxisOnItsOwn) {
    Rig rig;
    engine::Bone& hip = rig.skeleton.getBones()[1];
    hip.shearY = -90.0f; // the y axis falls onto the x axis
    rig.skeleton.updateWorldTransform();
    expectNear(rig.bone("hip").localToWorld(Vec2(0, 1)), Vec2(1, 10), "sheared y axis");
}

// Two children of one parent at (10, 20), turned a quarter, x axis doubled, y axis reflected:
// its axes are x -> (0, 2), y -> (1, 0). "up" sits at (3, 1) turned a quarter; "long" at
// (1, 0), unturned, twice as long. Each mode sends the children's axes elsewhere.
std::string inheritingPair(const char* key, const char* mode, const char* version) {
    const std::string inherit = std::string("\"") + key + "\": \"" + mode + "\"";
    return std::string(R"({"skeleton": {"spine": ")") + version + R"("}, "bones": [
        {"name": "parent", "x": 10, "y": 20, "rotation": 90, "scaleX": 2, "scaleY": -1},
        {"name": "up", "parent": "parent", "x": 3, "y": 1, "rotation": 90, )" +
           inherit + R"(},
        {"name": "long", "parent": "parent", "x": 1, "scaleX": 2, )" +
           inherit + "}]}";
}

TEST(SkeletonWorld, EveryInheritanceModeTakesOnlyItsPartOfTheParent) {
    struct Case {
        const char* mode;
        // Where each child's (1, 0) and (0, 1) land in the world.
        Vec2 upX, upY, longX, longY;
    };
    // By hand: the origins are the parent's axes applied to (3, 1) and (1, 0), at (11, 26) and
    // (10, 22) whatever the mode.
    const Case cases[] = {
        // The parent's axes times the child's: up's x -> (1, 0), y -> (0, -2).
        {"normal", {12, 26}, {11, 24}, {10, 26}, {11, 22}},
        // The child's own axes: up's x points up.
        {"onlyTranslation", {11, 27}, {10, 26}, {12, 22}, {10, 23}},
        // The parent's rotation and reflection undone, its doubling kept along its own x axis
        // (the world's y): up's x -> (0, 2), long's axes doubled both.
        {"noRotationOrReflection", {11, 28}, {10, 26}, {12, 22}, {10, 24}},
        // The directions the parent gives, unit length, y clockwise from x (reflected):
        // up's x -> (1, 0), y -> (0, -1); long's x -> (0, 1) at its own length 2, y -> (1, 0).
        {"noScale", {12, 26}, {11, 25}, {10, 24}, {11, 22}},
        // As noScale with y counter-clockwise from x.
        {"noScaleOrReflection", {12, 26}, {11, 27}, {10, 24}, {9, 22}},
    };
    for (const Case& c : cases) {
        // Editors up to 4.1 name the key "transform", 4.2 "inherit".
        for (const auto& [key, version] :
             {std::pair{"inherit", "4.2.11"}, std::pair{"transform", "4.1.17"}}) {
            testsupport::LogCapture log;
            const auto data = engine::SkeletonJsonReader::read(inheritingPair(key, c.mode, version),
                                                               engine::Atlas(), "pair.json");
            ASSERT_NE(data, nullptr) << c.mode;
            EXPECT_TRUE(log.lines().empty()) << c.mode << ": " << log.lines().front();
            engine::Skeleton skeleton(data);
            const engine::Bone& up = *skeleton.findBone("up");
            const engine::Bone& along = *skeleton.findBone("long");
            const std::string what = std::string(c.mode) + " (" + key + ")";
            expectNear(Vec2(up.worldX, up.worldY), Vec2(11, 26), (what + ", up origin").c_str());
            expectNear(up.localToWorld(Vec2(1, 0)), c.upX, (what + ", up x").c_str());
            expectNear(up.localToWorld(Vec2(0, 1)), c.upY, (what + ", up y").c_str());
            expectNear(Vec2(along.worldX, along.worldY), Vec2(10, 22),
                       (what + ", long origin").c_str());
            expectNear(along.localToWorld(Vec2(1, 0)), c.longX, (what + ", long x").c_str());
            expectNear(along.localToWorld(Vec2(0, 1)), c.longY, (what + ", long y").c_str());
        }
    }
}

TEST(SkeletonWorld, ACollapsedParentLeavesNoRotationOrScaleChildrenFinite) {
    for (const char* mode : {"noRotationOrReflection", "noScale", "noScaleOrReflection"}) {
        const std::string json = std::string(R"({"bones": [
            {"name": "parent", "rotation": 30, "scaleX": 0, "scaleY": 0},
            {"name": "child", "parent": "parent", "x": 4, "rotation": 45, "inherit": ")") +
                                 mode + R"("}]})";
        const auto data = engine::SkeletonJsonReader::read(json, engine::Atlas(), "flat.json");
        ASSERT_NE(data, nullptr);
        engine::Skeleton skeleton(data);
        const engine::Bone& child = *skeleton.findBone("child");
        for (float v : {child.a, child.b, child.c, child.d, child.worldX, child.worldY}) {
            EXPECT_TRUE(std::isfinite(v)) << mode;
        }
    }
}

TEST(SkeletonAttachments, SetClearAndSetupPose) {
    testsupport::LogCapture log;
    Rig rig;
    EXPECT_EQ(rig.attachment("hand"), "hand");
    EXPECT_EQ(rig.attachment("hat"), "") << "no setup attachment";

    EXPECT_TRUE(rig.skeleton.setAttachment("hat", "hat_red"));
    EXPECT_EQ(rig.attachment("hat"), "hat_red");
    EXPECT_TRUE(rig.skeleton.setAttachment("hand", ""));
    EXPECT_EQ(rig.attachment("hand"), "");

    EXPECT_FALSE(rig.skeleton.setAttachment("tail", "hat_red"));
    EXPECT_FALSE(rig.skeleton.setAttachment("hat", "glove")) << "another slot's attachment";
    EXPECT_EQ(rig.attachment("hat"), "hat_red") << "a refused call changes nothing";
    EXPECT_TRUE(log.contains("no slot \"tail\""));
    EXPECT_TRUE(log.contains("slot \"hat\" has no attachment \"glove\""));

    rig.skeleton.setToSetupPose();
    EXPECT_EQ(rig.attachment("hand"), "hand");
    EXPECT_EQ(rig.attachment("hat"), "");
}

TEST(SkeletonQuads, OneQuadPerShownPictureInDrawOrder) {
    Rig rig;
    rig.skeleton.setAttachment("hat", "hat_blue");
    std::vector<engine::SkeletonQuad> quads;
    rig.skeleton.buildQuads(quads);
    ASSERT_EQ(quads.size(), 3u);

    // body: 20 x 10 centred on the hip, the region at the page's top-left corner.
    const engine::SkeletonQuad& body = quads[0];
    expectNear(body.positions[0], Vec2(-10, 5), "body bottom-left");
    expectNear(body.positions[1], Vec2(10, 5), "body bottom-right");
    expectNear(body.positions[2], Vec2(10, 15), "body top-right");
    expectNear(body.positions[3], Vec2(-10, 15), "body top-left");
    expectNear(body.uvs[0], Vec2(0, 10 / 64.0f), "body uv bottom-left");
    expectNear(body.uvs[2], Vec2(20 / 64.0f, 0), "body uv top-right");
    EXPECT_EQ(body.page, 0);

    // hand: on the turned arm, its own colour (red, half transparent).
    const engine::SkeletonQuad& hand = quads[1];
    expectNear(hand.positions[0], Vec2(6, 13), "hand bottom-left");
    expectNear(hand.positions[2], Vec2(4, 17), "hand top-right");
    EXPECT_EQ(hand.color, (engine::SkeletonColor{1, 0, 0, 128 / 255.0f}));

    // hat: the attachment's colour.
    EXPECT_EQ(quads[2].color, (engine::SkeletonColor{0, 0, 1, 1}));
}

TEST(SkeletonQuads, TrimmedAndRotatedRegionsKeepTheirPlaceAndTurnTheirCoordinates) {
    Rig rig;
    rig.skeleton.setAttachment("body", "");
    rig.skeleton.setAttachment("hand", "glove");
    // Straighten the arm so bone space is skeleton space shifted to (5, 10).
    rig.skeleton.getBones()[2].rotation = 0.0f;
    rig.skeleton.updateWorldTransform();
    std::vector<engine::SkeletonQuad> quads;
    rig.skeleton.buildQuads(quads);
    ASSERT_EQ(quads.size(), 1u);
    const engine::SkeletonQuad& glove = quads[0];
    // 8 x 4 untrimmed around x = 5 on the arm; the packed 4 x 2 part sits 2 right, 1 up.
    expectNear(glove.positions[0], Vec2(5 + 3, 10 - 1), "bottom-left");
    expectNear(glove.positions[2], Vec2(5 + 7, 10 + 1), "top-right");
    // Stored turned counter-clockwise in the 2 x 4 rectangle at (30, 0).
    const float u = 30 / 64.0f, u2 = 32 / 64.0f, v = 0.0f, v2 = 4 / 64.0f;
    expectNear(glove.uvs[0], Vec2(u2, v2), "uv bottom-left");
    expectNear(glove.uvs[1], Vec2(u2, v), "uv bottom-right");
    expectNear(glove.uvs[2], Vec2(u, v), "uv top-right");
    expectNear(glove.uvs[3], Vec2(u, v2), "uv top-left");
}

TEST(SkeletonQuads, TransparentSlotsAndTheSkeletonTint) {
    Rig rig;
    rig.skeleton.setColor({0.5f, 1, 1, 1});
    rig.skeleton.getSlots()[1].color.a = 0.0f;
    std::vector<engine::SkeletonQuad> quads;
    rig.skeleton.buildQuads(quads);
    ASSERT_EQ(quads.size(), 1u) << "the fully transparent hand is skipped";
    EXPECT_EQ(quads[0].color, (engine::SkeletonColor{0.5f, 1, 1, 1}));
}

TEST(SkeletonBounds, BoxAroundEveryShownPicture) {
    Rig rig;
    const engine::SkeletonBounds bounds = rig.skeleton.getBounds();
    ASSERT_FALSE(bounds.empty);
    EXPECT_NEAR(bounds.minX, -10, TOLERANCE);
    EXPECT_NEAR(bounds.maxX, 10, TOLERANCE);
    EXPECT_NEAR(bounds.minY, 5, TOLERANCE);
    EXPECT_NEAR(bounds.maxY, 17, TOLERANCE) << "the hand reaches above the body";

    rig.skeleton.setAttachment("body", "");
    rig.skeleton.setAttachment("hand", "");
    EXPECT_TRUE(rig.skeleton.getBounds().empty);
}

} // namespace
