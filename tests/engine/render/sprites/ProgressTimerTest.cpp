/*
 * Checks the quad that a progress bar cuts from its sprite, and what the bar draws in a frame.
 * Most tests read getQuad() straight after a setter, without drawing, so the quad must be up to
 * date by then. Positions and texture coordinates are checked together because the picture has to
 * be uncovered, not squeezed into the shorter bar.
 */
#include "engine/render/sprites/ProgressTimer.h"

#include <gtest/gtest.h>

#include "support/SceneFixture.h"

namespace {

using engine::ProgressTimer;
using engine::Sprite;

class ProgressTimerTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The width of 200 makes the expected numbers easy to follow: 25 percent is 50 points and
        // a u of 0.25.
        folder().write("bar.png", solidPng(200, 20, {0, 255, 0, 255}));
    }
};

TEST_F(ProgressTimerTest, HorizontalBarUncoversFromTheLeft) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getContentSize(), engine::Size(200, 20));
    EXPECT_EQ(bar->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    struct Case {
        float percentage;
        float right;
        float u;
    };
    // Percentages outside 0 to 100 are clamped: 150 gives the same quad as 100, and -5 the same as
    // 0.
    for (const Case c : {Case{0, 0, 0}, Case{25, 50, 0.25f}, Case{100, 200, 1}, Case{150, 200, 1},
                         Case{-5, 0, 0}}) {
        bar->setPercentage(c.percentage);
        const engine::VertexQuad& q = bar->getQuad();
        EXPECT_FLOAT_EQ(q.bl.position.x, 0.0f) << c.percentage;
        EXPECT_FLOAT_EQ(q.br.position.x, c.right) << c.percentage;
        EXPECT_FLOAT_EQ(q.tr.position.y, 20.0f) << c.percentage;
        EXPECT_FLOAT_EQ(q.br.texCoord.u, c.u) << c.percentage;
        EXPECT_FLOAT_EQ(q.bl.texCoord.u, 0.0f) << c.percentage;
    }
}

TEST_F(ProgressTimerTest, MidpointAndRateChooseTheDirection) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setPercentage(50);
    // The percentage is not set again, so changing the midpoint has to rebuild the quad by itself.
    // Half of 200 is now uncovered from 100 to 200.
    bar->setMidpoint({1.0f, 0.5f}); // from the right
    EXPECT_FLOAT_EQ(bar->getQuad().bl.position.x, 100.0f);
    EXPECT_FLOAT_EQ(bar->getQuad().br.position.x, 200.0f);
    bar->setMidpoint({0.5f, 0.0f});
    // With a rate of 0 the x axis keeps its full width, and only y follows the percentage: half of
    // 20 is 10. Texture v runs downwards, so the top edge of the lower half is at 0.5.
    bar->setBarChangeRate({0.0f, 1.0f}); // from the bottom, whole width
    EXPECT_FLOAT_EQ(bar->getQuad().bl.position.x, 0.0f);
    EXPECT_FLOAT_EQ(bar->getQuad().br.position.x, 200.0f);
    EXPECT_FLOAT_EQ(bar->getQuad().tl.position.y, 10.0f);
    EXPECT_FLOAT_EQ(bar->getQuad().tl.texCoord.v, 0.5f);
}

TEST_F(ProgressTimerTest, DrawsItsSpriteTextureAndItsChildrenAbove) {
    engine::Scene* scene = runScene();
    folder().write("frame.png", solidPng(210, 30, {40, 40, 40, 255}));
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setPosition(640, 600);
    bar->setPercentage(100);
    // An opacity of 0 does not stop the bar from being queued: two draws are still expected, the
    // bar's with vertex alpha 0.
    bar->setOpacity(0);
    Sprite* frame = Sprite::create("frame.png");
    frame->setPosition(100, 10);
    bar->addChild(frame);
    scene->addChild(bar);
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].texture, bar->getSprite()->getTexture()->getName());
    EXPECT_EQ(draws[1].texture, frame->getTexture()->getName());
    EXPECT_EQ(bar->getQuad().tl.color.a, 0);

    // The one draw left is the child frame, which stays visible although its parent has nothing to
    // show.
    bar->setPercentage(0);
    EXPECT_EQ(drawFrame().size(), 1u) << "an empty bar queues nothing";
}

} // namespace
