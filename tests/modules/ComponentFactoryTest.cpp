/*
 * Tests the generator that lays the world segment by segment. generateBase fills a segment with
 * control points, a smoothed outline, obstacles and triggers, while the other functions derive
 * background, physics, plants, buildings and collectibles from a finished segment. A TerrainSystem
 * is carried from one segment to the next and remembers where the terrain stands and from which x
 * the next obstacle or ride-on may come. Tests either let a new system run freely or preset those
 * positions, pushing unwanted kinds out to 100000, to force one case. Since sizes are drawn at
 * random, many checks test ranges over several seeds or segments.
 */
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "GeneratorFixture.h"
#include "modules/ComponentFactory.h"
#include "modules/TerrainSystem.h"

namespace copperleaf::modules {
namespace {

using tavelorn::Vec2;
using tavelorn::Vec3;

class ComponentFactoryTest : public ::testing::Test {
protected:
    // Generates one segment at the system's current point, then moves that point to the segment's
    // end. Without the second step, consecutive calls would not form one continuous terrain.
    std::shared_ptr<VectorComponent> segment(const std::shared_ptr<BaseSystem>& system) {
        auto vector = std::make_shared<VectorComponent>();
        ComponentFactory::generateBase(system, vector, system->currentPoint, *rules.state, random);
        system->currentPoint = vector->end;
        return vector;
    }

    // GoogleTest builds a new fixture object for each test, so the world level and the recorded
    // library lookups start afresh each time.
    testing::GeneratorRules rules;
    // The fixed seed gives each test the same number sequence on every run, unless the test
    // reseeds.
    std::mt19937 random{1234};
};

// A new system opens with a run-up of downhill steps, followed by a flat landing on which the hero
// starts.
TEST_F(ComponentFactoryTest, FirstSegmentRunUpAndHeroStart) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        random.seed(seed);
        auto system = std::make_shared<TerrainSystem>(false);
        auto v = segment(system);
        const auto& p = v->points;

        ASSERT_GE(p.size(), 10u);
        EXPECT_EQ(p.front(), (Vec2{0.0f, 0.0f}));
        EXPECT_EQ(v->start, (Vec2{0.0f, 0.0f}));
        EXPECT_TRUE(system->started);

        // The end of the run-up is the first point beyond x = 100, laid twice.
        size_t k = 0;
        // Steps are at least 20 and less than 50 units wide, so x = 100 is passed after three to
        // six of them.
        while (p[k].x <= 100.0f) {
            ++k;
        }
        ASSERT_LT(k + 2, p.size());
        EXPECT_EQ(p[k + 1], p[k]) << "seed " << seed;
        // The hero starts halfway along the 10-unit landing and 2 units above it: a landing that
        // begins at (120, -50) gives (125, -48).
        EXPECT_EQ(system->heroStart, (Vec2{p[k].x + 5.0f, p[k].y + 2.0f}));
        EXPECT_FLOAT_EQ(p[k + 2].x - p[k].x, 10.0f);
        EXPECT_EQ(p[k + 2].y, p[k].y);
        for (size_t i = 1; i <= k; ++i) {
            const float dx = p[i].x - p[i - 1].x;
            // The operands are swapped compared with dx, so a positive value means the ground
            // falls.
            const float dy = p[i - 1].y - p[i].y;
            EXPECT_GE(dx, 20.0f);
            EXPECT_LT(dx, 50.0f);
            EXPECT_GE(dy, 6.0f);
            EXPECT_LT(dy, 23.0f);
        }
    }
}

TEST_F(ComponentFactoryTest, HeroStartIsRecordedOnce) {
    auto system = std::make_shared<TerrainSystem>(false);
    segment(system);
    const Vec2 heroStart = system->heroStart;
    for (int i = 0; i < 5; ++i) {
        segment(system);
    }
    EXPECT_EQ(system->heroStart, heroStart);
}

