// Whole runs driven as a player drives them: fingers on the window reach the hero through the
// HUD and the gameplay layer. Obstacles are put in his way as the obstacle scenes would make
// them (static bodies carrying their game objects).

#include <gtest/gtest.h>

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "RunFixture.h"
#include "app/events/CrashEvent.h"
#include "app/events/GamePausedEvent.h"
#include "app/events/GameResumedEvent.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/SlowMotionEvent.h"
#include "hero/gameobjects/KillerObstacleObject.h"
#include "hero/gameobjects/ObstacleObject.h"
#include "hero/gameobjects/SlidableKillerObstacleObject.h"
#include "hero/gameobjects/TerrainObject.h"
#include "hero/states/CrashState.h"
#include "hero/states/FlyState.h"
#include "hero/states/ImmuneState.h"
#include "hero/states/JumpState.h"
#include "hero/states/SlideState.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "stage/NodePause.h"
#include "stage/PhysicsHandler.h"
#include "stage/RunRecord.h"

namespace {

namespace events = tavelorn::events;
namespace objects = tavelorn::gameobjects;

constexpr float wheel_radius = 0.75279f;
// A bar this high above the ground meets the hero's main body, clear of his wheel.
constexpr float body_lift = 3.0f;

/// The first terrain surface under (x, from y).
class GroundProbe : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&,
                        float fraction) override {
        const objects::GameObject* object = objects::GameObject::fromBody(fixture->GetBody());
        if (object == nullptr || object->getEntityType() != objects::TerrainObject::CODE) {
            return -1.0f;
        }
        y = point.y;
        return fraction;
    }
    float y = std::numeric_limits<float>::quiet_NaN();
};

class RunTest : public integration::RunFixture {
protected:
    float groundAt(float x) const {
        GroundProbe probe;
        const float top = hero()->getBody()->GetPosition().y + 100.0f;
        layer()->getWorld()->RayCast(&probe, b2Vec2(x, top), b2Vec2(x, top - 400.0f));
        return probe.y;
    }

    /// A static box standing on the ground `ahead` units in front of the hero's wheel, raised
    /// by `lift` above it, carrying a new game object of type T.
    template <typename T>
    b2Body* obstacleAhead(float ahead, float halfWidth, float halfHeight, float lift = 0.0f) {
        const float x = hero()->getPhysicsWheel()->GetPosition().x + ahead;
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(x, groundAt(x) + lift + halfHeight);
        b2Body* body = layer()->getWorld()->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(halfWidth, halfHeight);
        b2FixtureDef fixture;
        fixture.shape = &box;
        body->CreateFixture(&fixture);
        auto object = objects::GameObjectFactory::instance().createGameObject<T>();
        body->GetUserData() = object->toUserData();
        return body;
    }

    /// Where a body's shapes begin on the x axis.
    static float leftEdge(b2Body* body) {
        float left = std::numeric_limits<float>::max();
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr;
             fixture = fixture->GetNext()) {
            for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
                left = std::min(left, fixture->GetAABB(child).lowerBound.x);
            }
        }
        return left;
    }

    /// Frames until the condition holds (checked after each), at most `limit`.
    template <typename Condition>
    int framesUntil(Condition done, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            if (done()) {
                return frame;
            }
        }
        return -1;
    }

    /// The run started and the hero on his way for a second.
    void startRunning() {
        ASSERT_NE(startRun(), nullptr);
        ASSERT_TRUE(pushUntilRunning());
        frames(60);
    }
};

TEST_F(RunTest, TheWheelRestsOnTheTerrainAfterIdleFrames) {
    for (bool firstRun : {false, true}) {
        SCOPED_TRACE(firstRun ? "first run" : "later run");
        ASSERT_NE(startRun(firstRun), nullptr);
        frames(120);
        const b2Body* wheel = hero()->getPhysicsWheel();
        const b2Vec2 at = wheel->GetPosition();
        EXPECT_NEAR(at.y - groundAt(at.x), wheel_radius, 0.15f) << "not through the chain";
        EXPECT_LT(wheel->GetLinearVelocity().Length(), 0.1f);
    }
}

