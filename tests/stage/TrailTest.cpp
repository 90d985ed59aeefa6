// The boulder's ribbon: which head positions become points, how long they live, the tapering
// vertices and what counts as under it.
#include "stage/Trail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/scene/Scene.h"
#include "engine/render/device/GLEnums.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

using tavelorn::Trail;

class TrailTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        folder().write("ribbon.png", solidPng(8, 8, {255, 255, 255, 255}));
        scene_ = runScene();
    }

    Trail* make(float fade, float minSegment, float stroke) {
        Trail* trail = Trail::create(fade, minSegment, stroke, {255, 255, 255}, "ribbon.png");
        if (trail != nullptr) {
            scene_->addChild(trail);
        }
        return trail;
    }

    /// Lays one point at each position, a frame apiece (the minimum segment must allow it).
    static void lay(Trail* trail, const std::vector<engine::Vec2>& positions) {
        for (const engine::Vec2& p : positions) {
            trail->setPosition(p);
            frames(1);
        }
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(TrailTest, HoldsFadeTimesSixtyPlusTwoPoints) {
    struct Case {
        float fade;
        size_t capacity;
    };
    for (const Case& c : {Case{6.0f, 362}, Case{1.0f, 62}, Case{0.5f, 32}}) {
        Trail* trail = make(c.fade, 0.01f, 1.0f);
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->getCapacity(), c.capacity) << c.fade;
    }
}

TEST_F(TrailTest, RefusesAFadeTimeThatIsNotAPositiveNumberOfFrames) {
    for (float fade : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e9f,
                       std::numeric_limits<float>::infinity()}) {
        testsupport::LogCapture log;
        EXPECT_EQ(make(fade, 0.01f, 1.0f), nullptr) << fade;
        EXPECT_TRUE(log.contains("Trail: fade time")) << fade;
    }
}

TEST_F(TrailTest, RefusesAMissingTexture) {
    testsupport::LogCapture log;
    EXPECT_EQ(Trail::create(6.0f, 0.01f, 1.0f, {255, 255, 255}, "no_such_ribbon.png"), nullptr);
    EXPECT_TRUE(log.contains("no_such_ribbon.png"));
}

TEST_F(TrailTest, SamplesItsTextureRepeatedBothWays) {
    Trail* trail = make(6.0f, 0.01f, 1.0f);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->getTexture()->getTexParameters().wrapS, engine::gl::REPEAT);
    EXPECT_EQ(trail->getTexture()->getTexParameters().wrapT, engine::gl::REPEAT);
    EXPECT_EQ(trail->getTexture()->getTexParameters().minFilter, engine::gl::LINEAR);
}

TEST_F(TrailTest, AddsNothingUntilAHeadIsSet) {
    Trail* trail = make(6.0f, 0.01f, 1.0f);
    frames(10);
    EXPECT_FALSE(trail->isStarted());
    EXPECT_EQ(trail->getPointCount(), 0u);
    trail->setPosition(engine::Vec2(1.0f, 2.0f));
    frames(1);
    EXPECT_TRUE(trail->isStarted());
    ASSERT_EQ(trail->getPointCount(), 1u);
    EXPECT_EQ(trail->getPoints()[0], engine::Vec2(1.0f, 2.0f));
}

// A head moving `step` a frame, with a minimum segment of 1: a point needs 1 from the newest
// and sqrt(2) from the one before (-1 is stroke / 5 of the 5-wide ribbon).
TEST_F(TrailTest, SkipsHeadsTooCloseToTheNewestPoints) {
    struct Case {
        float minSegment;
        float step;
        size_t points; // after 12 frames
    };
    const std::vector<Case> cases = {
        {1.0f, 0.5f, 6}, {1.0f, 1.0f, 12}, {1.0f, 0.25f, 3}, {-1.0f, 0.5f, 6}, {1.0f, 0.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minSegment << " / " << c.step);
        Trail* trail = make(6.0f, c.minSegment, 5.0f);
        for (int i = 0; i < 12; ++i) {
            trail->setPosition(engine::Vec2(c.step * static_cast<float>(i), 0.0f));
            frames(1);
        }
        EXPECT_EQ(trail->getPointCount(), c.points);
    }
}

TEST_F(TrailTest, PointsFadeOverTheFadeTimeAndAreDroppedInOrder) {
    Trail* trail = make(1.0f, 0.01f, 1.0f);
    lay(trail, {{0.0f, 0.0f}});
    frames(9);
    lay(trail, {{1.0f, 0.0f}, {2.0f, 0.0f}}); // frames 11 and 12
    EXPECT_NEAR(trail->getLives()[0], 1.0f - 11.0f / 60.0f, 1e-5f);
    EXPECT_EQ(trail->getLives()[2], 1.0f);
    frames(47); // the head stays at 2: no new points
    ASSERT_EQ(trail->getPointCount(), 3u);
    frames(3);
    ASSERT_EQ(trail->getPointCount(), 2u);
    EXPECT_EQ(trail->getPoints()[0], engine::Vec2(1.0f, 0.0f));
    EXPECT_EQ(trail->getPoints()[1], engine::Vec2(2.0f, 0.0f));

    trail->setFadeDelta(2.0f);
    const float life = trail->getLives()[1];
    frames(6);
    EXPECT_NEAR(trail->getLives()[1], life - 6.0f / 120.0f, 1e-5f);
}