// The next segment starts at the last outline sample, not at the last control point, which the
// samples stop short of. Starting at the control point would leave a gap in the visible ground.
TEST_F(ComponentFactoryTest, SegmentsJoinWithoutGapAndNeverSampleTheLastPoint) {
    auto system = std::make_shared<TerrainSystem>(false);
    auto previous = segment(system);
    for (int i = 0; i < 20; ++i) {
        auto next = segment(system);
        ASSERT_FALSE(next->outline.empty());
        EXPECT_EQ(next->start, previous->end);
        EXPECT_FLOAT_EQ(next->outline.front().x, previous->end.x);
        EXPECT_FLOAT_EQ(next->outline.front().y, previous->end.y);
        EXPECT_EQ(next->end, next->outline.back());
        EXPECT_LT(next->outline.back().x, next->points.back().x);
        for (size_t j = 1; j < next->outline.size(); ++j) {
            // Equal x values are accepted; only a step backwards fails.
            EXPECT_GE(next->outline[j].x, next->outline[j - 1].x);
        }
        previous = next;
    }
}

// The distance that counts is along x. The first pair is more than one unit apart in a straight
// line but only 0.4 along x, so it is skipped, as is the duplicated last point.
TEST_F(ComponentFactoryTest, SmoothingSkipsPairsCloserThanHalfAUnit) {
    auto v = std::make_shared<VectorComponent>();
    v->points = {{0.0f, 0.0f}, {0.4f, -1.0f}, {10.4f, -5.0f}, {10.4f, -5.0f}};
    ComponentFactory::smooth(v);

    ASSERT_EQ(v->outline.size(), 20u); // only the middle pair: 10 units, 2 samples per unit
    EXPECT_EQ(v->outline.front(), (Vec2{0.4f, -1.0f}));
    // Sample 10 lies at 0.4 + 10 * 0.5 = 5.4, halfway along the pair. The cosine weight there is
    // 0.5, so y is -1 - 4 * 0.5 = -3.
    EXPECT_FLOAT_EQ(v->outline[10].x, 5.4f);
    EXPECT_FLOAT_EQ(v->outline[10].y, -3.0f); // cosine midpoint
    EXPECT_EQ(v->end, v->outline.back());
    // The last of the 20 samples is at 0.4 + 19 * 0.5 = 9.9, half a unit before the control point.
    EXPECT_LT(v->end.x, 10.4f);
}

TEST_F(ComponentFactoryTest, TutorialCourseOnceAndOnlyWithThePreference) {
    auto system = std::make_shared<TerrainSystem>(true);
    auto first = segment(system);

    // Generating the course clears the flag, which is why later segments of the same system come
    // without it.
    EXPECT_FALSE(system->tutorialCourse);
    EXPECT_EQ(first->tutorialTriggers.size(), 10u);
    EXPECT_EQ(first->tutorialRestarts.size(), 7u);
    ASSERT_EQ(first->simpleObstacles.size(), 5u);
    // z carries the obstacle's type, in the order the course lays them. The last one is marked -1,
    // yet the lookups recorded by the library contain no -1.
    const float types[] = {1.0f, 12.0f, 13.0f, 1.0f, -1.0f};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(first->simpleObstacles[i].z, types[i]);
    }
    ASSERT_EQ(first->collectibles.size(), 2u);
    EXPECT_EQ(first->collectibles[0].z, 1.0f);
    EXPECT_EQ(first->collectibles[1].z, 1.0f);
    // The course follows the run-up: its first trigger is 30 units past the flat landing.
    EXPECT_FLOAT_EQ(first->tutorialTriggers.front().x, system->heroStart.x - 5.0f + 10.0f + 30.0f);
    // The first obstacle stands 20 units past its trigger.
    EXPECT_FLOAT_EQ(first->simpleObstacles[0].x, first->tutorialTriggers[0].x + 20.0f);
    // The course's lengths come from the named simple obstacles, never a random one.
    EXPECT_EQ(rules.library.simpleIds, (std::vector<int>{1, 12, 13, 1, 1, 1}));

    for (int i = 0; i < 10; ++i) {
        auto later = segment(system);
        EXPECT_TRUE(later->tutorialTriggers.empty());
        EXPECT_TRUE(later->tutorialRestarts.empty());
    }

    auto plain = std::make_shared<TerrainSystem>(false);
    for (int i = 0; i < 5; ++i) {
        auto v = segment(plain);
        EXPECT_TRUE(v->tutorialTriggers.empty());
        EXPECT_TRUE(v->collectibles.empty());
    }
}

