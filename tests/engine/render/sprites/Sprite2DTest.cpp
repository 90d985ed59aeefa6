/*
 * Covers sprites that live in a fixed pool: how slots are taken and returned, when the world box
 * is recomputed, and which sprites are culled. A new sprite is also held by the autorelease pool
 * until a frame ends, so the tests call frames(1) before they expect a slot back. The world box is
 * refreshed while drawing, which is why drawsOf() is called even where its count is ignored.
 */
#include "engine/render/sprites/Sprite2D.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/pipeline/Camera.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

using engine::RefPtr;
using engine::Sprite2D;

class Sprite2DTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        addFrame("plant.png", 40, 60);
    }

    // Draws of the sprite in one frame.
    int drawsOf(const Sprite2D* sprite) {
        int n = 0;
        for (const auto& call : drawFrame()) {
            n += call.owner == sprite ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Sprite2DTest, ThePoolGivesOutItsSlotsAndNoMoreThenTakesThemBack) {
    // The count need not be zero at the start, so the test fills only what is left and compares
    // with this number at the end.
    const size_t before = Sprite2D::getPoolInUse();
    std::vector<RefPtr<Sprite2D>> held;
    while (held.size() < Sprite2D::pool_size - before) {
        Sprite2D* sprite = Sprite2D::createWithSpriteFrameName("plant.png");
        ASSERT_NE(sprite, nullptr) << "slot " << held.size();
        // The RefPtr keeps the sprite, and so its slot, in use beyond the autorelease pool's own
        // reference.
        held.emplace_back(sprite);
    }
    EXPECT_EQ(Sprite2D::getPoolInUse(), Sprite2D::pool_size);
    EXPECT_EQ(Sprite2D::getPoolPeak(), Sprite2D::pool_size);
    {
        testsupport::LogCapture log;
        EXPECT_EQ(Sprite2D::createWithSpriteFrameName("plant.png"), nullptr);
        // The second refusal is there to show that the message is not repeated.
        EXPECT_EQ(Sprite2D::createWithSpriteFrameName("plant.png"), nullptr);
        EXPECT_TRUE(log.contains("all 500 pooled sprites are in use"));
        EXPECT_EQ(log.lines().size(), 1u) << "said once, not per sprite refused";
    }
    // No frame has run since the sprites were made, so dropping this reference alone does not free
    // the slot yet.
    held.pop_back();
    frames(1); // the autorelease pool lets go of its references
    EXPECT_EQ(Sprite2D::getPoolInUse(), Sprite2D::pool_size - 1);
    Sprite2D* again = Sprite2D::createWithSpriteFrameName("plant.png");
    ASSERT_NE(again, nullptr) << "a released slot is given out again";
    EXPECT_EQ(again->getContentSize(), engine::Size(40, 60));
    // The sprite in again has no RefPtr, so the same frame that frees the held ones returns its
    // slot too.
    held.clear();
    frames(1);
    EXPECT_EQ(Sprite2D::getPoolInUse(), before);
    // Resetting lowers the peak to the number in use now, not to zero.
    Sprite2D::resetPoolPeak();
    EXPECT_EQ(Sprite2D::getPoolPeak(), before);
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(Sprite2DTest, UnderAddressSanitizerASpriteUsedAfterItsReleaseIsCaught) {
    Sprite2D* sprite = Sprite2D::createWithSpriteFrameName("plant.png");
    ASSERT_NE(sprite, nullptr);
    // This reference carries the sprite past the end of the frame, which makes the release() below
    // the last one and the moment the slot goes back. The expected report is use-after-poison, the
    // one for memory marked unusable while still allocated, as opposed to freed heap memory.
    sprite->retain();
    frames(1);
    sprite->release();
    EXPECT_DEATH(sprite->setPosition(1, 2), "use-after-poison");
}
#endif

TEST_F(Sprite2DTest, AnUnknownFrameGivesNoSpriteAndKeepsNoSlot) {
    const size_t before = Sprite2D::getPoolInUse();
    testsupport::LogCapture log;
    EXPECT_EQ(Sprite2D::createWithSpriteFrameName("no_such_plant.png"), nullptr);
    EXPECT_EQ(Sprite2D::getPoolInUse(), before);
}

TEST_F(Sprite2DTest, TheWorldBoxIsWorkedOutOnlyWhenTheTransformChanges) {
    Sprite2D* sprite = Sprite2D::createWithSpriteFrameName("plant.png");
    ASSERT_NE(sprite, nullptr);
    // With the anchor in the corner the box starts at the position itself, so its top is 200 + 60
    // = 260.
    sprite->setAnchorPoint({0.0f, 0.0f});
    sprite->setPosition(100, 200);
    runScene()->addChild(sprite);
    EXPECT_EQ(drawsOf(sprite), 1);
    EXPECT_EQ(sprite->getWorldBoxUpdates(), 1u);
    EXPECT_FLOAT_EQ(sprite->getWorldBox().min.x, 100.0f);
    EXPECT_FLOAT_EQ(sprite->getWorldBox().max.y, 260.0f);
    drawsOf(sprite);
    drawsOf(sprite);
    EXPECT_EQ(sprite->getWorldBoxUpdates(), 1u) << "standing still";

    sprite->setPosition(300, 200);
    EXPECT_EQ(drawsOf(sprite), 1);
    EXPECT_EQ(sprite->getWorldBoxUpdates(), 2u);
    EXPECT_FLOAT_EQ(sprite->getWorldBox().min.x, 300.0f);

    // Moved with its parent: its own transform is untouched, its world one is not.
    engine::Node* parent = engine::Node::create();
    runScene()->addChild(parent);
    // Leaving the old parent could drop the last reference, so the sprite is held until the new
    // parent has it. The release() after addChild() balances this.
    sprite->retain();
    sprite->removeFromParentAndCleanup(false);
    parent->addChild(sprite);
    sprite->release();
    parent->setPosition(10, 0);
    drawsOf(sprite);
    EXPECT_FLOAT_EQ(sprite->getWorldBox().min.x, 310.0f);
    EXPECT_EQ(sprite->getWorldBoxUpdates(), 3u);
}

TEST_F(Sprite2DTest, ASpriteOutsideTheCameraIsNotDrawn) {
    Sprite2D* sprite = Sprite2D::createWithSpriteFrameName("plant.png");
    ASSERT_NE(sprite, nullptr);
    runScene()->addChild(sprite);
    struct Case {
        float x;
        int draws;
    };
    // At 1270 the sprite, 40 wide, straddles the right edge at 1280 and must still be drawn; at
    // -100 and 1400 it lies wholly outside.
    for (const Case c : {Case{640, 1}, Case{-100, 0}, Case{1400, 0}, Case{1270, 1}}) {
        SCOPED_TRACE(c.x);
        sprite->setPosition(c.x, 360);
        EXPECT_EQ(drawsOf(sprite), c.draws);
    }
}

} // namespace
