/*
 * Checks that a sandbox name is parsed into a kind and an id, and that the resulting course puts
 * just that one thing on the terrain. The first test is a table of accepted and rejected names.
 * The second gives a parsed course to a TerrainSystem, generates 40 connected segments, and
 * collects the obstacles and ride-ons from them. Its checks then cover how many were placed, which
 * one it was and where it stands relative to the hero's start.
 */
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GeneratorFixture.h"
#include "modules/ComponentFactory.h"
#include "modules/SandboxCourse.h"
#include "modules/TerrainSystem.h"

namespace copperleaf::modules {
namespace {

using Kind = SandboxCourse::Kind;

TEST(SandboxCourseTest, NamesTheRideOnsTheCatapultAndTheScenes) {
    struct Case {
        const char* name;
        bool known;
        Kind kind;
        int id;
    };
    // Ids are zero-based while names count from 1, so simple_obstacle_20 is 19. Obstacle ids run
    // on across the three groups of 17, 15 and 25 scenes: the second group starts at 17 and the
    // third at 32, so obstacle_3.25 is 32 + 24 = 56. The rejected names step just outside each
    // range or have a missing number, trailing text, a sign or a different case.
    const std::vector<Case> cases = {
        {"catapult", true, Kind::Catapult, 0},
        {"glider", true, Kind::Glider, 0},
        {"horse", true, Kind::Horse, 0},
        {"simple_obstacle_1", true, Kind::SimpleObstacle, 0},
        {"simple_obstacle_20", true, Kind::SimpleObstacle, 19},
        {"obstacle_1.1", true, Kind::Obstacle, 0},
        {"obstacle_1.17", true, Kind::Obstacle, 16},
        {"obstacle_2.1", true, Kind::Obstacle, 17},
        {"obstacle_2.15", true, Kind::Obstacle, 31},
        {"obstacle_3.1", true, Kind::Obstacle, 32},
        {"obstacle_3.25", true, Kind::Obstacle, 56},
        {"obstacle_1.18", false, Kind::None, 0},
        {"obstacle_2.16", false, Kind::None, 0},
        {"obstacle_3.26", false, Kind::None, 0},
        {"obstacle_4.1", false, Kind::None, 0},
        {"obstacle_0.1", false, Kind::None, 0},
        {"obstacle_1.0", false, Kind::None, 0},
        {"obstacle_1", false, Kind::None, 0},
        {"obstacle_.1", false, Kind::None, 0},
        {"obstacle_1.", false, Kind::None, 0},
        {"simple_obstacle_0", false, Kind::None, 0},
        {"simple_obstacle_21", false, Kind::None, 0},
        {"simple_obstacle_", false, Kind::None, 0},
        {"simple_obstacle_2x", false, Kind::None, 0},
        {"simple_obstacle_-1", false, Kind::None, 0},
        {"Horse", false, Kind::None, 0},
        {"", false, Kind::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto course = SandboxCourse::fromName(c.name);
        ASSERT_EQ(course.has_value(), c.known);
        // Only a recognised name has a value to dereference; the kind and id in the rejected rows
        // are fillers and are not compared.
        if (course) {
            EXPECT_EQ(course->kind, c.kind);
            EXPECT_EQ(course->id, c.id);
        }
    }
}

// The course lays flat ground from the hero's start past the one thing asked for, and nothing
// else comes on any later segment (even with the tutorial asked for).
TEST(SandboxCourseTest, PutsOnlyTheOneThingOnFlatGroundInFrontOfTheHero) {
    // The two "none" markers differ because a catapult shows up in the simple-obstacle list with
    // id -1. That value is a real expectation there, so -2 has to stand for no simple obstacle.
    struct Case {
        const char* name;
        int complex;    // complex-obstacle id expected, or none (-1)
        int simple;     // simple-obstacle id expected, or none (-2)
        int attachable; // ride-on kind expected, or none (0)
    };
    for (const Case& c : {Case{"catapult", -1, -1, 0}, Case{"obstacle_2.3", 19, -2, 0},
                          Case{"simple_obstacle_5", -1, 4, 0}, Case{"horse", -1, -2, 1},
                          Case{"glider", -1, -2, 2}}) {
        SCOPED_TRACE(c.name);
        testing::GeneratorRules rules;
        std::mt19937 random(7);
        auto system = std::make_shared<TerrainSystem>(true);
        system->tutorialCourse = false; // as the worker makes it for a sandbox
        // Dereferenced without a check, so each name in this table must be one that fromName()
        // accepts. The course has to be in place before the first segment is generated.
        system->sandbox = *SandboxCourse::fromName(c.name);
        std::vector<tavelorn::Vec3> simple;
        std::vector<tavelorn::Vec3> attachables;
        std::vector<tavelorn::Vec3> complex;
        size_t collectiblesOfTutorial = 0;
        for (int n = 0; n < 40; ++n) {
            auto vector = std::make_shared<VectorComponent>();
            ComponentFactory::generateBase(system, vector, system->currentPoint, *rules.state,
                                           random);
            // Each segment starts where the previous one ended. Without this step all 40 would be
            // generated from the same point.
            system->currentPoint = vector->end;
            simple.insert(simple.end(), vector->simpleObstacles.begin(),
                          vector->simpleObstacles.end());
            attachables.insert(attachables.end(), vector->attachables.begin(),
                               vector->attachables.end());
            complex.insert(complex.end(), vector->obstacles.begin(), vector->obstacles.end());
            // Counts tutorial triggers, despite the variable's name; none may appear although the
            // system was constructed with the tutorial on.
            collectiblesOfTutorial += vector->tutorialTriggers.size();
        }
        EXPECT_EQ(collectiblesOfTutorial, 0u);
        // The request is used up once its thing is placed, which is what keeps later segments from
        // placing it again.
        EXPECT_FALSE(system->sandbox.isSet());
        EXPECT_EQ(complex.size(), c.complex == -1 ? 0u : 1u);
        EXPECT_EQ(simple.size(), c.simple == -2 ? 0u : 1u);
        EXPECT_EQ(attachables.size(), c.attachable == 0 ? 0u : 1u);
        // Picks the list that should hold the thing by the first marker that is not "none". For
        // the catapult both the ride-on and complex markers are unset, so the simple list is used.
        const std::vector<tavelorn::Vec3>& found =
            c.attachable != 0 ? attachables : (c.complex != -1 ? complex : simple);
        ASSERT_FALSE(found.empty());
        const tavelorn::Vec3 thing = found.front();
        const int expected =
            c.attachable != 0 ? c.attachable : (c.complex != -1 ? c.complex : c.simple);
        // The z component carries the id or ride-on kind, not a position: 19 for obstacle_2.3 (17
        // + 3 - 1), -1 for the catapult, 2 for the glider.
        EXPECT_FLOAT_EQ(thing.z, static_cast<float>(expected));
        // The start stands 2 above the flat landing that runs on to the thing.
        EXPECT_FLOAT_EQ(thing.y, system->heroStart.y - 2.0f);
        EXPECT_GE(thing.x - system->heroStart.x, 40.0f);
        EXPECT_LE(thing.x - system->heroStart.x, 60.0f);
    }
}

} // namespace
} // namespace copperleaf::modules