// lastX is already beyond nextObstacleX, so a complex obstacle is due at once, and started = true
// leaves out the run-up.
TEST_F(ComponentFactoryTest, ComplexObstacleGetsApproachCheckpointAndNextThresholds) {
    auto system = std::make_shared<TerrainSystem>(false);
    system->started = true;
    system->lastX = 600.0f;
    system->nextObstacleX = 500.0f;
    system->nextSimpleObstacleX = 100000.0f;
    system->nextAttachableX = 100000.0f;
    system->currentPoint = {600.0f, -200.0f};

    auto v = segment(system);

    ASSERT_GE(v->obstacles.size(), 1u);
    EXPECT_EQ(v->obstacles[0], (Vec3{610.0f, -200.0f, 100.0f}));
    EXPECT_EQ(v->points[1], (Vec2{610.0f, -200.0f})) << "a flat 10-unit approach";
    EXPECT_EQ(v->points[2], (Vec2{650.0f, -212.0f})) << "the terrain continues past the scene";
    ASSERT_GE(v->checkpoints.size(), 1u);
    // The checkpoint stands one unit past the scene's end at x = 650 but keeps the approach height
    // of -200, although the terrain goes on at -212.
    EXPECT_EQ(v->checkpoints[0], (Vec2{651.0f, -200.0f}));
    // The next complex obstacle waits 100 to 140 units past this one, a simple one half that.
    const Vec3 next = v->obstacles.size() > 1 ? v->obstacles[1] : Vec3{1e9f, 0.0f, 0.0f};
    EXPECT_GE(next.x - 10.0f, 650.0f + 100.0f);
    for (const Vec3& simple : v->simpleObstacles) {
        EXPECT_GE(simple.x - 10.0f, 650.0f + 50.0f);
    }
}

TEST_F(ComponentFactoryTest, SimpleObstacleOnlyOutsideTheWindowBeforeAComplexOne) {
    auto system = std::make_shared<TerrainSystem>(false);
    system->started = true;
    system->lastX = 300.0f;
    system->nextSimpleObstacleX = 200.0f;
    system->nextAttachableX = 100000.0f;
    system->currentPoint = {300.0f, -50.0f};

    system->nextObstacleX = 320.0f; // 300 is within 30 units of it: no simple obstacle
    // Calls generateBase directly instead of segment(), so the test does not move the current
    // point to the segment's end between its two cases.
    auto blocked = std::make_shared<VectorComponent>();
    ComponentFactory::generateBase(system, blocked, system->currentPoint, *rules.state, random);
    ASSERT_FALSE(blocked->obstacles.empty());
    for (const Vec3& simple : blocked->simpleObstacles) {
        EXPECT_GT(simple.x, blocked->obstacles[0].x) << "none before the complex obstacle";
    }

    // The positions are set again so that the second case does not depend on what the first call
    // left in the system.
    system->lastX = 300.0f;
    system->nextObstacleX = 330.0f; // exactly 30 units: allowed
    system->nextSimpleObstacleX = 200.0f;
    auto v = std::make_shared<VectorComponent>();
    ComponentFactory::generateBase(system, v, {300.0f, -50.0f}, *rules.state, random);
    ASSERT_FALSE(v->simpleObstacles.empty());
    EXPECT_EQ(v->simpleObstacles[0], (Vec3{310.0f, -50.0f, 5.0f}));
    // This obstacle takes 20 units and lowers the ground by 3, from (310, -50) to (330, -53); its
    // checkpoint is again one unit further at the approach height.
    EXPECT_EQ(v->points[2], (Vec2{330.0f, -53.0f}));
    EXPECT_EQ(v->checkpoints[0], (Vec2{331.0f, -50.0f}));
}

