/*
 * Checks the starting values of a TerrainSystem with and without the tutorial, and the first-in,
 * first-out segment queue that the systems share.
 */
#include <memory>

#include <gtest/gtest.h>

#include "modules/BackgroundSystem.h"
#include "modules/TerrainSystem.h"
#include "support/LogCapture.h"

namespace copperleaf::modules {
namespace {

TEST(TerrainSystem, TutorialMovesTheFirstObstacleAndQueuesTheCourse) {
    TerrainSystem withTutorial(true);
    EXPECT_TRUE(withTutorial.tutorialCourse);
    // The tutorial pushes the first obstacle from x = 500 to x = 1000.
    EXPECT_FLOAT_EQ(withTutorial.nextObstacleX, 1000.0f);

    TerrainSystem without(false);
    EXPECT_FALSE(without.tutorialCourse);
    EXPECT_FLOAT_EQ(without.nextObstacleX, 500.0f);
    EXPECT_FLOAT_EQ(without.nextSimpleObstacleX, 200.0f);
    EXPECT_FLOAT_EQ(without.nextAttachableX, 1500.0f);
    EXPECT_FALSE(without.started);
}

TEST(BaseSystem, PopTakesTheOldestSegment) {
    BackgroundSystem system(0.4f);
    auto first = std::make_shared<Entity>();
    auto second = std::make_shared<Entity>();
    system.entities.push_back(first);
    system.entities.push_back(second);

    EXPECT_EQ(system.pop(), first);
    EXPECT_EQ(system.pop(), second);
    EXPECT_TRUE(system.entities.empty());
}

TEST(BaseSystem, PopOnEmptyQueueLogsAndGivesNull) {
    // Created before the pop so that the message is written while the capture exists. An empty
    // queue is reported in the log and by a null result, which callers have to check.
    testsupport::LogCapture log;
    TerrainSystem system(false);
    EXPECT_FALSE(system.pop());
    EXPECT_TRUE(log.contains("empty segment queue"));
}

} // namespace
} // namespace copperleaf::modules