// The boulder waits for the opening pushes, on a first run (the tutorial's) and on a later one.
TEST_F(RunTest, TheBoulderStaysPutUntilThePushesAreDone) {
    for (bool firstRun : {true, false}) {
        SCOPED_TRACE(firstRun ? "first run" : "later run");
        ASSERT_NE(startRun(firstRun), nullptr);
        const engine::Vec2 start = stonePosition();
        frames(200);
        EXPECT_EQ(stonePosition(), start);
        EXPECT_EQ(stone()->getSpeed(), 0.0f);

        integration::EventCounter started(events::GameStartedEvent::CODE);
        const int pushes = hero()->getPushesToStart();
        for (int push = 0; push < pushes; ++push) {
            tap(900, 400);
            frames(70); // a stroke takes a second
            if (push + 1 < pushes) {
                EXPECT_EQ(started.count, 0);
                EXPECT_NEAR(stonePosition().x, start.x, 0.01f) << "only rocked by the push";
            }
        }
        EXPECT_EQ(started.count, 1);
        if (firstRun) {
            continue; // the tutorial, once it runs, holds the boulder until its end
        }
        frames(60); // 2 s after the start, with the 70 frames of the last stroke
        EXPECT_GT(stone()->getSpeed(), 0.0f);
        EXPECT_GT(stonePosition().x, start.x);
    }
}

TEST_F(RunTest, TheStartArmsTheBoulderRuleFiveSecondsLater) {
    ASSERT_NE(startRun(), nullptr);
    integration::EventCounter started(events::GameStartedEvent::CODE);
    const int startedAt = framesUntil(
        [&] {
            if (started.count == 0 && director()->getTotalFrames() % 10 == 0) {
                tap(900, 400);
            }
            return started.count > 0;
        },
        600);
    ASSERT_GT(startedAt, 0);
    frames(5 * 60 - 3);
    EXPECT_FALSE(layer()->isStoneRuleArmed());
    frames(6);
    EXPECT_TRUE(layer()->isStoneRuleArmed());
}

// The presses of the opening pushes are released with their touches: the first flight does not
// turn him over.
TEST_F(RunTest, TheFirstJumpLandsOnHisFeet) {
    ASSERT_NE(startRun(), nullptr);
    // Exactly the pushes needed, each after the stroke before it, and no touch after them.
    for (int push = hero()->getPushesToStart(); push > 0; --push) {
        tap(900, 400);
        frames(70);
    }
    ASSERT_GT(framesUntil([&] { return hero()->hasStartedRunning(); }, 120), 0);
    frames(30);
    EXPECT_FALSE(hero()->isPressed());
    tap(900, 400);
    ASSERT_GT(framesUntil([&] { return navigation() == tavelorn::FlyState::CODE; }, 30), 0);
    ASSERT_GT(framesUntil([&] { return navigation() != tavelorn::FlyState::CODE; }, 240), 0);
    EXPECT_NE(navigation(), tavelorn::CrashState::CODE);
    EXPECT_LE(hero()->getBackflipRotation(), 0.0f);
}

TEST_F(RunTest, ASideHitOnAPlainObstacleCrashesHimOnceAndHePassesThroughImmune) {
    startRunning();
    integration::EventCounter crashes(events::CrashEvent::CODE);
    b2Body* wall = obstacleAhead<objects::ObstacleObject>(12.0f, 0.5f, 2.0f);
    const float wallX = wall->GetPosition().x;
    bool immune = false;
    ASSERT_GT(framesUntil(
                  [&] {
                      const tavelorn::State* power =
                          hero()->getPowersStateMachine()->getCurrentState();
                      immune = immune || power->getStateType() == tavelorn::ImmuneState::CODE;
                      return hero()->getBody()->GetPosition().x > wallX + 2.0f;
                  },
                  300),
              0)
        << "he stays stuck at the wall";
    EXPECT_EQ(crashes.count, 1);
    EXPECT_TRUE(immune);
    EXPECT_TRUE(objects::GameObject::fromBody(wall)->isConsumed());
}