// Runs many seeds because the kind of ride-on is drawn at random. Whatever is drawn, it must stand
// at 2000 + 10 = 2010, just after the flat approach.
TEST_F(ComponentFactoryTest, RideOnLandsOnTheFirstPointThatReachesIt) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        random.seed(seed);
        auto system = std::make_shared<TerrainSystem>(false);
        system->started = true;
        system->lastX = 2000.0f;
        system->nextAttachableX = 1990.0f;
        system->nextObstacleX = 100000.0f;
        system->nextSimpleObstacleX = 100000.0f;
        system->currentPoint = {2000.0f, -400.0f};

        auto v = segment(system);

        ASSERT_EQ(v->attachables.size(), 1u) << "seed " << seed;
        const Vec3 rideOn = v->attachables[0];
        EXPECT_EQ(rideOn.x, 2010.0f) << "failed draws must not lay terrain, seed " << seed;
        EXPECT_EQ(v->points[1], (Vec2{2010.0f, -400.0f}));
        const auto& p = v->points;
        if (rideOn.z == 2.0f) {
            // Glider: one long downhill step, then the ordinary tail.
            EXPECT_GE(p[2].x - p[1].x, 80.0f);
            EXPECT_LT(p[2].x - p[1].x, 120.0f);
            EXPECT_GE(p[1].y - p[2].y, 15.0f);
            EXPECT_LT(p[1].y - p[2].y, 35.0f);
            // The wait for the next ride-on counts from the end of the glide, not from its start.
            EXPECT_GE(system->nextAttachableX, p[2].x + 500.0f);
        } else {
            ASSERT_EQ(rideOn.z, 1.0f);
            // Horse: two or three downhill steps, a short rise, then a drop.
            size_t rise = 2;
            // Walks down to the lowest point before the rise. Point 1 ends the approach and point
            // 2 the first step, so if point 3 is the lowest, rise is 3 and there were 3 - 1 = 2
            // steps.
            while (p[rise + 1].y < p[rise].y) {
                ++rise;
            }
            const size_t steps = rise - 1;
            EXPECT_TRUE(steps == 2 || steps == 3) << steps << " steps, seed " << seed;
            EXPECT_GE(p[rise + 1].y - p[rise].y, 5.0f);
            EXPECT_LT(p[rise + 1].y - p[rise].y, 10.0f);
        }
    }
}

// Generates 200 segments in a row from one system and checks what must hold for any draw: x never
// runs backwards, and no kind of obstacle appears before its first allowed distance.
TEST_F(ComponentFactoryTest, EndlessRunInvariants) {
    auto system = std::make_shared<TerrainSystem>(false);
    int obstacles = 0;
    for (int i = 0; i < 200; ++i) {
        auto v = segment(system);
        EXPECT_GE(v->points.size(), 10u);
        for (size_t j = 1; j < v->points.size(); ++j) {
            EXPECT_GE(v->points[j].x, v->points[j - 1].x);
        }
        for (const Vec3& obstacle : v->obstacles) {
            EXPECT_GE(obstacle.x, 500.0f);
            ++obstacles;
        }
        for (const Vec3& simple : v->simpleObstacles) {
            EXPECT_GE(simple.x, 200.0f);
        }
        for (const Vec3& rideOn : v->attachables) {
            EXPECT_GE(rideOn.x, 1500.0f);
        }
    }
    // Keeps the distance checks above from passing merely because no complex obstacle was
    // generated.
    EXPECT_GT(obstacles, 10);
    EXPECT_EQ(rules.state->getLevel(), 4) << "the generation distance raises the world level";
    // The library records the level of each complex lookup, so the first was made at level 1 and
    // the last at level 4.
    EXPECT_EQ(rules.library.complexLevels.front(), 1);
    EXPECT_EQ(rules.library.complexLevels.back(), 4);
}