TEST_F(TrailTest, NeverGrowsPastItsCapacity) {
    Trail* trail = make(0.5f, 0.01f, 1.0f);
    trail->setFadeDelta(100.0f); // points now outlive the capacity
    for (int i = 0; i < 80; ++i) {
        trail->setPosition(engine::Vec2(static_cast<float>(i), 0.0f));
        frames(1);
    }
    EXPECT_EQ(trail->getPointCount(), 32u);
    EXPECT_EQ(trail->getPoints()[31], engine::Vec2(31.0f, 0.0f));
    EXPECT_EQ(trail->getPoints().size(), 32u);
}

TEST_F(TrailTest, PausedItNeitherAgesNorAddsAndResetForgetsEveryPoint) {
    Trail* trail = make(1.0f, 0.01f, 1.0f);
    lay(trail, {{0.0f, 0.0f}, {1.0f, 0.0f}});
    trail->pauseTrail();
    const float life = trail->getLives()[0];
    lay(trail, {{2.0f, 0.0f}, {3.0f, 0.0f}});
    EXPECT_EQ(trail->getPointCount(), 2u);
    EXPECT_EQ(trail->getLives()[0], life);
    trail->resumeTrail();
    frames(1);
    EXPECT_EQ(trail->getPointCount(), 3u);
    trail->reset();
    EXPECT_EQ(trail->getPointCount(), 0u);
    EXPECT_FALSE(trail->checkOverlap({-100.0f, -100.0f}));
}

// Four points on y = 0 at x 0..3, head at x 3, stroke 4 (h = 2): the upper edge falls by
// 1.5 h / 4 a point from y + 1.25 down to y - 1, the lower edge stays at y - 2.
TEST_F(TrailTest, TapersFromTheOldestPointToAThinBandAtTheHead) {
    Trail* trail = make(6.0f, 0.01f, 4.0f);
    lay(trail, {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 0.0f}});
    ASSERT_EQ(trail->getPointCount(), 4u);
    const std::vector<float> tops = {1.25f, 0.5f, -0.25f, -1.0f};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const engine::Vertex& upper = trail->getVertices()[i * 2];
        const engine::Vertex& lower = trail->getVertices()[i * 2 + 1];
        const float x = static_cast<float>(i);
        EXPECT_FLOAT_EQ(upper.position.x, x);
        EXPECT_FLOAT_EQ(upper.position.y, tops[i]);
        EXPECT_FLOAT_EQ(lower.position.x, x);
        EXPECT_FLOAT_EQ(lower.position.y, -2.0f);
        EXPECT_FLOAT_EQ(upper.texCoord.u, (3.0f - x) / 5.12f);
        EXPECT_FLOAT_EQ(upper.texCoord.v, 0.0f);
        EXPECT_FLOAT_EQ(lower.texCoord.u, (3.0f - x) / 5.12f);
        EXPECT_FLOAT_EQ(lower.texCoord.v, 1.0f);
    }
}

// The same ribbon: a point is under it when some vertex lies to its right and less than half a
// unit below it.
TEST_F(TrailTest, CoversWhatIsLeftOfAVertexAndAtMostHalfAUnitAboveIt) {
    Trail* trail = make(6.0f, 0.01f, 4.0f);
    EXPECT_FALSE(trail->checkOverlap({-1.0f, -10.0f}));
    lay(trail, {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 0.0f}});
    struct Case {
        engine::Vec2 p;
        bool covered;
    };
    const std::vector<Case> cases = {
        {{-1.0f, 1.7f}, true},  // 0.45 above the oldest top
        {{-1.0f, 1.8f}, false}, // 0.55 above it
        {{2.5f, -0.6f}, true},  // 0.4 above the head's top at x 3
        {{2.5f, -0.4f}, false}, // 0.6 above it
        {{3.0f, -5.0f}, false}, // nothing to the right of the head
        {{-50.0f, 0.0f}, true}, // far behind, on the ground
        // At a vertex's x only the lower tops ahead count: 0.4 above its top is clear, 0.6
        // below it is under the next one.
        {{1.0f, 0.9f}, false},
        {{1.0f, -0.1f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trail->checkOverlap(c.p), c.covered) << c.p.x << ", " << c.p.y;
    }
}

TEST_F(TrailTest, DrawsOneStripOnceItHasTwoPoints) {
    Trail* trail = make(6.0f, 0.01f, 4.0f);
    auto callsFor = [&](const std::vector<engine::RecordingDevice::DrawCall>& calls) {
        std::vector<engine::RecordingDevice::DrawCall> own;
        for (const auto& call : calls) {
            if (call.owner == trail) {
                own.push_back(call);
            }
        }
        return own;
    };
    trail->setPosition(engine::Vec2(0.0f, 0.0f));
    EXPECT_TRUE(callsFor(drawFrame()).empty());
    trail->setPosition(engine::Vec2(1.0f, 0.0f));
    drawFrame();
    trail->setPosition(engine::Vec2(2.0f, 0.0f));
    const auto calls = callsFor(drawFrame());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].count, 12); // two quads of two triangles
    EXPECT_EQ(calls[0].texture, trail->getTexture()->getName());
    EXPECT_EQ(calls[0].blendFunc, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

} // namespace
