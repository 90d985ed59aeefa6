// The catapult in a real run: the hero runs onto it on the sandbox course and is thrown.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <cmath>

#include "SandboxRunFixture.h"
#include "hero/gameobjects/CatapultObject.h"
#include "hero/states/CatapultLaunchState.h"
#include "hero/states/CrashState.h"
#include "hero/states/FlyState.h"
#include "hero/states/RollState.h"
#include "hero/states/RunState.h"
#include "stage/rideons/Catapult.h"

namespace {

using tavelorn::Catapult;
using tavelorn::events::TrickType;

class CatapultRunTest : public testsupport::SandboxRunFixture {
protected:
    Catapult* startOnCourse() {
        if (startRun("catapult") == nullptr) {
            return nullptr;
        }
        startRunning();
        return findOnStage<Catapult>();
    }

    /// The hero's bodies' common velocity: what the throw gives him as a whole.
    b2Vec2 heroVelocity() const {
        b2Body* body = hero()->getBody();
        b2Body* wheel = hero()->getPhysicsWheel();
        const float mass = body->GetMass() + wheel->GetMass();
        return (body->GetMass() / mass) * body->GetLinearVelocity() +
               (wheel->GetMass() / mass) * wheel->GetLinearVelocity();
    }

    void putHeroOn(const Catapult& catapult) const {
        const b2Vec2 at = catapult.getBodies().front()->GetPosition();
        teleportHero(at.x, at.y + 2.0f);
    }
};

TEST_F(CatapultRunTest, FiresOnceAndThrowsTheHeroWithHisForces) {
    Catapult* catapult = startOnCourse();
    ASSERT_NE(catapult, nullptr);
    testsupport::TrickRecorder tricks;
    ASSERT_TRUE(runUntil([&] { return catapult->isFired(); }, 600)) << "he never reached it";
    EXPECT_EQ(navigationState(), tavelorn::CatapultLaunchState::CODE);
    const auto& stats = *hero()->getHeroModel();
    const b2Vec2 thrown = heroVelocity();
    EXPECT_NEAR(thrown.x, stats.CATAPULT_FORCE_X, 2.0f);
    EXPECT_NEAR(thrown.y, stats.CATAPULT_FORCE_Y, 3.0f);
    EXPECT_EQ(tricks.count(TrickType::CatapultLaunch), 1);
    EXPECT_TRUE(runUntil([&] { return navigationState() == tavelorn::FlyState::CODE; }, 30));

    // Back on it: spent, it neither throws him nor counts a trick.
    frames(30);
    putHeroOn(*catapult);
    frames(10);
    EXPECT_NE(navigationState(), tavelorn::CatapultLaunchState::CODE);
    EXPECT_EQ(tricks.count(TrickType::CatapultLaunch), 1);

    // Its segment goes, and its sensor body with it.
    exchangeSegments(2);
    EXPECT_EQ(findOnStage<Catapult>(), nullptr);
    EXPECT_EQ(bodiesOfKind(tavelorn::gameobjects::CatapultObject::CODE), 0);
}

TEST_F(CatapultRunTest, ACrashedHeroLeavesItLoadedAndTheNextTouchFires) {
    Catapult* catapult = startOnCourse();
    ASSERT_NE(catapult, nullptr);
    testsupport::TrickRecorder tricks;
    hero()->crash(true);
    ASSERT_EQ(navigationState(), tavelorn::CrashState::CODE);
    putHeroOn(*catapult);
    frames(10);
    EXPECT_FALSE(catapult->isFired());
    EXPECT_EQ(tricks.count(TrickType::CatapultLaunch), 0);

    for (int tap = 0; tap < 20 && navigationState() == tavelorn::CrashState::CODE; ++tap) {
        hero()->onPressed(true);
        frames(1);
        hero()->onPressed(false);
        frames(1);
    }
    ASSERT_EQ(navigationState(), tavelorn::RunState::CODE);
    // Out of the sensor and back in: a new contact.
    const b2Vec2 at = catapult->getBodies().front()->GetPosition();
    teleportHero(at.x - 15.0f, at.y + 2.0f);
    EXPECT_TRUE(runUntil([&] { return catapult->isFired(); }, 300));
    EXPECT_EQ(tricks.count(TrickType::CatapultLaunch), 1);
}

// Left alone he turns slowly forwards all through the flight and comes down head first; a
// player who holds the screen turns him backwards, lets go when he is upright again and lands
// on his feet.
class CatapultFlightTest : public CatapultRunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CatapultFlightTest, LandsByTheTouchHeldDuringIt) {
    const bool held = GetParam();
    Catapult* catapult = startOnCourse();
    ASSERT_NE(catapult, nullptr);
    testsupport::TrickRecorder tricks;
    ASSERT_TRUE(runUntil([&] { return catapult->isFired(); }, 600));
    ASSERT_TRUE(runUntil([&] { return navigationState() == tavelorn::FlyState::CODE; }, 30));
    if (held) {
        hero()->onPressed(true);
    }
    const bool landed = runUntil(
        [&] {
            if (held && tricks.count(TrickType::Backflip) > 0 && hero()->isPressed()) {
                const float r = hero()->getRotationDegrees();
                if (r < 20.0f || r > 340.0f) {
                    hero()->onPressed(false);
                }
            }
            return navigationState() != tavelorn::FlyState::CODE;
        },
        600);
    ASSERT_TRUE(landed);
    EXPECT_EQ(navigationState() == tavelorn::CrashState::CODE, !held)
        << "landed in state " << navigationState();
    if (held) {
        EXPECT_GE(tricks.count(TrickType::Backflip), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Touch, CatapultFlightTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& touch) {
                             return touch.param ? "Held" : "NoTouch";
                         });

} // namespace