TEST_F(ComponentFactoryTest, SameSeedSameWorld) {
    auto build = [this](uint32_t seed) {
        random.seed(seed);
        // Each build needs its own rules, because the world level rises during generation and
        // would carry over into the next build.
        testing::GeneratorRules fresh;
        auto system = std::make_shared<TerrainSystem>(true);
        std::vector<Vec2> all;
        for (int i = 0; i < 10; ++i) {
            auto v = std::make_shared<VectorComponent>();
            ComponentFactory::generateBase(system, v, system->currentPoint, *fresh.state, random);
            system->currentPoint = v->end;
            all.insert(all.end(), v->outline.begin(), v->outline.end());
        }
        return all;
    };
    EXPECT_EQ(build(99), build(99));
    // Guards against a generator that ignores the random engine, which would pass the equality
    // check as well.
    EXPECT_NE(build(99), build(100));
}

TEST_F(ComponentFactoryTest, BackgroundFollowsTheTerrainAbove) {
    auto system = std::make_shared<TerrainSystem>(false);
    // The opening segment with its run-up is discarded; the background is tested on the one after
    // it.
    segment(system);
    auto terrain = segment(system);
    for (float factor : {0.4f, 1.0f}) {
        auto background = std::make_shared<VectorComponent>();
        ComponentFactory::generateBackgroundBase(terrain, background, factor, random);

        const auto& t = terrain->points;
        const auto& b = background->points;
        ASSERT_EQ(b.size(), t.size());
        EXPECT_EQ(b.front(), t.front());
        EXPECT_EQ(b.back(), t.back());
        EXPECT_EQ(background->start, terrain->start);
        // The two end points are left out because they must equal the terrain's own.
        for (size_t i = 1; i + 1 < t.size(); ++i) {
            EXPECT_EQ(b[i].x, t[i].x);
            // Dividing by the factor undoes its scaling, so the same limits serve both factors: a
            // point raised by 4 at factor 0.4 counts as 10.
            const float raise = (b[i].y - t[i].y) / factor;
            const bool close = std::hypot(t[i + 1].x - t[i].x, t[i + 1].y - t[i].y) < 20.0f;
            // Points less than 20 units from their successor may rise by only 0.5 to 1.5, the
            // others by 10 to 35. The extra 0.01 absorbs float rounding.
            EXPECT_GE(raise, close ? 0.49f : 9.99f) << i;
            EXPECT_LT(raise, close ? 1.51f : 35.01f) << i;
        }
        EXPECT_EQ(background->end, background->outline.back());
        EXPECT_FLOAT_EQ(background->outline.front().x, terrain->outline.front().x);
    }
}

TEST_F(ComponentFactoryTest, CopiesForObstaclesCollectiblesAndPhysics) {
    auto v = std::make_shared<VectorComponent>();
    v->start = {1.0f, 2.0f};
    v->end = {3.0f, 4.0f};
    v->outline = {{1.0f, 2.0f}, {1.5f, 1.9f}};
    v->obstacles = {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}};
    v->simpleObstacles = {{7.0f, 8.0f, -1.0f}};
    v->attachables = {{9.0f, 10.0f, 2.0f}};
    v->collectibles = {{11.0f, 12.0f, 0.0f}, {13.0f, 14.0f, 1.0f}};

    auto o = std::make_shared<ObstaclesComponent>();
    ComponentFactory::generateObstacles(v, o);
    EXPECT_EQ(o->obstacles, v->obstacles);
    EXPECT_EQ(o->simpleObstacles, v->simpleObstacles);
    EXPECT_EQ(o->attachables, v->attachables);

    auto c = std::make_shared<CollectibleComponent>();
    ComponentFactory::generateCollectibles(v, c);
    // Collectibles are the one copy here that changes a value: y is raised by 1, so 12 becomes 13,
    // while x and z stay.
    EXPECT_EQ(c->items, (std::vector<Vec3>{{11.0f, 13.0f, 0.0f}, {13.0f, 15.0f, 1.0f}}));

    auto p = std::make_shared<PhysicsComponent>();
    ComponentFactory::generatePhysics(v, p);
    EXPECT_EQ(p->start, v->start);
    EXPECT_EQ(p->end, v->end);
    ASSERT_EQ(p->vertices.size(), 2u);
    EXPECT_EQ(p->vertices[1].x, 1.5f);
    EXPECT_EQ(p->vertices[1].y, 1.9f);
}

