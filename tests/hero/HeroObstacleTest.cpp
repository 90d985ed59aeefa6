// The hero running into obstacles through the real contact rules: a side hit on a plain
// obstacle crashes him once and carries him through it; a slidable one is a trick when
// he slides under it and a crash when he does not.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>

#include <memory>

#include "HeroWorld.h"
#include "app/events/CrashEvent.h"
#include "app/events/TrickEvent.h"
#include "hero/gameobjects/ObstacleObject.h"
#include "hero/gameobjects/SlidableObstacleObject.h"
#include "hero/states/CrashState.h"
#include "hero/states/ImmuneState.h"
#include "hero/states/RunState.h"

namespace tavelorn::testing {
namespace {

class HeroObstacleTest : public HeroWorld {
protected:
    /// A static box standing on the ground at x, carrying the object.
    b2Body* addObstacle(gameobjects::GameObject& object, float x, float halfWidth,
                        float halfHeight) {
        b2BodyDef def;
        def.position.Set(x, halfHeight);
        def.userData = object.toUserData();
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(halfWidth, halfHeight);
        body->CreateFixture(&box, 0.0f);
        return body;
    }
    /// Frames until the main body is past x (at most `limit`).
    void runTo(float x, int limit = 600) {
        for (int i = 0; i < limit && hero->getBody()->GetPosition().x < x; ++i) {
            frames(1);
        }
    }
};

TEST_F(HeroObstacleTest, ASideHitCrashesHimOnceThenHePassesThrough) {
    auto obstacle =
        gameobjects::GameObjectFactory::instance().createGameObject<gameobjects::ObstacleObject>();
    addObstacle(*obstacle, 8.0f, 0.5f, 1.5f);
    startRunning();
    frames(framesFor(2.0f));
    EXPECT_EQ(navigation(), CrashState::CODE);
    EXPECT_EQ(events->count(events::CrashEvent::CODE), 1);
    EXPECT_TRUE(obstacle->isConsumed());
    EXPECT_GT(hero->getBody()->GetPosition().x, 9.0f) << "the crash carries him through";

    for (int tap = 0; tap < 20 && navigation() == CrashState::CODE; ++tap) {
        hero->onPressed(true);
        hero->onPressed(false);
    }
    EXPECT_EQ(navigation(), RunState::CODE);
    EXPECT_EQ(powers(), ImmuneState::CODE);
    frames(framesFor(2.0f));
    EXPECT_EQ(events->count(events::CrashEvent::CODE), 1);
}

TEST_F(HeroObstacleTest, ASlidableObstacleIsATrickUnderASlideElseACrash) {
    const struct {
        bool slides;
        int tricks;
        int crashes;
    } cases[] = {{true, 1, 0}, {false, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slides ? "sliding" : "running");
        stats->SLIDE_DURATION = 3.0f;
        makeHero();
        auto obstacle = gameobjects::GameObjectFactory::instance()
                            .createGameObject<gameobjects::SlidableObstacleObject>();
        b2Body* body = addObstacle(*obstacle, 12.0f, 1.0f, 1.5f);
        startRunning();
        events->posted.clear();
        runTo(4.0f);
        if (c.slides) {
            hero->onSlide();
        }
        runTo(16.0f, framesFor(2.0f));
        EXPECT_EQ(events->count(events::TrickEvent::CODE), c.tricks);
        EXPECT_EQ(events->count(events::CrashEvent::CODE), c.crashes);
        EXPECT_TRUE(obstacle->isConsumed());
        world->DestroyBody(body);
    }
}

} // namespace
} // namespace tavelorn::testing
