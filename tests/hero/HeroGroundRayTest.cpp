// The ray the hero casts down from his wheel: what it stands on, how high he is above it, the
// slope it reports, and the slide a steep drop ahead forces on a running hero.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <memory>

#include "HeroWorld.h"
#include "hero/gameobjects/ObstacleObject.h"
#include "hero/gameobjects/ThunderObject.h"
#include "hero/states/RunState.h"
#include "hero/states/SlideState.h"

namespace tavelorn::testing {
namespace {

// Hits are handed straight to the hero's ReportFixture, so a case can choose its fixture, surface
// normal and ray fraction without casting anything; the flight-height test instead lifts him and
// lets real frames do the casting. The terrain fixture comes from the base world, the others from
// fixtureCarrying, and slope turns an angle into a normal. Where the state matters, he is forced
// back to Run before each hit, because a slide caused by one case would otherwise still be there
// in the next.
class HeroGroundRayTest : public HeroWorld {
protected:
    b2Fixture* fixtureCarrying(gameobjects::GameObject* object) {
        b2BodyDef def;
        // Far below the terrain at y = 0, so the box never touches the hero and matters only as
        // something a ray might report.
        def.position.Set(0.0f, -50.0f);
        if (object != nullptr) {
            def.userData = object->toUserData();
        }
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(1.0f, 1.0f);
        return body->CreateFixture(&box, 0.0f);
    }
    /// The surface normal of ground falling away at `degrees` in the running direction.
    static b2Vec2 slope(float degrees) {
        // 57.29578 is the number of degrees in a radian. He runs towards +x, so a falling slope
        // has a normal leaning forward: 50 gives about (0.77, 0.64), -50 gives (-0.77, 0.64), and
        // 0 gives straight up.
        const float radians = degrees / 57.29578f;
        return b2Vec2(std::sin(radians), std::cos(radians));
    }
};

TEST_F(HeroGroundRayTest, ASteepDropAheadMakesARunningHeroSlide) {
    auto& factory = gameobjects::GameObjectFactory::instance();
    b2Fixture* terrainFixture = ground->GetFixtureList();
    b2Fixture* obstacleFixture =
        fixtureCarrying(factory.createGameObject<gameobjects::ObstacleObject>().get());
    const struct {
        const char* what;
        b2Fixture* fixture;
        float degrees;
        bool slides;
    } cases[] = {
        {"flat terrain", terrainFixture, 0.0f, false},
        {"30 degrees down", terrainFixture, 30.0f, false},
        {"39 degrees down", terrainFixture, 39.0f, false},
        {"50 degrees down", terrainFixture, 50.0f, true},
        {"85 degrees down", terrainFixture, 85.0f, true},
        {"50 degrees up", terrainFixture, -50.0f, false},
        {"an obstacle 50 degrees down", obstacleFixture, 50.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hero->getNavigationStateMachine()->forceState<RunState>();
        // In Box2D the returned value sets how far the ray still reaches: the hit's own fraction
        // clips it there, while 1 leaves it at full length.
        const float kept =
            hero->ReportFixture(c.fixture, b2Vec2(0.0f, 0.0f), slope(c.degrees), 0.3f);
        EXPECT_FLOAT_EQ(kept, 0.3f) << "the ray stops at what he stands on";
        EXPECT_NEAR(hero->getGroundAngle(), c.degrees, 1e-3f);
        EXPECT_EQ(navigation(), c.slides ? SlideState::CODE : RunState::CODE);
    }
}

TEST_F(HeroGroundRayTest, OnlyTerrainAndObstaclesToStandOnAreGround) {
    auto& factory = gameobjects::GameObjectFactory::instance();
    auto thunder = factory.createGameObject<gameobjects::ThunderObject>();
    const struct {
        const char* what;
        gameobjects::GameObject* object;
    } cases[] = {{"a thunder", thunder.get()}, {"a body without an object", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hero->getNavigationStateMachine()->forceState<RunState>();
        // The 60 degree normal would force a slide on terrain, so an unchanged angle and state
        // show that the hit was dropped before its slope was used.
        EXPECT_EQ(
            hero->ReportFixture(fixtureCarrying(c.object), b2Vec2(0.0f, 0.0f), slope(60.0f), 0.2f),
            1.0f)
            << "ignored";
        EXPECT_EQ(hero->getGroundAngle(), 0.0f);
        EXPECT_EQ(navigation(), RunState::CODE);
    }
}

TEST_F(HeroGroundRayTest, HeightAboveTerrainGrowsWithTheRayAndIsCapped) {
    const struct {
        float fraction;
        float airHeight;
    } cases[] = {{0.0f, 0.0f}, {0.1f, 2.0f}, {0.5f, 10.0f}, {1.0f, 20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        // The expected air height is 20 times the fraction, so 0.1 gives 2 and a hit at the full
        // length gives 20.
        hero->ReportFixture(ground->GetFixtureList(), b2Vec2(0.0f, 0.0f), slope(0.0f), c.fraction);
        EXPECT_NEAR(hero->getAirHeight(), c.airHeight, 1e-4f);
    }
}

TEST_F(HeroGroundRayTest, TheHighestPointOfAFlightIsKept) {
    hero->setPosition(0.0f, 20.0f);
    // The height is read from a ray cast during a frame, so one must run after he is placed. The
    // tolerance of 0.6 equals one unit of real height.
    frames(1);
    // 20 units of a 50-unit ray read as 30 times its fraction.
    EXPECT_NEAR(hero->getMaxFlightHeight(), 0.6f * 20.0f, 0.6f);
    frames(10);
    EXPECT_GT(hero->getMaxFlightHeight(), 11.0f) << "kept while he falls";
}

} // namespace
} // namespace tavelorn::testing
