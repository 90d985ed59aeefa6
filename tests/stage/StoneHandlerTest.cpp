// The boulder's speed rules, its path along the outlines and what it drags and rumbles, in a
// running scene at the fixed 1/60 s frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "StoneFixture.h"
#include "app/events/CrashEvent.h"
#include "app/events/EndGameEvent.h"
#include "app/events/GamePausedEvent.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/MoveStoneEvent.h"
#include "app/events/SaveLifeEvent.h"
#include "app/events/SlowMotionEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStartedEvent.h"
#include "engine/render/sprites/Sprite.h"
#include "hero/Particles.h"
#include "stage/Trail.h"

namespace stonetest {
namespace {

using tavelorn::events::postGameEvent;
namespace events = tavelorn::events;

// Both must equal what a fresh run state gives, because several tests compare speeds with them
// exactly.
constexpr float base_speed = 13.5f;
constexpr float addition = 0.5f;

// Rounds to the nearest frame, so a float difference that lands just under a whole number, such as
// 7.2 - 4.5 seconds, still gives 162 frames and not 161.
int framesFor(float seconds) {
    return static_cast<int>(std::lround(seconds * 60.0f));
}

class StoneHandlerTest : public StoneFixture {};

TEST_F(StoneHandlerTest, StaysStillUntilTwoSecondsAfterTheStartThenRampsToItsBaseSpeed) {
    layFlatGround();
    const engine::Vec2 start = stone_->getStone()->getPosition();
    EXPECT_EQ(stone_->getBaseSpeed(), base_speed);
    frames(60);
    EXPECT_TRUE(stone_->isStonePaused());
    EXPECT_EQ(stone_->getStone()->getPosition(), start);

    postGameEvent(events::GameStartedEvent());
    struct Moment {
        float seconds; // since the start event
        float speed;
        float tolerance;
    };
    // The first moment lies inside the two-second delay. The second is halfway up the five-second
    // ramp, at about 6.75, and the last is just past its end at 7 seconds. A tolerance of 0
    // demands the exact speed.
    const std::vector<Moment> moments = {
        {1.9f, 0.0f, 0.0f}, {2.0f + 2.5f, base_speed / 2.0f, 0.3f}, {7.2f, base_speed, 0.0f}};
    float elapsed = 0.0f;
    for (const Moment& moment : moments) {
        // The moments count from the start event, so only the time since the previous one is run:
        // 114, 156 and 162 frames, 432 in all. They must stay in ascending order.
        frames(framesFor(moment.seconds - elapsed));
        elapsed = moment.seconds;
        EXPECT_NEAR(stone_->getSpeed(), moment.speed, moment.tolerance) << moment.seconds << " s";
        if (moment.seconds < 2.0f) {
            EXPECT_TRUE(stone_->isStonePaused());
            EXPECT_EQ(stone_->getStone()->getPosition(), start);
        }
    }
    EXPECT_FALSE(stone_->isStonePaused());
    EXPECT_GT(stone_->getStone()->getPositionX(), start.x);
}

TEST_F(StoneHandlerTest, TheTutorialHoldsTheStartAndItsEndRampsFromZero) {
    layFlatGround();
    postGameEvent(events::TutorialStartedEvent());
    postGameEvent(events::GameStartedEvent());
    // Eight seconds outlast the delay and the ramp together, so a start that was merely late would
    // show up as a speed above zero.
    frames(framesFor(8.0f));
    EXPECT_TRUE(stone_->isStonePaused());
    EXPECT_EQ(stone_->getSpeed(), 0.0f);

    postGameEvent(events::TutorialEndedEvent());
    EXPECT_FALSE(stone_->isStonePaused());
    EXPECT_FALSE(stone_->isTutorial());
    // The tutorial's end has no two-second delay of its own: 2.5 seconds is already half of the
    // ramp, and the next 2.6 pass its end at 5 seconds.
    frames(framesFor(2.5f));
    EXPECT_NEAR(stone_->getSpeed(), base_speed / 2.0f, 0.3f);
    frames(framesFor(2.6f));
    EXPECT_EQ(stone_->getSpeed(), base_speed);
}

// A run that skips the tutorial still hears its end (the run's scene posts it at once): the
// boulder must wait for the opening pushes all the same.
TEST_F(StoneHandlerTest, ATutorialEndWithoutItsStartLeavesTheBoulderToThePushes) {
    layFlatGround();
    const engine::Vec2 start = stone_->getStone()->getPosition();
    postGameEvent(events::TutorialEndedEvent());
    // No start event has been posted yet, so even after three seconds nothing may have set the
    // boulder going.
    frames(framesFor(3.0f));
    EXPECT_TRUE(stone_->isStonePaused());
    EXPECT_EQ(stone_->getSpeed(), 0.0f);
    EXPECT_EQ(stone_->getStone()->getPosition(), start);

    postGameEvent(events::GameStartedEvent());
    // Two seconds of delay and five of ramp, with a tenth of a second to spare so that the speed
    // can be compared exactly.
    frames(framesFor(2.0f + 5.1f));
    EXPECT_EQ(stone_->getSpeed(), base_speed);
}

TEST_F(StoneHandlerTest, ATutorialStartedDuringTheDelayKeepsTheBoulderStill) {
    layFlatGround();
    postGameEvent(events::GameStartedEvent());
    // One second in, the start is still waiting out its delay, which is the state the tutorial
    // event has to interrupt.
    frames(60);
    postGameEvent(events::TutorialStartedEvent());
    // Runs well past the moment the delay would have ended, so a start that survived the tutorial
    // event would be seen.
    frames(framesFor(6.0f));
    EXPECT_TRUE(stone_->isStonePaused());
    EXPECT_EQ(stone_->getSpeed(), 0.0f);
}

// Settled on flat ground the boulder covers its speed in units every 60 frames, sunk 0.7 units
// below resting on the outline.
TEST_F(StoneHandlerTest, ChasesAtItsSpeedAlongTheOutline) {
    for (float speed : {base_speed, 16.0f, 30.0f}) {
        SCOPED_TRACE(speed);
        // Each speed gets a new boulder, so no position, outline or trail carries over from the
        // case before. Only the run state is shared.
        stone_->removeFromParent();
        stone_ = tavelorn::StoneHandler::create(nullptr, state_);
        scene_->addChild(stone_);
        layFlatGround();
        roll(speed);
        // The first second lets the boulder settle onto the outline; the distance is measured over
        // the second one. At rest its centre is at 3.84 - 0.7 = 3.14.
        frames(60);
        const float x0 = stone_->getStone()->getPositionX();
        frames(60);
        EXPECT_NEAR(stone_->getStone()->getPositionX() - x0, speed, speed * 0.01f);
        EXPECT_NEAR(stone_->getStone()->getPositionY(), stone_size / 2.0f - 0.7f, 0.05f);
        EXPECT_FLOAT_EQ(stone_->getGroundOffset(), stone_size / 2.0f - 0.7f);
    }
}

// Calls update() directly to choose the frame time. Thirty updates of 1/30 s last as long as sixty
// of 1/60 s but must cover only half the distance, since the step goes by the number of updates.
TEST_F(StoneHandlerTest, StepsAFixedAmountAFrameWhateverTheFrameTime) {
    layFlatGround();
    roll(base_speed);
    for (int i = 0; i < 60; ++i) {
        stone_->update(1.0f / 60.0f);
    }
    const float x0 = stone_->getStone()->getPositionX();
    for (int i = 0; i < 60; ++i) {
        stone_->update(1.0f / 60.0f);
    }
    const float atSixty = stone_->getStone()->getPositionX() - x0;
    const float x1 = stone_->getStone()->getPositionX();
    for (int i = 0; i < 30; ++i) {
        stone_->update(1.0f / 30.0f);
    }
    const float atThirty = stone_->getStone()->getPositionX() - x1;
    EXPECT_NEAR(atThirty, atSixty / 2.0f, atSixty * 0.01f);
}

// Each crash restarts the twenty seconds, and the whole count then drops at once rather than crash
// by crash. Three crashes give 13.5 + 3 * 0.5 = 15.
TEST_F(StoneHandlerTest, CrashesAddTheRunsAdditionEachAndTwentySecondsLaterItFallsBack) {
    struct Case {
        int crashes;
        float gap; // seconds between crashes
    };
    // The last case puts crashes a quarter of a second apart, closer than the 1.1 seconds allowed
    // below for a speed change, so the additions must add up even when changes overlap.
    for (const Case& c : {Case{1, 0.0f}, Case{3, 2.0f}, Case{3, 0.25f}}) {
        SCOPED_TRACE(testing::Message() << c.crashes << " crashes " << c.gap << " s apart");
        stone_->removeFromParent();
        stone_ = tavelorn::StoneHandler::create(nullptr, state_);
        scene_->addChild(stone_);
        layFlatGround();
        roll(base_speed);
        for (int i = 0; i < c.crashes; ++i) {
            if (i > 0) {
                frames(framesFor(c.gap));
            }
            postGameEvent(events::CrashEvent(12));
        }
        EXPECT_EQ(stone_->getCrashCount(), c.crashes);
        frames(framesFor(1.1f));
        EXPECT_FLOAT_EQ(stone_->getSpeed(), base_speed + addition * static_cast<float>(c.crashes));
        // Now 19.6 seconds after the last crash. With crashes 2 seconds apart the first is 23.6
        // seconds old, yet it must still count.
        frames(framesFor(18.5f));
        EXPECT_EQ(stone_->getCrashCount(), c.crashes);
        // The first half second passes the twenty-second mark, at 20.1 seconds; the other 1.1 let
        // the speed come back down to its base.
        frames(framesFor(0.5f + 1.1f));
        EXPECT_EQ(stone_->getCrashCount(), 0);
        EXPECT_FLOAT_EQ(stone_->getSpeed(), base_speed);
    }
}

TEST_F(StoneHandlerTest, CrashesDuringTheTutorialDoNotSpeedItUp) {
    layFlatGround();
    postGameEvent(events::TutorialStartedEvent());
    // Set by hand because the tutorial holds the start; the crash then has a running speed that it
    // could wrongly raise.
    stone_->setSpeed(base_speed);
    postGameEvent(events::CrashEvent(3));
    frames(framesFor(1.5f));
    EXPECT_EQ(stone_->getCrashCount(), 0);
    EXPECT_EQ(stone_->getSpeed(), base_speed);
}

TEST_F(StoneHandlerTest, ASavedLifeReturnsItToItsBaseSpeed) {
    layFlatGround();
    roll(base_speed);
    postGameEvent(events::CrashEvent(3));
    // Longer than a speed change takes, so each crash has its full effect before the next event.
    frames(framesFor(1.5f));
    postGameEvent(events::CrashEvent(3));
    frames(framesFor(1.5f));
    ASSERT_FLOAT_EQ(stone_->getSpeed(), base_speed + 2.0f * addition);
    // The count and the time since the crash are cleared at once, while the speed is given 1.1
    // seconds to return.
    postGameEvent(events::SaveLifeEvent());
    EXPECT_EQ(stone_->getCrashCount(), 0);
    EXPECT_EQ(stone_->getTimeSinceCrash(), 0.0f);
    frames(framesFor(1.1f));
    EXPECT_FLOAT_EQ(stone_->getSpeed(), base_speed);
}

TEST_F(StoneHandlerTest, TheEndOfTheRunSlowsItToAStopAndThenPausesTheTrail) {
    layFlatGround();
    roll(base_speed);
    frames(30);
    postGameEvent(events::EndGameEvent());
    EXPECT_FALSE(stone_->getRumble()->isVisible());
    // Halfway through a slowdown of three seconds. The trail must still be running here, as it is
    // paused only once the boulder has stopped; the rumble is hidden straight away.
    frames(framesFor(1.5f));
    EXPECT_NEAR(stone_->getSpeed(), base_speed / 2.0f, 0.3f);
    EXPECT_FALSE(stone_->getTrail()->isTrailPaused());
    frames(framesFor(1.6f));
    EXPECT_EQ(stone_->getSpeed(), 0.0f);
    EXPECT_TRUE(stone_->getTrail()->isTrailPaused());
}

TEST_F(StoneHandlerTest, PauseHoldsTheBoulderAndItsTrailUntilResumed) {
    layFlatGround();
    roll(base_speed);
    // Lets the boulder move off first, so that the position and point count held below come from a
    // run in progress.
    frames(30);
    postGameEvent(events::GamePausedEvent());
    const engine::Vec2 held = stone_->getStone()->getPosition();
    const size_t points = stone_->getTrail()->getPointCount();
    frames(60);
    EXPECT_EQ(stone_->getStone()->getPosition(), held);
    EXPECT_TRUE(stone_->getTrail()->isTrailPaused());
    EXPECT_EQ(stone_->getTrail()->getPointCount(), points);

    postGameEvent(events::GameResumedEvent());
    frames(10);
    EXPECT_GT(stone_->getStone()->getPositionX(), held.x);
    EXPECT_FALSE(stone_->getTrail()->isTrailPaused());
}

// The event carries on or off, a duration in seconds and a factor for the step: with 0.1 the usual
// 1/60 becomes 0.1/60.
TEST_F(StoneHandlerTest, SlowMotionShortensTheStepForItsDurationOrUntilSwitchedOff) {
    struct Case {
        const char* name;
        bool switchedOff; // an off event right after the on event
        int frames;
        float step;
    };
    // With a duration of one second, 30 frames fall inside it and 62 just outside. The off event
    // must restore the full step long before that.
    const std::vector<Case> cases = {
        {"during", false, 30, 0.1f / 60.0f},
        {"after its duration", false, 62, 1.0f / 60.0f},
        {"switched off", true, 2, 1.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layFlatGround();
        roll(base_speed);
        frames(2);
        postGameEvent(events::SlowMotionEvent(true, 1.0f, 0.1f));
        if (c.switchedOff) {
            frames(1);
            postGameEvent(events::SlowMotionEvent(false, 0.0f, 0.1f));
        }
        frames(c.frames);
        EXPECT_FLOAT_EQ(stone_->getTimeStep(), c.step);
        // The cases share one boulder, so slow motion still running after the first must be ended
        // here, with a frame for it to take effect, or it would leak into the next.
        postGameEvent(events::SlowMotionEvent(false, 0.0f, 0.1f));
        frames(1);
    }
}

TEST_F(StoneHandlerTest, APushRocksTheSpriteBackAndForth) {
    layFlatGround();
    const engine::Vec2 start = stone_->getStone()->getPosition();
    postGameEvent(events::MoveStoneEvent());
    frames(30);
    EXPECT_NEAR(stone_->getStone()->getRotation(), -10.0f, 0.01f);
    EXPECT_NEAR(stone_->getStone()->getPositionX(), start.x - 0.2f, 1e-4f);
    frames(30);
    EXPECT_NEAR(stone_->getStone()->getRotation(), 0.0f, 0.01f);
    EXPECT_NEAR(stone_->getStone()->getPositionX(), start.x, 1e-4f);
}

// With a boulder 7.68 across and the hero at (10, 4), the centre lands at x 10 - 2.56 = 7.44 and y
// 4 + 3.84 - 2.3 = 5.54. The trail starts from that same point.
TEST_F(StoneHandlerTest, StartsJustBehindAndBelowTheHero) {
    stone_->setStartingPosition({10.0f, 4.0f});
    EXPECT_FLOAT_EQ(stone_->getStone()->getPositionX(), 10.0f - stone_size / 3.0f);
    EXPECT_FLOAT_EQ(stone_->getStone()->getPositionY(), 4.0f + stone_size / 2.0f - 2.3f);
    EXPECT_EQ(stone_->getTrail()->getHeadPosition(), stone_->getStone()->getPosition());
    EXPECT_TRUE(stone_->getTrail()->isStarted());
}

// The oldest outline is a probe at height 50 starting at x 10; behind it lies flat ground from
// x -20, whose first aimed-at point ahead of the boulder is (0, 0). Only every 10th point
// below the count minus 10 is looked at, and an outline of exactly 10 points never.
TEST_F(StoneHandlerTest, AimsAtEveryTenthPointAheadAndNeverAtTenPointOutlines) {
    struct Case {
        float probeX;
        int probePoints;
        engine::Vec2 target;
    };
    // The boulder starts at x -2.56. From x -9, 21 or 30 points offer only indices 0 and 10, at x
    // -9 and -4, both behind it, so the flat ground is used. With 31 points index 20 counts too,
    // at x 1 and height 50.
    const std::vector<Case> cases = {
        {10.0f, 10, {0.0f, 0.0f}},   {10.0f, 5, {0.0f, 0.0f}},  {10.0f, 11, {10.0f, 50.0f}},
        {10.0f, 20, {10.0f, 50.0f}}, {-9.0f, 21, {0.0f, 0.0f}}, {-9.0f, 30, {0.0f, 0.0f}},
        {-9.0f, 31, {1.0f, 50.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.probePoints << " points from " << c.probeX);
        stone_->removeFromParent();
        stone_ = tavelorn::StoneHandler::create(nullptr, state_);
        scene_->addChild(stone_);
        stone_->push(flatSegment(c.probeX, c.probePoints, 50.0f));
        stone_->push(flatSegment(-20.0f, 200));
        stone_->setStartingPosition({0.0f, 0.0f});
        roll(base_speed);
        // A single frame is enough to choose the first target, before the boulder has moved far
        // enough to aim at a later one.
        frames(1);
        EXPECT_EQ(stone_->getTarget(), c.target);
    }
}

// Both outlines cover the same stretch and differ only in height, so a target at y 0 shows that
// pop() removed the older one, at 50.
TEST_F(StoneHandlerTest, AimsAtTheNewestOutlinesOnceTheOldestIsPopped) {
    stone_->push(flatSegment(-20.0f, 200, 50.0f));
    stone_->push(flatSegment(-20.0f, 200));
    stone_->setStartingPosition({0.0f, 0.0f});
    stone_->pop();
    ASSERT_EQ(stone_->getComponents().size(), 1u);
    roll(base_speed);
    frames(1);
    EXPECT_EQ(stone_->getTarget(), engine::Vec2(0.0f, 0.0f));
    stone_->pop();
    stone_->pop(); // one too many is ignored
    EXPECT_TRUE(stone_->getComponents().empty());
}

// The first point lies 32.56 units ahead of the boulder's start at x -2.56. The jump lands on the
// outline point itself, without the usual ground offset, and uses up the target.
TEST_F(StoneHandlerTest, ATargetMoreThanTwentyAheadIsJumpedTo) {
    stone_->push(flatSegment(30.0f, 100));
    stone_->setStartingPosition({0.0f, 0.0f});
    roll(base_speed);
    frames(1);
    EXPECT_EQ(stone_->getStone()->getPosition(), engine::Vec2(30.0f, 0.0f));
    EXPECT_FALSE(stone_->hasTarget());
}

TEST_F(StoneHandlerTest, TheTrailHeadRidesAboveTheBoulderAndThePointsFollowBehind) {
    layFlatGround();
    roll(base_speed);
    frames(90);
    const engine::Vec2 stone = stone_->getStone()->getPosition();
    const tavelorn::Trail* trail = stone_->getTrail();
    EXPECT_EQ(trail->getHeadPosition(),
              engine::Vec2(stone.x, stone.y + stone_->getHalfWidth() * 2.2f));
    EXPECT_FLOAT_EQ(trail->getStroke(), 3.0f * stone_size);
    EXPECT_EQ(trail->getCapacity(), 362u);
    // Also keeps the index of the last point below from wrapping round on an empty trail.
    ASSERT_GT(trail->getPointCount(), 60u);
    // Points are stored oldest first, so on flat ground x must rise strictly from one to the next,
    // and the newest may not be ahead of the boulder's centre.
    for (size_t i = 1; i < trail->getPointCount(); ++i) {
        EXPECT_LT(trail->getPoints()[i - 1].x, trail->getPoints()[i].x);
    }
    EXPECT_LE(trail->getPoints()[trail->getPointCount() - 1].x, stone.x);
    EXPECT_EQ(trail->getLocalZOrder(), -1);
}

TEST_F(StoneHandlerTest, TheRumbleSitsUnderTheBoulderAndSpeedsUpWithIt) {
    const tavelorn::Particles* rumble = stone_->getRumble();
    ASSERT_NE(rumble, nullptr);
    EXPECT_EQ(rumble->getLocalZOrder(), -2);
    EXPECT_FLOAT_EQ(rumble->getScale(), 0.02f);
    EXPECT_EQ(rumble->getPositionType(), engine::ParticleSystem::PositionType::GROUPED);
    EXPECT_EQ(rumble->getSpeed(), 0.0f);

    struct Case {
        float speed;
        float particleSpeed;
    };
    // Particles move at a quarter of the boulder's speed, up to 350: 13.5 gives 3.375, 1400 just
    // reaches the limit, and 2000 would give 500 but is held at 350.
    for (const Case& c :
         {Case{base_speed, base_speed * 0.25f}, Case{1400.0f, 350.0f}, Case{2000.0f, 350.0f}}) {
        SCOPED_TRACE(c.speed);
        layFlatGround();
        roll(c.speed);
        frames(2);
        const engine::Vec2 stone = stone_->getStone()->getPosition();
        EXPECT_FLOAT_EQ(rumble->getSpeed(), c.particleSpeed);
        frames(1);
        // Placed at the start of a frame, from where the boulder was.
        EXPECT_EQ(rumble->getPosition(), engine::Vec2(stone.x, stone.y - 1.5f));
    }
}

TEST_F(StoneHandlerTest, TheBoulderRollsForwardAsItGoes) {
    layFlatGround();
    roll(base_speed);
    // The first frame gets the boulder rolling; the turn is measured over the second, where 13.5 *
    // 200 / 60 * 0.1 gives 4.5 degrees.
    frames(1);
    const float r = stone_->getStone()->getRotation();
    frames(1);
    EXPECT_NEAR(stone_->getStone()->getRotation() - r, base_speed * 200.0f / 60.0f * 0.1f, 1e-3f);
}

} // namespace
} // namespace stonetest
