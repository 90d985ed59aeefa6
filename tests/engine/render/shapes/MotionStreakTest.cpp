/*
 * Drives a streak frame by frame and checks the points it keeps and the ribbon built from them.
 * Each test sets a position and then draws a frame, since points are added and aged as frames run,
 * not inside setPosition(). Point counts show adding, fading and the minimum segment, while
 * getVertices() shows the ribbon's shape and colours.
 */
#include "engine/render/shapes/MotionStreak.h"

#include <cmath>

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

using engine::MotionStreak;
using engine::Vec2;

class MotionStreakTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        folder().write("motion.png", solidPng(8, 8, {255, 255, 255, 255}));
    }
};

TEST_F(MotionStreakTest, AddsPointsAsTheHeadMovesAndFadesThemOut) {
    engine::Scene* scene = runScene();
    MotionStreak* streak = MotionStreak::create(0.5f, 0.2f, 0.15f, {255, 255, 255}, "motion.png");
    ASSERT_TRUE(streak);
    EXPECT_EQ(streak->getCapacity(), 32u); // 0.5 * 60 + 2
    scene->addChild(streak);
    drawFrame();
    EXPECT_EQ(streak->getPointCount(), 0u) << "nothing before a position is set";
    for (int frame = 0; frame < 10; ++frame) {
        // Each step of 0.5 is longer than the minimum segment of 0.2, so every frame adds a point
        // and ten frames give ten.
        streak->setPosition(Vec2(0.5f * frame, 1.0f));
        drawFrame();
    }
    EXPECT_EQ(streak->getPointCount(), 10u);
    EXPECT_EQ(streak->getPosition(), Vec2()) << "the node itself does not move";
    // Standing still adds nothing; after the fade time only the resting head is left, and a
    // single point draws nothing.
    for (int frame = 0; frame < 25; ++frame) {
        drawFrame();
    }
    EXPECT_GT(streak->getPointCount(), 1u);
    EXPECT_LT(streak->getPointCount(), 10u);
    for (int frame = 0; frame < 6; ++frame) {
        drawFrame();
    }
    EXPECT_EQ(streak->getPointCount(), 1u);
    EXPECT_TRUE(drawFrame().empty());
}

TEST_F(MotionStreakTest, RibbonIsStrokeWideAcrossTheDirectionAndFadesTowardsTheTail) {
    engine::Scene* scene = runScene();
    // Both modes must give the same ribbon for this straight path, so one set of expectations
    // serves the two passes.
    for (bool fast : {false, true}) {
        MotionStreak* streak = MotionStreak::create(1.0f, 0.1f, 2.0f, {255, 0, 0}, "motion.png");
        streak->setFastMode(fast);
        scene->addChild(streak);
        for (int frame = 0; frame < 5; ++frame) {
            streak->setPosition(Vec2(static_cast<float>(frame), 0.0f));
            drawFrame();
        }
        const auto& v = streak->getVertices();
        // Five points give two vertices each, stored from the tail to the head: v[0] is the oldest
        // and v[8] and v[9] are the newest pair. A stroke of 2 puts them one unit to either side.
        ASSERT_EQ(v.size(), 10u);
        for (size_t i = 0; i < v.size(); i += 2) {
            // Moving along x: the edges lie one unit above and below each point.
            EXPECT_NEAR(v[i].position.y, 1.0f, 1e-5f) << fast;
            EXPECT_NEAR(v[i + 1].position.y, -1.0f, 1e-5f) << fast;
            EXPECT_NEAR(v[i].position.x, static_cast<float>(i) / 2.0f, 1e-5f) << fast;
        }
        EXPECT_LT(v[0].color.a, v[8].color.a);
        EXPECT_EQ(v[8].color.r, 255);
        EXPECT_EQ(v[8].color.g, 0);
        EXPECT_FLOAT_EQ(v[9].texCoord.u, 1.0f);
        streak->removeFromParent();
    }
}

TEST_F(MotionStreakTest, SkipsPointsCloserThanTheMinimumSegmentAndStopsAtCapacity) {
    engine::Scene* scene = runScene();
    MotionStreak* streak = MotionStreak::create(0.1f, 1.0f, 1.0f, {255, 255, 255}, "motion.png");
    scene->addChild(streak);
    EXPECT_EQ(streak->getCapacity(), 8u);
    streak->setPosition(Vec2(0, 0));
    drawFrame();
    streak->setPosition(Vec2(0.5f, 0)); // within the minimum segment
    drawFrame();
    EXPECT_EQ(streak->getPointCount(), 1u);
    // The distance is measured from the last point kept, at 0, and not from the skipped position:
    // 1.2 passes the minimum of 1.0, whereas 1.2 - 0.5 = 0.7 would not.
    streak->setPosition(Vec2(1.2f, 0));
    drawFrame();
    EXPECT_EQ(streak->getPointCount(), 2u);
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].count, 6) << "two points make one quad";
    streak->reset();
    EXPECT_EQ(streak->getPointCount(), 0u);
    EXPECT_TRUE(drawFrame().empty());

    testsupport::LogCapture logs;
    // Creation returns null both for a picture that cannot be found and for a fade time of zero,
    // so callers have to check the result.
    EXPECT_EQ(MotionStreak::create(0.5f, 0.2f, 1.0f, {255, 255, 255}, "no_such.png"), nullptr);
    EXPECT_EQ(MotionStreak::create(0.0f, 0.2f, 1.0f, {255, 255, 255}, "motion.png"), nullptr);
    EXPECT_TRUE(logs.contains("fade time 0 must be positive"));
}

} // namespace