TEST_F(RunTest, SlidingUnderASlidableKillerSurvivesAndAKillerKillsByPike) {
    startRunning();
    const float barX =
        obstacleAhead<objects::SlidableKillerObstacleObject>(8.0f, 0.3f, 0.3f, body_lift)
            ->GetPosition()
            .x;
    tap(300, 400); // a slide
    frames(1);
    ASSERT_EQ(navigation(), tavelorn::SlideState::CODE);
    frames(60);
    EXPECT_GT(hero()->getBody()->GetPosition().x, barX + 1.0f) << "under it and past";
    EXPECT_FALSE(hero()->isGameEnded());
    EXPECT_EQ(tavelorn::Game::instance().getGameState()->getDeathType(), 0);

    obstacleAhead<objects::KillerObstacleObject>(8.0f, 0.3f, 0.3f, body_lift);
    tap(300, 400);
    ASSERT_GT(framesUntil([&] { return hero()->isGameEnded(); }, 120), 0);
    EXPECT_EQ(tavelorn::Game::instance().getGameState()->getDeathType(), 2);
    EXPECT_TRUE(layer()->isGameOver());
}

TEST_F(RunTest, ACrashSpeedsTheBoulderUpAndItsCatchEndsTheRun) {
    tavelorn::RunRecord record;
    startRunning();
    frames(6 * 60); // the boulder at its base speed
    const float base = stone()->getBaseSpeed();
    ASSERT_FLOAT_EQ(stone()->getSpeed(), base);
    obstacleAhead<objects::ObstacleObject>(10.0f, 0.5f, 2.0f);
    integration::EventCounter crashes(events::CrashEvent::CODE);
    ASSERT_GT(framesUntil([&] { return crashes.count > 0; }, 120), 0);
    frames(61);
    EXPECT_FLOAT_EQ(stone()->getSpeed(),
                    base + tavelorn::Game::instance().getGameState()->getStoneSpeedAddition());

    // No taps: he lies there until the boulder is on him.
    ASSERT_GT(framesUntil([&] { return layer()->isGameOver(); }, 60 * 60), 0);
    EXPECT_EQ(tavelorn::Game::instance().getGameState()->getDeathType(), 1);
    EXPECT_FALSE(layer()->isAlive());

    // What the summary line reports of it, also once the run's scene has gone.
    record.look(director()->getRunningScene());
    EXPECT_GT(record.distance(), 10);
    EXPECT_EQ(record.crashes(), 1);
    EXPECT_EQ(record.deathType(), 1);
    EXPECT_EQ(record.ended(), tavelorn::RunRecord::Ended::Boulder);
    EXPECT_GE(record.score(), record.distance());
    director()->replaceScene(engine::Scene::create());
    frames(2);
    record.look(director()->getRunningScene());
    EXPECT_EQ(record.ended(), tavelorn::RunRecord::Ended::Boulder);
}

TEST_F(RunTest, TheRunRecordTellsARunUnderWayFromOneLeft) {
    tavelorn::RunRecord record;
    EXPECT_FALSE(record.hasRun());
    startRunning();
    record.look(director()->getRunningScene());
    EXPECT_TRUE(record.hasRun());
    EXPECT_GT(record.distance(), 5);
    EXPECT_EQ(record.ended(), tavelorn::RunRecord::Ended::Frames);
    EXPECT_NE(record.json().find("\"ended\":\"frames\""), std::string::npos) << record.json();

    director()->replaceScene(engine::Scene::create());
    frames(2);
    record.look(director()->getRunningScene());
    EXPECT_EQ(record.ended(), tavelorn::RunRecord::Ended::Quit);
}