// An outline of 0.5-unit samples: flat, then a 45-degree slope.
std::shared_ptr<VectorComponent> flatThenSteep() {
    auto v = std::make_shared<VectorComponent>();
    // The flat part covers x from 0 to 199.5 and the slope runs from (200, 0) to (399.5, -199.5),
    // so the two join without a jump.
    for (int i = 0; i < 400; ++i) {
        v->outline.push_back({0.5f * i, 0.0f});
    }
    for (int i = 0; i < 400; ++i) {
        v->outline.push_back({200.0f + 0.5f * i, -0.5f * i});
    }
    return v;
}

TEST_F(ComponentFactoryTest, VegetationSpacingAndSlope) {
    auto v = flatThenSteep();
    auto nature = std::make_shared<NatureComponent>();
    ComponentFactory::generateNature(v, nature, random);

    ASSERT_GT(nature->items.size(), 5u);
    for (size_t i = 1; i < nature->items.size(); ++i) {
        // A plant on steep ground is moved back, which shortens its gap to a neighbour on the flat
        // that was not moved; the limit has to allow for that.
        EXPECT_GT(nature->items[i].x - nature->items[i - 1].x, 4.4f);
    }
    for (const Vec3& plant : nature->items) {
        // Plants between 199 and 200.5 are not checked, since the ground changes from flat to
        // steep there.
        if (plant.x < 199.0f) {
            EXPECT_FLOAT_EQ(plant.z, 0.0f);
        } else if (plant.x > 200.5f) {
            EXPECT_FLOAT_EQ(plant.z, 45.0f) << "rotation is the negated slope";
            // Steep ground moves the plant half a unit back from its sample.
            EXPECT_FLOAT_EQ(std::fmod(plant.x + 0.5f, 0.5f), 0.0f);
            // The height stays that of the original sample: the sample at (210, -10) gives a plant
            // at (209.5, -10), and -(209.5 + 0.5 - 200) is -10.
            EXPECT_FLOAT_EQ(plant.y, -(plant.x + 0.5f - 200.0f));
        }
    }
    EXPECT_LT(nature->items.back().x, v->outline.back().x);
}

TEST_F(ComponentFactoryTest, BuildingsOnlyOnGentleGround) {
    auto v = flatThenSteep();
    auto system = std::make_shared<TerrainSystem>(false);
    auto architecture = std::make_shared<ArchitectureComponent>();
    ComponentFactory::generateArchitecture(system, v, architecture, random);

    ASSERT_FALSE(architecture->items.empty());
    float previous = 0.0f;
    for (const Vec3& building : architecture->items) {
        EXPECT_LE(building.x, 200.0f) << "no building on the 45-degree slope";
        // previous starts at 0, so the first building must also stand more than 30 units in.
        EXPECT_GT(building.x - previous, 30.0f);
        previous = building.x;
    }
    // The last position is stored in the system, which outlives the segment.
    EXPECT_EQ(system->lastArchitectureX, architecture->items.back().x);
}

} // namespace
} // namespace copperleaf::modules
