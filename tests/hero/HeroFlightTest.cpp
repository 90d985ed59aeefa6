// The hero in the air: turning while the screen is held, the back-flip it earns and the sprint
// that rewards it, and how he comes down (run, roll, or on his head).

#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include "HeroWorld.h"
#include "app/events/TrickEvent.h"
#include "hero/states/CatapultLaunchState.h"
#include "hero/states/CrashState.h"
#include "hero/states/FlyState.h"
#include "hero/states/RollState.h"
#include "hero/states/RunState.h"
#include "hero/states/SprintState.h"

namespace tavelorn::testing {
namespace {

// Most tests force the flight state rather than jump, so that height and rotation are chosen
// exactly.
class HeroFlightTest : public HeroWorld {
protected:
    /// Running, then high in the air and flying.
    void launch(float height = 200.0f) {
        startRunning();
        hero->setPosition(0.0f, height);
        // Body and wheel are separate bodies held by a joint, so both must be stopped for the fall
        // to start from rest.
        for (b2Body* body : {hero->getBody(), hero->getPhysicsWheel()}) {
            body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        }
        hero->getNavigationStateMachine()->forceState<FlyState>();
    }
    // Counts only back-flips, as other tricks are posted under the same event code.
    int backflips() const {
        int n = 0;
        for (int trick : events->values(events::TrickEvent::CODE)) {
            n += trick == int(events::TrickType::Backflip) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(HeroFlightTest, HoldingTheScreenTurnsHimBackwardsIntoABackflip) {
    stats->rotation = 3.0f;
    // Held, he turns back 3 degrees a frame from 0, which wraps to 360: 10 frames give 360 - 30 =
    // 330, and 101 give 360 - 303 = 57. Exactly 300 degrees, after 100 frames, are not yet enough.
    // Not held, he tips forward half a degree a frame: 10 frames give 5 and 150 give 75.
    const struct {
        bool held;
        int frames;
        float rotation;
        int backflips;
    } cases[] = {
        {true, 10, 330.0f, 0},
        // 300 degrees back make a back-flip: the 101st frame passes them.
        {true, 100, 60.0f, 0},
        {true, 101, 57.0f, 1},
        {false, 10, 5.0f, 0},
        {false, 150, 75.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.held ? "held " : "free ") << c.frames);
        launch();
        events->posted.clear();
        hero->onPressed(c.held);
        frames(c.frames);
        // The release comes after the last frame, so it does not change the angle being checked.
        hero->onPressed(false);
        // A landing would reset the turn, so the start must be high enough for the longest case of
        // 150 frames.
        ASSERT_EQ(navigation(), FlyState::CODE);
        EXPECT_NEAR(hero->getRotationDegrees(), c.rotation, 1e-3f);
        EXPECT_NEAR(hero->getFigureRotation(), c.rotation, 1e-3f);
        EXPECT_EQ(backflips(), c.backflips);
        EXPECT_EQ(hero->isTrickCompleted(), c.backflips > 0);
    }
}

TEST_F(HeroFlightTest, ABackflipIsRewardedWithASprintOnLanding) {
    launch(6.0f);
    // The trick is reported directly, so this short fall need not last through a whole turn.
    hero->dispatchBackflipTrick();
    EXPECT_EQ(backflips(), 1);
    // Stops at the landing or after 120 frames; a hero still in the air then fails the next check.
    for (int i = 0; i < 120 && navigation() == FlyState::CODE; ++i) {
        frames(1);
    }
    EXPECT_EQ(navigation(), RunState::CODE);
    EXPECT_EQ(abilities(), SprintState::CODE);
    // The landing uses up the reward, so the next one does not bring another sprint.
    EXPECT_FALSE(hero->isTrickCompleted());
}

TEST_F(HeroFlightTest, ANewFlightForgetsAnUnfinishedTurn) {
    launch();
    hero->onPressed(true);
    // The turn rate is left at its default, which has to exceed 2 degrees a frame for the check
    // below to hold.
    frames(50);
    ASSERT_GT(hero->getBackflipRotation(), 100.0f);
    // Going through a run makes him enter the flight state anew, and entering it is what clears
    // the turn.
    hero->getNavigationStateMachine()->forceState<RunState>();
    hero->getNavigationStateMachine()->forceState<FlyState>();
    EXPECT_EQ(hero->getBackflipRotation(), 0.0f);
}

TEST_F(HeroFlightTest, AHighFallEndsInARollALowOneInARun) {
    const struct {
        float height;
        int landing;
    } cases[] = {{3.0f, RunState::CODE}, {8.0f, RunState::CODE}, {30.0f, RollState::CODE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        launch(c.height);
        int frame = 0;
        // One frame at a time, to catch the state he lands in: a roll gives way to a run within
        // the next two frames and would be missed by a longer step.
        while (navigation() == FlyState::CODE && frame < 300) {
            frames(1);
            ++frame;
        }
        EXPECT_EQ(navigation(), c.landing);
        // Even after the fall from 30 the greatest height must be cleared, or the next low landing
        // would count as a high one.
        EXPECT_LT(hero->getMaxFlightHeight(), 1.0f) << "forgotten on landing";
        frames(2);
        EXPECT_EQ(navigation(), RunState::CODE) << "a roll runs on";
    }
}

TEST_F(HeroFlightTest, LandingTurnedOverCrashesHim) {
    // Both right angles still count as upright: 90 and 270 land well, while 91 and 269 crash.
    const struct {
        float rotation;
        bool crashes;
    } cases[] = {{0.0f, false},  {60.0f, false}, {90.0f, false},  {91.0f, true},
                 {180.0f, true}, {269.0f, true}, {270.0f, false}, {330.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        // A crash in one case must not carry over into the next, so each begins with makeHero.
        makeHero();
        startRunning();
        hero->getNavigationStateMachine()->forceState<FlyState>();
        hero->onRotationUpdated(c.rotation);
        // Leaving the ground is reported first, so that the second report is a change from air to
        // ground, which is a landing.
        hero->onGroundContact(false);
        hero->onGroundContact(true);
        EXPECT_EQ(navigation() == CrashState::CODE, c.crashes);
    }
}

// The landing check on its own: only a flight ends on his head, and only turned past a right
// angle either way from the ground.
TEST_F(HeroFlightTest, CheckAngleCrashesOnlyAFlightTurnedOver) {
    const struct {
        bool flying; // else running
        float rotation;
        bool crashes;
    } cases[] = {{true, 45.0f, false},
                 {true, 90.5f, true},
                 {true, 200.0f, true},
                 {true, 300.0f, false},
                 {false, 180.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.flying << " " << c.rotation);
        makeHero();
        startRunning();
        if (c.flying) {
            hero->getNavigationStateMachine()->forceState<FlyState>();
        }
        hero->onRotationUpdated(c.rotation);
        hero->onGroundContact(false);
        // The run is forced after the ground report, so that he is running when the angle is
        // checked, whatever the loss of ground did to his state.
        if (!c.flying) {
            hero->getNavigationStateMachine()->forceState<RunState>();
        }
        // The check does not only answer: when it returns true it has already put him in the crash
        // state, with no frame in between.
        EXPECT_EQ(hero->checkAngle(), c.crashes);
        EXPECT_EQ(navigation() == CrashState::CODE, c.crashes);
    }
}

// A catapult reaches the hero through what the contact rules know of him.
TEST_F(HeroFlightTest, ACatapultThrowsHimThroughTheContactFace) {
    makeHero();
    startRunning();
    // The contact rules hold the hero only by this base type, so the call goes through it to show
    // that the launch reaches the real hero.
    HeroContacts& contacts = *hero;
    contacts.onCatapultLaunch();
    EXPECT_EQ(navigation(), CatapultLaunchState::CODE);
    // Read without running a frame: the upward speed is there as soon as the call returns.
    EXPECT_GT(hero->getBody()->GetLinearVelocity().y, 0.0f);
}

} // namespace
} // namespace tavelorn::testing
