// The hero in a stepping world on flat terrain: the opening pushes, running on the wheel's
// motor, the take-off, and the crash that running into a wall for too long brings.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_wheel_joint.h>

#include "HeroWorld.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/MoveStoneEvent.h"
#include "engine/skeleton/SkeletonNode.h"
#include "hero/states/CrashState.h"
#include "hero/states/FlyState.h"
#include "hero/states/IdleState.h"
#include "hero/states/JumpState.h"
#include "hero/states/RunState.h"

namespace tavelorn::testing {
namespace {

using HeroRunTest = HeroWorld;

// The wheel's radius: at the motor's speed he covers this much per radian.
constexpr float wheel_radius = 0.75279f;

TEST_F(HeroRunTest, EachPushMovesTheBoulderAndTheLastStartsTheRun) {
    const int pushes = hero->getPushesToStart();
    ASSERT_GE(pushes, 1);
    ASSERT_LE(pushes, 3);
    for (int push = 1; push <= pushes; ++push) {
        hero->onPressed(true);
        // A second press while the stroke still runs is no push.
        hero->onPressed(false);
        // The count below must still equal the number of the push, although he has been pressed
        // twice in this round.
        hero->onPressed(true);
        hero->onPressed(false);
        EXPECT_EQ(events->count(events::MoveStoneEvent::CODE), push);
        // No frame has run since the press, so the start event must be posted by the final press
        // itself, not when its stroke ends.
        EXPECT_EQ(events->count(events::GameStartedEvent::CODE), push == pushes ? 1 : 0);
        // 61 frames, one more than a second, so that the stroke is over before the next press.
        frames(framesFor(1.0f) + 1);
    }
    // 30 frames on top of the 61 since the last push make 91, just past the 90 frames that 1.5 s
    // take.
    frames(framesFor(0.5f));
    EXPECT_EQ(navigation(), RunState::CODE) << "1.5 s after the last push";
    EXPECT_TRUE(hero->hasStartedRunning());
    EXPECT_EQ(hero->getPushSkeleton(), nullptr);
    EXPECT_TRUE(hero->getRunningSkeleton()->isVisible());
}

TEST_F(HeroRunTest, BeforeTheStartHeStaysIdleWhateverHeIsAsked) {
    frames(30);
    hero->onJump();
    hero->onSlide();
    hero->onMove();
    hero->onSprint();
    // Waiting this long without the start event shows that time alone does not set him running.
    frames(framesFor(1.5f));
    EXPECT_EQ(navigation(), IdleState::CODE);
    EXPECT_FLOAT_EQ(hero->getAdrenaline(), 100.0f) << "no sprint before the start";
    events::postGameEvent(events::GameStartedEvent());
    // 84 frames fall short of the 90 he waits; the 12 added below bring it to 96, so the change
    // must come in between.
    frames(framesFor(1.4f));
    EXPECT_EQ(navigation(), IdleState::CODE) << "he starts running 1.5 s after the start";
    frames(framesFor(0.2f));
    EXPECT_EQ(navigation(), RunState::CODE);
}

TEST_F(HeroRunTest, OnFlatGroundHeRunsAtTheMotorsSpeed) {
    startRunning();
    const float startX = hero->getBody()->GetPosition().x;
    frames(framesFor(3.0f));
    ASSERT_EQ(navigation(), RunState::CODE);
    // Box2D counts counterclockwise turning as positive, so rolling towards +x needs a negative
    // motor speed, and the sign is turned here. Speed is turning rate times radius: a motor speed
    // of -10 would give about 7.5 units per second.
    const float expected = -gameState->getHeroSpeed() * wheel_radius;
    EXPECT_NEAR(hero->getBody()->GetLinearVelocity().x, expected, expected * 0.03f);
    EXPECT_NEAR(hero->getPhysicsJoint()->GetMotorSpeed(), gameState->getHeroSpeed(), 1e-6f);
    EXPECT_GT(hero->getBody()->GetPosition().x - startX, expected * 2.0f)
        << "most of the 3 s at full speed";
    EXPECT_NEAR(hero->getBody()->GetPosition().y - hero->getPhysicsWheel()->GetPosition().y, 0.79f,
                0.1f)
        << "the body rides on the wheel";
}

TEST_F(HeroRunTest, ATakeOffIsJumpUntilHeLeavesTheGroundThenFly) {
    startRunning();
    frames(30);
    const float groundY = hero->getBody()->GetPosition().y;
    hero->onJump();
    EXPECT_EQ(navigation(), JumpState::CODE);
    int airborne = 0;
    // The limit of 30 frames keeps the loop from running forever if he never leaves the ground;
    // the check after it is stricter and allows fewer than 10.
    while (navigation() == JumpState::CODE && airborne < 30) {
        frames(1);
        ++airborne;
    }
    EXPECT_EQ(navigation(), FlyState::CODE);
    EXPECT_LT(airborne, 10);
    frames(framesFor(0.3f));
    EXPECT_GT(hero->getBody()->GetPosition().y - groundY, 2.0f);
    frames(framesFor(2.0f));
    EXPECT_EQ(navigation(), RunState::CODE) << "landed";
}

TEST_F(HeroRunTest, BeingPushedBackForFourSecondsOfRunningIsACrash) {
    b2Body* wall = addWall(3.0f, 10.0f);
    // A static body ignores its velocity, while a kinematic one moves at it and cannot be pushed
    // back by the hero. Being driven backwards gives him the negative speed checked below; a wall
    // at rest would merely stop him.
    wall->SetType(b2_kinematicBody);
    wall->SetLinearVelocity(b2Vec2(-0.2f, 0.0f));
    startRunning();
    // 3.5 s is still short of the limit and the further second makes 4.5 s, so the crash has to
    // fall between the two.
    frames(framesFor(3.5f));
    ASSERT_EQ(navigation(), RunState::CODE);
    EXPECT_LT(hero->getBody()->GetLinearVelocity().x, 0.0f);
    frames(framesFor(1.0f));
    EXPECT_EQ(navigation(), CrashState::CODE);
}

TEST_F(HeroRunTest, PlacingHimMovesHisBodiesAndTheFigureShown) {
    hero->setPosition(30.0f, 5.0f);
    // No frame has run, so all three bodies are still exactly at the given point; the joint has
    // not yet moved the body and the wheel apart.
    for (b2Body* body : {hero->getBody(), hero->getPhysicsWheel(), hero->getMagnetBody()}) {
        EXPECT_EQ(body->GetPosition(), b2Vec2(30.0f, 5.0f));
        EXPECT_TRUE(body->IsEnabled());
    }
    EXPECT_EQ(hero->getPhysicsJoint()->GetMotorSpeed(), 0.0f);
    EXPECT_EQ(hero->getPhysicsJoint()->GetMaxMotorTorque(), 9000.0f) << "braking";
    const float below = hero->getRunningSkeleton()->getBoundingBox().size.height / 2.0f;
    // Under the body's centre of mass, which the feet pull down and forward.
    const b2Vec2 centre = hero->getBody()->GetWorldCenter();
    EXPECT_NEAR(hero->getPosition().x, centre.x, 1e-4f);
    EXPECT_NEAR(hero->getPosition().y, centre.y - below, 1e-4f) << "the pushing figure";
    EXPECT_EQ(hero->getPushSkeleton()->getPosition(), hero->getPosition());
    startRunning();
    // Before the start his position is that of the pushing figure, afterwards that of the running
    // one, so the same getter is checked on both sides of the change.
    EXPECT_EQ(hero->getPosition(), hero->getRunningSkeleton()->getPosition());
}

} // namespace
} // namespace tavelorn::testing