TEST_F(RunTest, SegmentsChangeAtTheMiddleAndNothingOfAPassedOneStays) {
    startRunning();
    const tavelorn::PhysicsHandler* ground = layer()->getPhysicsHandler();
    for (int exchange = 0; exchange < 4; ++exchange) {
        SCOPED_TRACE(exchange);
        const float threshold = layer()->getNextThreshold().x;
        const b2Body* oldest = ground->getBodies().front();
        const int at =
            framesUntil([&] { return layer()->getNextThreshold().x != threshold; }, 60 * 60);
        ASSERT_GT(at, 0) << "he never got past the middle";
        EXPECT_GE(hero()->getPosition3D().x, threshold);
        EXPECT_LT(hero()->getPosition3D().x, threshold + 1.0f) << "at the crossing itself";
        ASSERT_EQ(ground->getBodies().size(), 2u);
        EXPECT_NE(ground->getBodies().front(), oldest);
        // Every body left is the hero's or belongs to a segment on stage.
        const float stageStart = leftEdge(ground->getBodies().front());
        int terrain = 0;
        for (b2Body* body = layer()->getWorld()->GetBodyList(); body != nullptr;
             body = body->GetNext()) {
            const objects::GameObject* object = objects::GameObject::fromBody(body);
            terrain += object != nullptr && object->getEntityType() == objects::TerrainObject::CODE;
            EXPECT_GE(leftEdge(body), stageStart - 1.0f)
                << "a body of a passed segment, of type "
                << (object != nullptr ? object->getEntityType() : -1);
        }
        EXPECT_EQ(terrain, 2);
        // Keep him going over whatever lies ahead.
        if (navigation() == tavelorn::CrashState::CODE) {
            for (int tapCount = 0; tapCount < 20; ++tapCount) {
                tap(900, 400);
            }
        }
    }
}

TEST_F(RunTest, PauseKeepsTheBodiesStill) {
    startRunning();
    events::postGameEvent(events::GamePausedEvent());
    const b2Vec2 body = hero()->getBody()->GetPosition();
    const engine::Vec2 boulder = stonePosition();
    frames(60);
    EXPECT_EQ(hero()->getBody()->GetPosition(), body);
    EXPECT_EQ(stonePosition(), boulder);
    events::postGameEvent(events::GameResumedEvent());
    frames(30);
    EXPECT_GT(hero()->getBody()->GetPosition().x, body.x + 1.0f);
}

// The video offer after the last life pauses the hero and the boulder; a pause and its end
// meanwhile must leave them as the offer left them.
TEST_F(RunTest, APauseDuringTheVideoOfferLeavesWhatTheOfferStopped) {
    startRunning();
    host()->answer = true; // the host has a rewarded video
    obstacleAhead<objects::KillerObstacleObject>(8.0f, 0.3f, 0.3f, body_lift);
    ASSERT_GT(framesUntil([&] { return hero()->isGameEnded(); }, 120), 0);
    frames(1);
    ASSERT_TRUE(tavelorn::NodePause::isPaused(hero()));
    ASSERT_TRUE(tavelorn::NodePause::isPaused(stone()));

    events::postGameEvent(events::GamePausedEvent());
    frames(5);
    events::postGameEvent(events::GameResumedEvent());
    frames(5);
    EXPECT_TRUE(tavelorn::NodePause::isPaused(hero()));
    EXPECT_TRUE(tavelorn::NodePause::isPaused(stone()));
    EXPECT_FALSE(tavelorn::NodePause::isPaused(layer()));
}

TEST_F(RunTest, SlowMotionRunsAtItsScaleForItsTime) {
    startRunning();
    frames(6 * 60);
    const float before = hero()->getBody()->GetPosition().x;
    frames(30);
    const float normal = hero()->getBody()->GetPosition().x - before;

    events::postGameEvent(events::SlowMotionEvent(true, 5.0f, 0.2f)); // 1 s of scaled time
    frames(1);
    const float slowFrom = hero()->getBody()->GetPosition().x;
    frames(30);
    const float slow = hero()->getBody()->GetPosition().x - slowFrom;
    EXPECT_NEAR(slow, normal * 0.2f, normal * 0.05f);
    EXPECT_TRUE(layer()->isSlowMotionActive());
    // 1 s of scaled time is 5 s of frames at 1/60 s scaled by 0.2.
    frames(5 * 60 - 31 - 5);
    EXPECT_TRUE(layer()->isSlowMotionActive());
    frames(10);
    EXPECT_FALSE(layer()->isSlowMotionActive());
    EXPECT_FLOAT_EQ(layer()->getStepTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(director()->getScheduler()->getTimeScale(), 1.0f);
}

} // namespace
