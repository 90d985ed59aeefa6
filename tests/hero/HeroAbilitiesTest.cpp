// What the hero's moves cost: jumps and slides are free, a sprint and a double jump take a full
// adrenaline bar, which refills over time and with a pick-up.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_wheel_joint.h>

#include <string>

#include "HeroWorld.h"
#include "app/events/AdrenalineCollectedEvent.h"
#include "app/events/TrickEvent.h"
#include "app/events/TutorialStartedEvent.h"
#include "engine/render/shapes/MotionStreak.h"
#include "hero/states/DoubleJumpState.h"
#include "hero/states/FlyState.h"
#include "hero/states/IdleState.h"
#include "hero/states/JumpState.h"
#include "hero/states/RunState.h"
#include "hero/states/SlideState.h"
#include "hero/states/SprintState.h"

namespace tavelorn::testing {
namespace {

// Each test picks a starting bar level, makes one move and reads the result from the hero, his
// state machines and the recorded events.
class HeroAbilitiesTest : public HeroWorld {
protected:
    /// Running with the adrenaline bar at `level`, reached by draining it and one refill.
    void runWithAdrenaline(float level) {
        // One refill adds exactly this much to an empty bar, so a rate of 99.9 gives a bar of
        // 99.9.
        stats->adrenalineRegeneration = level;
        makeHero();
        startRunning();
        // The tutorial's start empties the bar, which makes the single refill below the whole of
        // its content.
        events::postGameEvent(events::TutorialStartedEvent());
        ASSERT_EQ(hero->getAdrenaline(), 0.0f);
        // A refill comes once a second; the extra frame makes sure the first has happened, while
        // the second is still far off.
        frames(framesFor(1.0f) + 1);
        ASSERT_FLOAT_EQ(hero->getAdrenaline(), level);
        // With refills off, a later change of the bar can only come from the move under test.
        stats->adrenalineRegeneration = 0.0f;
        events->posted.clear();
    }
};

enum class Move { Jump, Slide, Sprint, DoubleJump };

// One move tried from one navigation state. A free move and a refused one both leave the abilities
// idle, so the navigation checks in the switch tell a jump or slide that worked from one that did
// nothing.
struct CostCase {
    const char* what;
    Move move;
    float adrenaline;
    int navigationBefore; // Run, Jump or Fly
    float adrenalineAfter;
    int abilityAfter;
    int trick; // the trick posted, or -1
};

// The 99.9 rows show that the price is a full bar and that a refused move takes nothing. The
// flying rows show that a full bar does not help in the air, although a double jump is still
// allowed in the jump state.
TEST_F(HeroAbilitiesTest, SprintAndDoubleJumpSpendAFullBarJumpAndSlideAreFree) {
    const int none = -1;
    const CostCase cases[] = {
        {"jump", Move::Jump, 50.0f, RunState::CODE, 50.0f, IdleState::CODE, none},
        {"slide", Move::Slide, 50.0f, RunState::CODE, 50.0f, IdleState::CODE, none},
        {"sprint, full", Move::Sprint, 100.0f, RunState::CODE, 0.0f, SprintState::CODE,
         int(events::TrickType::Sprint)},
        {"sprint, 99.9", Move::Sprint, 99.9f, RunState::CODE, 99.9f, IdleState::CODE, none},
        {"sprint, flying", Move::Sprint, 100.0f, FlyState::CODE, 100.0f, IdleState::CODE, none},
        {"double jump, full", Move::DoubleJump, 100.0f, RunState::CODE, 0.0f, DoubleJumpState::CODE,
         int(events::TrickType::DoubleJump)},
        {"double jump at take-off", Move::DoubleJump, 100.0f, JumpState::CODE, 0.0f,
         DoubleJumpState::CODE, int(events::TrickType::DoubleJump)},
        {"double jump, 99.9", Move::DoubleJump, 99.9f, RunState::CODE, 99.9f, IdleState::CODE,
         none},
        {"double jump, flying", Move::DoubleJump, 100.0f, FlyState::CODE, 100.0f, IdleState::CODE,
         none},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.what);
        runWithAdrenaline(c.adrenaline);
        // The take-off is reached by a real jump, the flight by forcing the state; a running hero
        // is left as he is.
        if (c.navigationBefore == JumpState::CODE) {
            hero->onJump();
        } else if (c.navigationBefore == FlyState::CODE) {
            hero->getNavigationStateMachine()->forceState<FlyState>();
        }
        ASSERT_EQ(navigation(), c.navigationBefore);
        switch (c.move) {
        case Move::Jump:
            hero->onJump();
            EXPECT_EQ(navigation(), JumpState::CODE);
            break;
        case Move::Slide:
            hero->onSlide();
            EXPECT_EQ(navigation(), SlideState::CODE);
            break;
        case Move::Sprint:
            hero->onSprint();
            break;
        case Move::DoubleJump:
            hero->onDoubleJump();
            break;
        }
        EXPECT_FLOAT_EQ(hero->getAdrenaline(), c.adrenalineAfter);
        EXPECT_EQ(abilities(), c.abilityAfter);
        // The list was emptied before the move, so a trick found here was posted by the move
        // itself.
        const std::vector<int> tricks = events->values(events::TrickEvent::CODE);
        if (c.trick == none) {
            EXPECT_TRUE(tricks.empty());
        } else {
            EXPECT_EQ(tricks, std::vector<int>{c.trick});
        }
    }
}

TEST_F(HeroAbilitiesTest, ADoubleJumpThrowsHimUpEvenAtTakeOff) {
    const struct { bool atTakeOff; } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atTakeOff ? "at take-off" : "running");
        runWithAdrenaline(100.0f);
        if (c.atTakeOff) {
            hero->onJump();
        }
        hero->onDoubleJump();
        // The expected speed is scaled by the mass of body and wheel together over that of the
        // body alone: were the wheel a quarter of the body's mass, the factor would be 1.25. Both
        // cases expect the same figure, so the speed of a jump just begun must not be added to it.
        EXPECT_NEAR(hero->getBody()->GetLinearVelocity().y,
                    (stats->doubleJumpForceY + 1.8f) *
                        (hero->getBody()->GetMass() + hero->getPhysicsWheel()->GetMass()) /
                        hero->getBody()->GetMass(),
                    0.01f)
            << "the take-off's upward speed is replaced";
    }
}

