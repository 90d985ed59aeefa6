/*
 * Tests how buildings follow the stage segments that are pushed and popped. A push turns the
 * architecture items of a segment into a group of temple sprites, which are also children of the
 * handler. A pop drops the oldest group and its sprites, so groups behave as a queue. The second
 * test compares each sprite with the item it came from.
 */
#include "stage/ArchitectureHandler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/math/Random.h"
#include "engine/base/scene/Scene.h"
#include "stage/SceneryFixture.h"

namespace {

using engine::Sprite2D;
using tavelorn::ArchitectureHandler;
using tavelorn::Vec3;

class ArchitectureHandlerTest : public stagetest::SceneryFixture {
protected:
    // A function that returns a value cannot use ASSERT, so a failed creation is recorded here and
    // the null is passed on for the caller to assert. The camera mask is set before any push,
    // since the sprites are expected to carry it.
    ArchitectureHandler* onStage() {
        ArchitectureHandler* handler = ArchitectureHandler::create();
        EXPECT_NE(handler, nullptr);
        if (handler != nullptr) {
            handler->setCameraMask(4);
            runScene()->addChild(handler);
        }
        return handler;
    }
};

TEST_F(ArchitectureHandlerTest, PushAddsAGroupPerSegmentWithBuildingsPopRemovesTheOldest) {
    ArchitectureHandler* handler = onStage();
    ASSERT_NE(handler, nullptr);
    struct Step {
        const char* what;
        bool pop;
        std::shared_ptr<copperleaf::modules::Entity> segment;
        std::vector<size_t> groups;
        size_t children;
    };
    // A segment without architecture adds no group, while one with an empty list adds an empty
    // group that later takes a pop of its own. With groups 2, 0 and 3, the first pop leaves 0 and
    // 3, and the next removes no child. The steps share one handler, so their order matters.
    const Step steps[] = {
        {"two temples", false, withArchitecture(slope(2)), {2}, 2},
        {"plants only", false, withNature(slope(3)), {2}, 2},
        {"no buildings", false, withArchitecture({}), {2, 0}, 2},
        {"three more, steep or not",
         false,
         withArchitecture(slope(3, 200.0f, 70.0f)),
         {2, 0, 3},
         5},
        {"pop of the first", true, nullptr, {0, 3}, 3},
        {"pop of the empty one", true, nullptr, {3}, 3},
        {"pop of the last", true, nullptr, {}, 0},
        {"pop of nothing", true, nullptr, {}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.pop) {
            handler->pop();
        } else {
            handler->push(step.segment);
        }
        std::vector<size_t> sizes;
        for (const auto& group : handler->getSpriteGroups()) {
            sizes.push_back(group.size());
        }
        EXPECT_EQ(sizes, step.groups);
        EXPECT_EQ(handler->getChildrenCount(), step.children);
        EXPECT_TRUE(handler->getComponents().empty()) << "the groups are the records";
    }
}

TEST_F(ArchitectureHandlerTest, TemplesOfEveryKindStandSunkIntoTheHillHalfTilted) {
    ArchitectureHandler* handler = onStage();
    ASSERT_NE(handler, nullptr);
    // The kind of temple is drawn from the shared engine, so a fixed seed makes the set of kinds
    // repeatable. Eighty items leave ample room for all eight kinds to turn up.
    engine::Random::seed(5);
    std::vector<Vec3> items;
    for (int i = 0; i < 80; ++i) {
        const float x = 40.0f * static_cast<float>(i);
        // The third value is a tilt, not a depth, and cycles through -15, -5, 5, 15 and 25. Item 3
        // is {120, -30, 15}, so its temple stands at 120, -31.5 with rotation 7.5 and depth 0.
        items.push_back({x, -0.25f * x, static_cast<float>(i % 5) * 10.0f - 15.0f});
    }
    handler->push(withArchitecture(items));
    const auto& group = handler->getSpriteGroups().front();
    ASSERT_EQ(group.size(), items.size());
    std::set<std::string> kinds;
    for (size_t i = 0; i < group.size(); ++i) {
        SCOPED_TRACE(i);
        const Sprite2D* temple = group[i].get();
        kinds.insert(frameOf(temple));
        EXPECT_EQ(temple->getParent(), handler);
        EXPECT_FLOAT_EQ(temple->getPositionX(), items[i].x);
        EXPECT_FLOAT_EQ(temple->getPositionY(), items[i].y - 1.5f);
        EXPECT_FLOAT_EQ(temple->getPositionZ(), 0.0f);
        EXPECT_FLOAT_EQ(temple->getRotation(), items[i].z / 2.0f);
        EXPECT_FLOAT_EQ(temple->getScale(), 0.04f);
        // The anchor is the middle of the bottom edge, so position and tilt apply to the foot of
        // the temple.
        EXPECT_EQ(temple->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
        EXPECT_EQ(temple->getCameraMask(), 4);
        EXPECT_EQ(temple->getLocalZOrder(), 0);
        EXPECT_EQ(temple->getGLProgramState(), handler->getGLProgramState());
    }
    const std::set<std::string> all = {"temple_2.png", "temple_3.png", "temple_4.png",
                                       "temple_5.png", "temple_6.png", "temple_7.png",
                                       "temple_8.png", "temple_9.png"};
    EXPECT_EQ(kinds, all) << "temple_2 to temple_9, and nothing else";
}

} // namespace
