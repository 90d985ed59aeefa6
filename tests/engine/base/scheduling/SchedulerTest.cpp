/*
 * Pins down when the scheduler calls what it was given: keyed timers, per-frame updates, pausing,
 * cancelling and time scale. The standalone tests drive a scheduler of their own, mostly in steps
 * of 1/60 s, so the expected frames can be counted by hand; the last two go through nodes in a
 * running scene. Callbacks are tied to a target address. One update() runs the per-frame updates
 * before the timers, an order that the tests with changes in mid-frame depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EngineFixture.h"
#include "engine/base/scheduling/Scheduler.h"

namespace {

using engine::Scheduler;
using enginetest::EngineTest;
using enginetest::ProbeNode;

constexpr float frame = 1.0f / 60.0f;

using SchedulerTest = EngineTest;

// A scheduler of its own, for rules that need no node.
class StandaloneSchedulerTest : public ::testing::Test {
protected:
    void run(int frames, float dt = frame) {
        for (int i = 0; i < frames; ++i) {
            scheduler.update(dt);
        }
    }

    Scheduler scheduler;
    int owner = 0; // any address serves as a target
    const void* target = &owner;
};

TEST_F(StandaloneSchedulerTest, KeyedCallbacksFireOnTheirSchedule) {
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        std::vector<int> firingFrames;
    };
    // A repeat count of n means n + 1 calls. A delay takes the place of the first interval: with
    // delay 1, interval 0.5 and repeat 2 the calls come at 1.0, 1.5 and 2.0 s, which are frames
    // 60, 90 and 120. Adding up rounded 1/60 steps must not shift a firing by a frame.
    const std::vector<Case> cases = {
        {"every half second", 0.5f, Scheduler::REPEAT_FOREVER, 0.0f, 91, {30, 60, 90}},
        {"every frame", 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, 3, {1, 2, 3}},
        {"repeat 1 means two calls", 0.25f, 1, 0.0f, 60, {15, 30}},
        {"delay then interval", 0.5f, 2, 1.0f, 200, {60, 90, 120}},
        {"once after a delay", 0.0f, 0, 2.0f, 200, {120}},
        {"two seconds at 1/60 is 120 frames",
         2.0f,
         Scheduler::REPEAT_FOREVER,
         0.0f,
         240,
         {120, 240}},
    };
    for (const Case& c : cases) {
        Scheduler local;
        std::vector<int> fired;
        int current = 0;
        // The callback captures the loop counter by reference, so it records the frame in which it
        // was called.
        local.schedule([&](float) { fired.push_back(current); }, target, c.interval, c.repeat,
                       c.delay, false, "key");
        for (current = 1; current <= c.frames; ++current) {
            local.update(frame);
        }
        EXPECT_EQ(fired, c.firingFrames) << c.what;
    }
}

TEST_F(StandaloneSchedulerTest, AFrameLongerThanTheIntervalFiresOncePerInterval) {
    std::vector<float> values;
    // 1.1 s holds four whole intervals, so one update makes four calls, each given the interval
    // 0.25 and not the frame's 1.1.
    scheduler.schedule([&](float dt) { values.push_back(dt); }, target, 0.25f, false, "key");
    scheduler.update(1.1f);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}));
    scheduler.update(0.15f); // the 0.1 left over plus this reaches the fifth
    EXPECT_EQ(values.size(), 5u);
}

TEST_F(StandaloneSchedulerTest, UpdatesRunInPriorityOrderThenInOrderOfScheduling) {
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0, d = 0;
    scheduler.scheduleUpdate(&a, 5, false, [&](float) { order.push_back("a5"); });
    scheduler.scheduleUpdate(&b, -1, false, [&](float) { order.push_back("b-1"); });
    scheduler.scheduleUpdate(&c, 5, false, [&](float) { order.push_back("c5"); });
    scheduler.scheduleUpdate(&d, 0, false, [&](float) { order.push_back("d0"); });
    scheduler.update(frame);
    // Lower numbers run first; a and c share priority 5 and keep the order in which they were
    // scheduled.
    EXPECT_EQ(order, (std::vector<std::string>{"b-1", "d0", "a5", "c5"}));
}

TEST_F(StandaloneSchedulerTest, TimeScaleScalesEveryDtAndZeroFreezesTime) {
    float updateDt = 0.0f;
    int timerCalls = 0;
    scheduler.scheduleUpdate(target, 0, false, [&](float dt) { updateDt = dt; });
    scheduler.schedule([&](float) { ++timerCalls; }, target, 1.0f, false, "second");

    scheduler.setTimeScale(0.1f);
    // 60 frames at a tenth of the speed are only 0.1 s of the timer's one second.
    run(60);
    EXPECT_FLOAT_EQ(updateDt, frame * 0.1f);
    EXPECT_EQ(timerCalls, 0);
    run(540);
    EXPECT_EQ(timerCalls, 1); // 600 frames of 1/600 s

    scheduler.setTimeScale(0.0f);
    run(600);
    EXPECT_EQ(timerCalls, 1);
    // Updates are still called while time stands still, with a dt of 0; otherwise the older value
    // would remain here.
    EXPECT_EQ(updateDt, 0.0f);
    // A negative scale is clamped to 0, so time cannot run backwards.
    scheduler.setTimeScale(-3.0f);
    EXPECT_EQ(scheduler.getTimeScale(), 0.0f);
}

TEST_F(StandaloneSchedulerTest, APausedTargetIsSkippedAndItsTimersDoNotAdvance) {
    int updates = 0;
    int ticks = 0;
    int other = 0;
    scheduler.scheduleUpdate(target, 0, false, [&](float) { ++updates; });
    scheduler.schedule([&](float) { ++ticks; }, target, 0.5f, false, "tick");
    // This variable is both target and counter. Counting changes its value but not its address, so
    // it remains the same target.
    scheduler.scheduleUpdate(&other, 0, false, [&](float) { ++other; });

    run(20);
    // The timer has gathered 20 frames by now and must keep them through the pause.
    scheduler.pauseTarget(target);
    run(100);
    EXPECT_EQ(updates, 20);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(other, 120);

    scheduler.resumeTarget(target);
    run(10); // 20 + 10 frames make the first half second
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(updates, 30);
}

TEST_F(StandaloneSchedulerTest, PauseFlagAppliesToWhatIsScheduledLater) {
    int calls = 0;
    // Nothing is scheduled for the target yet, so the pause has to be remembered for the target
    // itself. It then outweighs the false passed to schedule() below.
    scheduler.pauseTarget(target);
    scheduler.schedule([&](float) { ++calls; }, target, 0.0f, false, "later");
    run(3);
    EXPECT_EQ(calls, 0);
    scheduler.resumeTarget(target);
    run(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(StandaloneSchedulerTest, AOnceCallbackCancelledBeforeItFiresNeverFires) {
    int fired = 0;
    scheduler.scheduleOnce([&](float) { ++fired; }, target, 0.5f, false, "later");
    // One frame short of the 30 that make up 0.5 s.
    run(29);
    EXPECT_TRUE(scheduler.isScheduled("later", target));
    scheduler.unschedule("later", target);
    EXPECT_FALSE(scheduler.isScheduled("later", target));
    run(60);
    EXPECT_EQ(fired, 0);
}

TEST_F(StandaloneSchedulerTest, AOnceCallbackFiresOnceAndIsGone) {
    int fired = 0;
    float value = 0.0f;
    scheduler.scheduleOnce(
        [&](float dt) {
            ++fired;
            value = dt;
        },
        target, 0.5f, false, "later");
    run(120);
    EXPECT_EQ(fired, 1);
    // The callback receives the delay it waited for and not the 1/60 of the last frame.
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(scheduler.isScheduled("later", target));
}

TEST_F(StandaloneSchedulerTest, CallbacksMayUnscheduleThemselvesAndOthersMidFrame) {
    int first = 0;
    int second = 0;
    int update = 0;
    int other = 0;
    scheduler.schedule(
        [&](float) {
            ++first;
            // The running timer removes itself and another one due in the same frame, so the
            // scheduler's pass over its entries must survive both.
            scheduler.unschedule("first", target);
            scheduler.unschedule("second", target);
            scheduler.unscheduleUpdate(&other);
        },
        target, 0.0f, false, "first");
    scheduler.schedule([&](float) { ++second; }, target, 0.0f, false, "second");
    scheduler.scheduleUpdate(target, 0, false, [&](float) {
        ++update;
        scheduler.unscheduleUpdate(target);
    });
    scheduler.scheduleUpdate(&other, 1, false, [&](float) { ++other; });
    run(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(update, 1);
    EXPECT_EQ(other, 1); // ran before the timer that dropped it
}

TEST_F(StandaloneSchedulerTest, WhatIsScheduledInsideACallbackStartsNextFrame) {
    int added = 0;
    int addedUpdate = 0;
    int other = 0;
    scheduler.scheduleOnce(
        [&](float) {
            // With interval 0 this timer would be due at once, yet neither it nor the update may
            // run before the next update().
            scheduler.schedule([&](float) { ++added; }, target, 0.0f, false, "added");
            scheduler.scheduleUpdate(&other, -5, false, [&](float) { ++addedUpdate; });
        },
        target, 0.1f, false, "adder");
    run(6); // the adder fires in frame 6
    EXPECT_EQ(added, 0);
    EXPECT_EQ(addedUpdate, 0);
    run(1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(addedUpdate, 1);
}

TEST_F(StandaloneSchedulerTest, AOnceCallbackMayScheduleItsOwnKeyAgain) {
    int fired = 0;
    // The function captures itself by reference, so the named object must outlive the calls. The
    // new entry has the same key as the one being fired, and clearing the fired entry must not
    // take the new one with it.
    std::function<void(float)> rearm = [&](float) {
        ++fired;
        if (fired < 3) {
            scheduler.scheduleOnce(rearm, target, 0.1f, false, "again");
        }
    };
    scheduler.scheduleOnce(rearm, target, 0.1f, false, "again");
    run(60);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(scheduler.isScheduled("again", target));
}

TEST_F(StandaloneSchedulerTest, SchedulingAKeyAgainReplacesIt) {
    std::vector<int> calls;
    scheduler.schedule([&](float) { calls.push_back(1); }, target, 0.5f, false, "key");
    scheduler.schedule([&](float) { calls.push_back(2); }, target, 0.25f, false, "key");
    run(30);
    // 0.25 s passes twice in 30 frames. The first callback would have been due at frame 30 too, so
    // its absence shows that it was replaced.
    EXPECT_EQ(calls, (std::vector<int>{2, 2}));
}

TEST_F(StandaloneSchedulerTest, UnscheduleAllKeepsSystemWorkAndForgetDropsThePauseFlag) {
    int system = 0;
    int plain = 0;
    int other = 0;
    scheduler.scheduleUpdate(&system, Scheduler::PRIORITY_SYSTEM, false, [&](float) { ++system; });
    scheduler.scheduleUpdate(target, 0, false, [&](float) { ++plain; });
    scheduler.unscheduleAll();
    run(2);
    EXPECT_EQ(system, 2);
    EXPECT_EQ(plain, 0);

    // The flag belongs to an address. Unless it is forgotten, a later object at the same address
    // would start out paused.
    scheduler.pauseTarget(&other);
    scheduler.forgetTarget(&other);
    EXPECT_FALSE(scheduler.isTargetPaused(&other));
}

TEST_F(SchedulerTest, NodeCallbacksGetTheScaledDtOfTheDirectorsScheduler) {
    engine::Scene* scene = runScene();
    ProbeNode* node = ProbeNode::create("n");
    scene->addChild(node);
    node->scheduleUpdate();
    std::vector<float> ticks;
    node->schedule([&](float dt) { ticks.push_back(dt); }, 1.0f, "tick");
    director()->getScheduler()->setTimeScale(0.5f);
    // 120 frames at half speed come to 1 s of scaled time, just enough for one tick.
    frames(120);
    EXPECT_FLOAT_EQ(node->lastDt, frame * 0.5f);
    EXPECT_EQ(ticks, (std::vector<float>{1.0f}));
}

TEST_F(SchedulerTest, ANodeDestroyedFromItsOwnCallbackIsNeverCalledAgain) {
    engine::Scene* scene = runScene();
    ProbeNode* node = ProbeNode::create("n");
    scene->addChild(node);
    int calls = 0;
    node->schedule(
        [&calls, node](float) {
            // Counting comes first because the removal may destroy the node while its callback is
            // still running.
            ++calls;
            node->removeFromParent();
        },
        "frame");
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

} // namespace