TEST_F(HeroAbilitiesTest, ASprintRunsHalfAsFastAgainForItsDuration) {
    // Set before the helper builds the hero, so that he has this duration from the start.
    stats->SPRINT_DURATION = 1.0f;
    runWithAdrenaline(100.0f);
    hero->onSprint();
    // 0.9 s is inside the 1 s sprint; the 0.2 s run further down brings the total to 1.1 s, just
    // past its end.
    frames(framesFor(0.9f));
    EXPECT_EQ(abilities(), SprintState::CODE);
    EXPECT_FLOAT_EQ(hero->getPhysicsJoint()->GetMotorSpeed(), gameState->getHeroSpeed() * 1.5f);
    EXPECT_TRUE(hero->getMotionStreak()->isVisible());
    frames(framesFor(0.2f));
    EXPECT_EQ(abilities(), IdleState::CODE);
    EXPECT_FALSE(hero->getMotionStreak()->isVisible());
    // The motor speed is checked one frame after the sprint is seen to be over, which leaves the
    // run a frame to set its normal speed again.
    frames(1);
    EXPECT_FLOAT_EQ(hero->getPhysicsJoint()->GetMotorSpeed(), gameState->getHeroSpeed());
}

TEST_F(HeroAbilitiesTest, AdrenalineRefillsEverySecondAndAtOnceWithAPickUp) {
    runWithAdrenaline(0.0f);
    // Changing the stats after the hero is made is enough here: he reads the new rate at the next
    // refill.
    stats->adrenalineRegeneration = 30.0f;
    frames(framesFor(1.0f));
    EXPECT_FLOAT_EQ(hero->getAdrenaline(), 30.0f);
    // Three more refills would make 30 + 90 = 120, so this also checks the upper limit.
    frames(framesFor(3.0f));
    EXPECT_FLOAT_EQ(hero->getAdrenaline(), 100.0f) << "the bar holds 100";
    // Empties the bar again. No frame runs before the last check, so the 100 there comes from the
    // pick-up and not from a timed refill.
    events::postGameEvent(events::TutorialStartedEvent());
    events::postGameEvent(events::AdrenalineCollectedEvent());
    EXPECT_FLOAT_EQ(hero->getAdrenaline(), 100.0f);
}

TEST_F(HeroAbilitiesTest, OneSlideYieldsOneSlideTrick) {
    startRunning();
    hero->onSlide();
    hero->dispatchSlideTrick();
    // The second call belongs to the same slide and must post nothing.
    hero->dispatchSlideTrick();
    EXPECT_EQ(events->values(events::TrickEvent::CODE),
              std::vector<int>{int(events::TrickType::SlideThru)});
    // He has to leave the slide state first, or the next call would not begin a new slide.
    hero->getNavigationStateMachine()->forceState<RunState>();
    hero->onSlide();
    hero->dispatchSlideTrick();
    EXPECT_EQ(events->count(events::TrickEvent::CODE), 2) << "a new slide, a new trick";
}

} // namespace
} // namespace tavelorn::testing
