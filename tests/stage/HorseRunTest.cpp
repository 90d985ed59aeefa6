// The wooden horse in a real run: the hero runs into it on the sandbox course and rides it.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "SandboxRunFixture.h"
#include "hero/gameobjects/KillerObstacleObject.h"
#include "hero/gameobjects/TroyHorseObject.h"
#include "hero/states/CrashState.h"
#include "hero/states/FlyState.h"
#include "hero/states/HorseAttachableState.h"
#include "stage/rideons/HorseMoveState.h"
#include "stage/rideons/TroyHorse.h"

namespace {

using tavelorn::TroyHorse;
using tavelorn::gameobjects::TroyHorseObject;
using tavelorn::horsestates::HorseMoveState;

class HorseRunTest : public testsupport::SandboxRunFixture {
protected:
    TroyHorse* startOnCourse() {
        if (startRun("horse") == nullptr) {
            return nullptr;
        }
        startRunning();
        TroyHorse* horse = findOnStage<TroyHorse>();
        if (horse != nullptr) {
            jointsWithoutHorse_ = world()->GetJointCount() - 2;
        }
        return horse;
    }

    /// Runs him into the horse; null if he never got on.
    TroyHorse* rideHorse() {
        TroyHorse* horse = startOnCourse();
        if (horse == nullptr || !runUntil([&] { return hero()->getAttached() == horse; }, 900)) {
            return nullptr;
        }
        return horse;
    }

    static int horseState(const TroyHorse& horse) {
        return horse.getState() != nullptr ? horse.getState()->getStateType() : -1;
    }

    /// A killer obstacle over the hero's main body: the next step's contact is a fatal hit.
    void killerOnHero() const {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = hero()->getBody()->GetPosition();
        b2Body* body = world()->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(1.0f, 1.0f);
        body->CreateFixture(&box, 0.0f);
        auto killer = tavelorn::gameobjects::GameObjectFactory::instance()
                          .createGameObject<tavelorn::gameobjects::KillerObstacleObject>();
        body->GetUserData() = killer->toUserData();
    }

    /// The horse's own joints gone: only the rest of the world's are left.
    void expectNoHorseJoints() const { EXPECT_EQ(world()->GetJointCount(), jointsWithoutHorse_); }

