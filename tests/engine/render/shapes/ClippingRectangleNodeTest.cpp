/*
 * Draws small scenes and checks the scissor state that each recorded draw call carried, so
 * clipping is judged by what reaches the device and not by node state. Sprites are told apart by
 * the name of the call's owner, and box() copies a call's scissor rectangle into an array that can
 * be compared in one step. A change to the scene shows up only after another drawFrame(), whose
 * calls describe that frame alone.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/render/shapes/ClippingRectangleNode.h"
#include "engine/render/sprites/Sprite.h"
#include "support/SceneFixture.h"

namespace {

using engine::ClippingRectangleNode;
using engine::Rect;
using engine::Vec2;

class ClippingRectangleNodeTest : public testsupport::SceneFixture {
protected:
    engine::Sprite* sprite(const std::string& name) {
        engine::Sprite* s =
            engine::Sprite::createWithTexture(solidTexture(4, 4, engine::Color4B()));
        s->setName(name);
        s->setPosition(Vec2(50, 50));
        return s;
    }
    static std::array<int, 4> box(const engine::RecordingDevice::DrawCall& call) {
        return {call.scissorBox[0], call.scissorBox[1], call.scissorBox[2], call.scissorBox[3]};
    }
};

TEST_F(ClippingRectangleNodeTest, ChildrenDrawInsideTheBoxAndSiblingsAfterItDoNot) {
    engine::Scene* scene = runScene();
    // The rectangle is in the node's own space, so the position set next shifts it to {100, 100,
    // 200, 100} on screen.
    ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(0, 0, 200, 100));
    outer->setPosition(Vec2(100, 100));
    outer->addChild(sprite("inside"));
    ClippingRectangleNode* inner = ClippingRectangleNode::create();
    // Created without a rectangle, this node clips to its content size. Its box starts at 100 +
    // 150 = 250 and 100 + 20 = 120 and would reach x = 650, but the outer box ends at 300, which
    // leaves a width of 50. The height of 50 fits whole.
    inner->setContentSize(engine::Size(400, 50));
    inner->setPosition(Vec2(150, 20));
    inner->addChild(sprite("nested"));
    outer->addChild(inner);
    // Added behind the nested clip to show that leaving the inner box restores the outer one
    // instead of switching clipping off.
    outer->addChild(sprite("after-nested"));
    scene->addChild(outer);
    scene->addChild(sprite("outside"));

    const auto& calls = drawFrame();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].owner->getName(), "inside");
    EXPECT_TRUE(calls[0].scissor);
    // A 1280 x 720 frame shows the design area 1:1, so design points are pixels.
    EXPECT_EQ(box(calls[0]), (std::array<int, 4>{100, 100, 200, 100}));
    EXPECT_EQ(calls[1].owner->getName(), "nested");
    EXPECT_EQ(box(calls[1]), (std::array<int, 4>{250, 120, 50, 50})) << "the intersection";
    EXPECT_EQ(calls[2].owner->getName(), "after-nested");
    EXPECT_EQ(box(calls[2]), (std::array<int, 4>{100, 100, 200, 100})) << "the outer box again";
    EXPECT_EQ(calls[3].owner->getName(), "outside");
    EXPECT_FALSE(calls[3].scissor);
}

TEST_F(ClippingRectangleNodeTest, ADisabledOrHiddenClipAddsNothing) {
    engine::Scene* scene = runScene();
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 10, 10));
    clip->addChild(sprite("child"));
    clip->setClippingEnabled(false);
    scene->addChild(clip);
    const auto& calls = drawFrame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].scissor);
    clip->setVisible(false);
    EXPECT_TRUE(drawFrame().empty());
}

} // namespace