    int jointsWithoutHorse_ = 0;
};

TEST_F(HorseRunTest, FiveQuickTapsRaiseTheMotorSpeedToItsCap) {
    TroyHorse* horse = rideHorse();
    ASSERT_NE(horse, nullptr);
    EXPECT_EQ(navigationState(), tavelorn::HorseAttachableState::CODE);
    auto* move = horse->getStateMachine()->findState<HorseMoveState>();
    ASSERT_NE(move, nullptr);
    ASSERT_TRUE(runUntil([&] { return horseState(*horse) == HorseMoveState::CODE; }, 60));
    for (int tap = 0; tap < 7; ++tap) {
        hero()->onPressed(true);
        hero()->onPressed(false);
        frames(1);
    }
    ASSERT_EQ(horseState(*horse), HorseMoveState::CODE);
    // Capped at 50, less the decay of the frames since the last tap.
    EXPECT_LE(move->getMotorSpeed(), HorseMoveState::max_speed);
    EXPECT_GT(move->getMotorSpeed(), HorseMoveState::max_speed - 0.5f);
}

// Box2D enables every touching contact again before each step: the rule must switch the
// rider's contacts with the horse off in every pre-solve, or he rides on a body he collides with.
TEST_F(HorseRunTest, TheRiderNeverCollidesWithTheHorse) {
    TroyHorse* horse = rideHorse();
    ASSERT_NE(horse, nullptr);
    int touching = 0;
    for (int frame = 0; frame < 60; ++frame) {
        frames(1);
        for (b2Contact* contact = world()->GetContactList(); contact != nullptr;
             contact = contact->GetNext()) {
            const auto* a =
                tavelorn::gameobjects::GameObject::fromBody(contact->GetFixtureA()->GetBody());
            const auto* b =
                tavelorn::gameobjects::GameObject::fromBody(contact->GetFixtureB()->GetBody());
            const bool riderAndHorse =
                a != nullptr && b != nullptr &&
                ((a->getEntityType() == 0 && b->getEntityType() == TroyHorseObject::CODE) ||
                 (b->getEntityType() == 0 && a->getEntityType() == TroyHorseObject::CODE));
            if (!riderAndHorse || !contact->IsTouching() || contact->GetFixtureA()->IsSensor() ||
                contact->GetFixtureB()->IsSensor()) {
                continue;
            }
            ++touching;
            EXPECT_FALSE(contact->IsEnabled()) << "frame " << frame;
        }
    }
    EXPECT_GT(touching, 0) << "the rider never touched the horse: nothing was checked";
}

TEST_F(HorseRunTest, ALandingOnItsBackThrowsTheRiderOffAndTakesTheWheels) {
    TroyHorse* horse = rideHorse();
    ASSERT_NE(horse, nullptr);
    frames(5);
    // Lifted and turned over: it falls on its back.
    for (b2Body* body : horse->getBodies()) {
        body->SetTransform(body->GetPosition() + b2Vec2(0.0f, 6.0f), b2_pi);
        body->SetAngularVelocity(0.0f);
    }
    ASSERT_TRUE(runUntil([&] { return horse->isReleased(); }, 180)) << "never thrown off";
    EXPECT_EQ(hero()->getAttached(), nullptr);
    EXPECT_EQ(horse->getDriveJoint(), nullptr);
    EXPECT_EQ(horse->getSecondWheelJoint(), nullptr);
    EXPECT_EQ(horse->getRiderJoint(), nullptr);
    expectNoHorseJoints();
    EXPECT_EQ(navigationState(), tavelorn::FlyState::CODE);
    // Back on the ground it re-enters its rolling state, which must not drive a wheel joint
    // that is gone (AddressSanitizer would see it).
    frames(120);
    expectNoHorseJoints();
}

TEST_F(HorseRunTest, ACrashedTouchLeavesItFreeAndItGoesOnceLeftBehind) {
    TroyHorse* horse = startOnCourse();
    ASSERT_NE(horse, nullptr);
    hero()->crash(true);
    ASSERT_EQ(navigationState(), tavelorn::CrashState::CODE);
    const b2Vec2 at = horse->getBody()->GetPosition();
    teleportHero(at.x, at.y + 1.0f);
    frames(5);
    EXPECT_FALSE(horse->isAttached());
    EXPECT_EQ(hero()->getAttached(), nullptr);

    exchangeSegments(1);
    EXPECT_TRUE(obstacles()->getRideOns().empty());
    EXPECT_EQ(bodiesOfKind(TroyHorseObject::CODE), 0);
    expectNoHorseJoints();
}

TEST_F(HorseRunTest, ItStaysWhileItCarriesTheHeroAndGoesWhenLeftBehindAfterTheRide) {
    TroyHorse* horse = rideHorse();
    ASSERT_NE(horse, nullptr);
    exchangeSegments(1);
    ASSERT_EQ(obstacles()->getRideOns().size(), 1u);
    EXPECT_EQ(horse->getHero(), hero());
    EXPECT_GT(bodiesOfKind(TroyHorseObject::CODE), 0);

    hero()->onDetach(horse);
    exchangeSegments(3);
    EXPECT_TRUE(obstacles()->getRideOns().empty());
    EXPECT_EQ(bodiesOfKind(TroyHorseObject::CODE), 0);
    expectNoHorseJoints();
}

// A killer hit comes inside the world step, where no joint may be destroyed: a spent life gets
// the hero off after the step; without one he stays on, crashed, until the ride runs out.
class HorseKillerTest : public HorseRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(HorseKillerTest, AKillerHitWhileRidingTouchesNoFreedJoint) {
    const int lives = GetParam();
    setSpareLives(lives);
    TroyHorse* horse = rideHorse();
    ASSERT_NE(horse, nullptr);
    ASSERT_EQ(hero()->getLives(), lives);
    frames(5);
    killerOnHero();
    frames(2);
    if (lives > 0) {
        EXPECT_EQ(hero()->getLives(), lives - 1);
        EXPECT_TRUE(hero()->isRessurected());
        EXPECT_EQ(hero()->getAttached(), nullptr);
        EXPECT_TRUE(horse->isReleased());
        EXPECT_EQ(horse->getRiderJoint(), nullptr);
        expectNoHorseJoints();
    } else {
        EXPECT_TRUE(hero()->isGameEnded());
        EXPECT_EQ(hero()->getAttached(), horse);
    }
    // The rest of the ride and after.
    frames(700);
    EXPECT_TRUE(horse->isReleased());
    EXPECT_EQ(hero()->getAttached(), nullptr);
    expectNoHorseJoints();
}

INSTANTIATE_TEST_SUITE_P(Lives, HorseKillerTest, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& lives) {
                             return lives.param > 0 ? "WithALife" : "WithoutALife";
                         });

} // namespace
