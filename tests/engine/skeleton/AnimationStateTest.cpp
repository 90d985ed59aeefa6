/*
 * Plays the fixture's animations on a skeleton and checks the pose, the tracks and the completion
 * calls that result. Each test builds its own Rig, starts or queues animations on numbered tracks
 * of rig.state, advances time, then reads bones, slots or entries. step moves time in one update
 * and run splits it into small ones, which matters where completions are counted. A step of zero
 * applies the state again without advancing it. A mix time belongs to a pair of animations and is
 * set before the second one is started or queued.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "SkeletonFixtures.h"
#include "support/LogCapture.h"

namespace {

using skeletontest::Rig;

// Setup values of the fixture: the arm is turned 90 degrees, the hip stands 10 up.
constexpr float ARM_SETUP = 90.0f;
constexpr float HIP_SETUP_Y = 10.0f;
constexpr float TOLERANCE = 1e-3f;

// One row of the table: play the animation from its start for the given time, then read one value
// of one bone. property is a pointer to member, so one test body serves rotation, position and
// scale. expected already includes the setup value.
struct PoseCase {
    const char* animation;
    bool loop;
    float time;
    const char* bone;
    float engine::Bone::*property;
    float expected;
};

class PoseAtTime : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PoseAtTime, MatchesTheKeysAndCurves) {
    const PoseCase& c = GetParam();
    Rig rig;
    ASSERT_TRUE(rig.state.setAnimation(0, c.animation, c.loop));
    rig.step(c.time);
    EXPECT_NEAR(rig.bone(c.bone).*c.property, c.expected, TOLERANCE)
        << c.animation << " at " << c.time;
}

// Each time is reached in a single step from zero. Without looping, a time past the end reads the
// last key, so turn gives 180 at both 1.0 and 2.0; with looping, 1.25 on wave reads as 0.25. For
// grow at a quarter the curve gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, so scaleX is 1.3125 and
// scaleY 1.625.
INSTANTIATE_TEST_SUITE_P(
    TimelinesAndCurves, PoseAtTime,
    ::testing::Values(
        // Rotate, linear: added to the setup rotation; held at the end when not looping.
        PoseCase{"turn", false, 0.25f, "arm", &engine::Bone::rotation, ARM_SETUP + 22.5f},
        PoseCase{"turn", false, 1.0f, "arm", &engine::Bone::rotation, ARM_SETUP + 90.0f},
        PoseCase{"turn", false, 2.0f, "arm", &engine::Bone::rotation, ARM_SETUP + 90.0f},
        // Looping wraps the time.
        PoseCase{"wave", true, 0.75f, "arm", &engine::Bone::rotation, ARM_SETUP + 15.0f},
        PoseCase{"wave", true, 1.25f, "arm", &engine::Bone::rotation, ARM_SETUP + 15.0f},
        // Translate, stepped: the first key's values until the next key.
        PoseCase{"steps", false, 0.5f, "hip", &engine::Bone::x, 0.0f},
        PoseCase{"steps", false, 0.5f, "hip", &engine::Bone::y, HIP_SETUP_Y},
        PoseCase{"steps", false, 1.0f, "hip", &engine::Bone::x, 10.0f},
        PoseCase{"steps", false, 1.0f, "hip", &engine::Bone::y, HIP_SETUP_Y + 20.0f},
        // Translate, linear.
        PoseCase{"lift", false, 0.25f, "hip", &engine::Bone::y, HIP_SETUP_Y + 2.5f},
        // Scale, Bézier with evenly spaced control times: the value follows 3s^2 - 2s^3,
        // 0.15625 of the rise at a quarter; channels have their own controls.
        PoseCase{"grow", false, 0.25f, "hip", &engine::Bone::scaleX, 1.0f + 2.0f * 0.15625f},
        PoseCase{"grow", false, 0.25f, "hip", &engine::Bone::scaleY, 1.0f + 4.0f * 0.15625f},
        PoseCase{"grow", false, 0.5f, "hip", &engine::Bone::scaleX, 2.0f},
        PoseCase{"grow", false, 0.75f, "hip", &engine::Bone::scaleY, 1.0f + 4.0f * 0.84375f},
        // Before a timeline's first key it does not act: the setup pose shows.
        PoseCase{"late", false, 0.25f, "arm", &engine::Bone::rotation, ARM_SETUP},
        PoseCase{"late", false, 0.75f, "arm", &engine::Bone::rotation, ARM_SETUP + 45.0f}));

// Time gathered in small updates must not drift from one large one. Both rigs reach 1.625, which
// wraps to 0.625 in wave's one-second loop. The last check ties them to a known angle, since two
// rigs that are wrong alike would still agree.
TEST(AnimationStatePose, SmallStepsReachTheSamePoseAsOneLargeStep) {
    Rig stepped;
    Rig jumped;
    stepped.state.setAnimation(0, "wave", true);
    jumped.state.setAnimation(0, "wave", true);
    stepped.run(1.625f);
    jumped.step(1.625f);
    EXPECT_NEAR(stepped.bone("arm").rotation, jumped.bone("arm").rotation, TOLERANCE);
    EXPECT_NEAR(jumped.bone("arm").rotation, ARM_SETUP + 22.5f, TOLERANCE);
}

// A refused call returns false and leaves the track empty. -1 and MAX_TRACKS are the nearest
// indices outside the range on either side, and a mix needs both of its animations to exist.
TEST(AnimationStatePose, UnknownNamesAndTracksAreRefusedAndLogged) {
    testsupport::LogCapture log;
    Rig rig;
    EXPECT_FALSE(rig.state.setAnimation(0, "moonwalk", true));
    EXPECT_FALSE(rig.state.addAnimation(-1, "turn", true, 0.0f));
    EXPECT_FALSE(rig.state.setAnimation(engine::AnimationState::MAX_TRACKS, "turn", true));
    EXPECT_FALSE(rig.state.setMix("turn", "moonwalk", 0.2f));
    EXPECT_EQ(rig.state.getCurrent(0), nullptr);
    EXPECT_TRUE(log.contains("no animation \"moonwalk\""));
    EXPECT_TRUE(log.contains("track -1 is outside"));
}

// --- Set versus queue -------------------------------------------------------------------------

TEST(AnimationStateTracks, SetReplacesTheCurrentEntryAtOnce) {
    Rig rig;
    rig.state.setAnimation(0, "turn", false);
    rig.step(0.5f);
    rig.state.addAnimation(0, "spin", false, 0.0f);
    rig.state.setAnimation(0, "lift", false);
    EXPECT_EQ(rig.state.getCurrent(0)->getAnimation().name, "lift");
    EXPECT_EQ(rig.state.getQueueLength(0), 0u) << "set drops the queue";
    // turn had moved the arm by 45 degrees; with no mix set, nothing of that remains after the
    // first step with lift.
    rig.step(0.25f);
    EXPECT_NEAR(rig.bone("arm").rotation, ARM_SETUP, TOLERANCE) << "lift does not key the arm";
    EXPECT_NEAR(rig.bone("hip").y, HIP_SETUP_Y + 2.5f, TOLERANCE);
}

// turn lasts one second and the steps reach 1.25, so lift begins inside the second step and gets
// the remaining 0.25, worth 2.5 of height. If the leftover were lost, chained animations would
// fall behind at each change.
TEST(AnimationStateTracks, QueueStartsWhenThePreviousEntryEnds) {
    Rig rig;
    rig.state.setAnimation(0, "turn", false);
    rig.state.addAnimation(0, "lift", false, 0.0f);
    rig.step(0.5f);
    EXPECT_EQ(rig.state.getCurrent(0)->getAnimation().name, "turn");
    EXPECT_EQ(rig.state.getQueueLength(0), 1u);
    rig.step(0.75f);
    ASSERT_EQ(rig.state.getCurrent(0)->getAnimation().name, "lift");
    EXPECT_NEAR(rig.state.getCurrent(0)->getTrackTime(), 0.25, 1e-6) << "keeps the leftover";
    EXPECT_NEAR(rig.bone("hip").y, HIP_SETUP_Y + 2.5f, TOLERANCE);
}

// lift is queued at 1.5, inside the second loop, and so is due at 2.0. At 1.75 wave still plays;
// at 2.25 lift has run for 0.25.
TEST(AnimationStateTracks, QueueAfterALoopWaitsForTheLoopThatIsPlaying) {
    Rig rig;
    rig.state.setAnimation(0, "wave", true);
    rig.step(1.5f);
    rig.state.addAnimation(0, "lift", false, 0.0f);
    rig.step(0.25f);
    EXPECT_EQ(rig.state.getCurrent(0)->getAnimation().name, "wave");
    rig.step(0.5f);
    EXPECT_EQ(rig.state.getCurrent(0)->getAnimation().name, "lift");
    EXPECT_NEAR(rig.bone("hip").y, HIP_SETUP_Y + 2.5f, TOLERANCE);
}

// A positive delay does not wait for a loop end: lift is due 0.25 after wave began. The steps stop
// at 0.125, before that point, and at 0.5, when lift has run for 0.25.
TEST(AnimationStateTracks, PositiveDelayCountsFromThePreviousEntrysStart) {
    Rig rig;
    rig.state.setAnimation(0, "wave", true);
    rig.state.addAnimation(0, "lift", false, 0.25f);
    rig.step(0.125f);
    EXPECT_EQ(rig.state.getCurrent(0)->getAnimation().name, "wave");
    rig.step(0.375f);
    EXPECT_EQ(rig.state.getCurrent(0)->getAnimation().name, "lift");
    EXPECT_NEAR(rig.bone("hip").y, HIP_SETUP_Y + 2.5f, TOLERANCE);
}

// With nothing to wait for, the entry becomes current at once but counts its delay down before it
// moves a bone. The second step spends the remaining 0.25 of delay and leaves 0.25 of play. A
// current entry therefore does not mean that the pose is affected yet.
TEST(AnimationStateTracks, QueueOnAnEmptyTrackWaitsOutItsDelayUnapplied) {
    Rig rig;
    rig.state.addAnimation(0, "lift", false, 0.5f);
    rig.step(0.25f);
    ASSERT_NE(rig.state.getCurrent(0), nullptr);
    EXPECT_NEAR(rig.state.getCurrent(0)->getDelay(), 0.25, 1e-6);
    EXPECT_NEAR(rig.bone("hip").y, HIP_SETUP_Y, TOLERANCE);
    rig.step(0.5f);
    EXPECT_NEAR(rig.bone("hip").y, HIP_SETUP_Y + 2.5f, TOLERANCE);
}

// turn ends at 1.0 and the mix takes 0.25, so lift starts at 0.75 while turn still plays.
// getMixingFrom gives the entry that is fading out, and null once the fade is done.
TEST(AnimationStateTracks, QueueWithAMixStartsEarlySoTheFadeEndsWithThePreviousEntry) {
    Rig rig;
    ASSERT_TRUE(rig.state.setMix("turn", "lift", 0.25f));
    rig.state.setAnimation(0, "turn", false);
    rig.state.addAnimation(0, "lift", false, 0.0f);
    rig.step(0.75f);
    const engine::TrackEntry* current = rig.state.getCurrent(0);
    ASSERT_EQ(current->getAnimation().name, "lift");
    ASSERT_NE(current->getMixingFrom(), nullptr);
    EXPECT_EQ(current->getMixingFrom()->getAnimation().name, "turn");
    rig.step(0.25f);
    EXPECT_EQ(rig.state.getCurrent(0)->getMixingFrom(), nullptr) << "the fade is over";
}

// --- Mixing ------------------------------------------------------------------------------------

TEST(AnimationStateMix, BothKeyedPropertiesCrossFade) {
    // The outgoing entry keeps advancing during the fade, which is why turn counts at 0.75 s below
    // and not at 0.5 s, where it was replaced.
    Rig rig;
    rig.state.setMix("turn", "spin", 0.5f);
    rig.state.setAnimation(0, "turn", false);
    rig.step(0.5f);
    rig.state.setAnimation(0, "spin", false);
    rig.step(0.25f);
    // Halfway through the fade: turn at 0.75 s (67.5) and spin at 0.25 s (45), equal shares.
    EXPECT_NEAR(rig.bone("arm").rotation, ARM_SETUP + 56.25f, TOLERANCE);
    rig.step(0.25f);
    EXPECT_NEAR(rig.bone("arm").rotation, ARM_SETUP + 90.0f, TOLERANCE) << "spin alone";
}

// A property keyed on one side only is weighed against its setup value, so it jumps neither when
// the fade starts nor when it ends. At the end the arm is back at 90 and the hip has all of lift
// at 0.5 s.
TEST(AnimationStateMix, PropertiesKeyedByOneSideEaseAgainstTheSetupPose) {
    Rig rig;
    rig.state.setMix("turn", "lift", 0.5f);
    rig.state.setAnimation(0, "turn", false);
    rig.step(0.5f);
    rig.state.setAnimation(0, "lift", false);
    rig.step(0.25f);
    // The arm, keyed only by turn (67.5 at 0.75 s), keeps half its weight; the hip, keyed only
    // by lift (2.5 at 0.25 s), has half of its.
    EXPECT_NEAR(rig.bone("arm").rotation, ARM_SETUP + 67.5f * 0.5f, TOLERANCE);
    EXPECT_NEAR(rig.bone("hip").y, HIP_SETUP_Y + 2.5f * 0.5f, TOLERANCE);
    rig.step(0.25f);
    EXPECT_NEAR(rig.bone("arm").rotation, ARM_SETUP, TOLERANCE);
    EXPECT_NEAR(rig.bone("hip").y, HIP_SETUP_Y + 5.0f, TOLERANCE);
}

TEST(AnimationStateMix, RotationsFadeTheShortWayRound) {
    Rig rig;
    rig.state.setMix("spin", "back", 0.5f);
    rig.state.setAnimation(0, "spin", false);
    rig.step(1.0f); // 90 + 180 = 270, held
    rig.state.setAnimation(0, "back", false);
    rig.step(0.25f);
    // Towards 90 - 150 = -60, the same as 300: halfway the short way is 285, not 105.
    EXPECT_NEAR(std::remainder(rig.bone("arm").rotation - 285.0f, 360.0f), 0.0f, TOLERANCE);
}

// The same switch as in the cross-fade test, but without setMix: turn keeps no share, so the arm
// shows spin's 45 and not the blended 56.25.
TEST(AnimationStateMix, WithoutAMixTheSwitchIsImmediate) {
    Rig rig;
    rig.state.setAnimation(0, "turn", false);
    rig.step(0.5f);
    rig.state.setAnimation(0, "spin", false);
    EXPECT_EQ(rig.state.getCurrent(0)->getMixingFrom(), nullptr);
    rig.step(0.25f);
    EXPECT_NEAR(rig.bone("arm").rotation, ARM_SETUP + 45.0f, TOLERANCE);
}

// --- Layering and clearing ---------------------------------------------------------------------

TEST(AnimationStateTracks, HigherTracksOverrideWhatTheyKey) {
    // A higher track replaces what a lower one set and does not add to it: at 0.5 s turn alone
    // gives 45 and spin 90, never 135 together.
    Rig rig;
    rig.state.setAnimation(0, "turn", false);
    rig.state.setAnimation(1, "spin", false);
    rig.state.setAnimation(2, "lift", false);
    rig.step(0.5f);
    EXPECT_NEAR(rig.bone("arm").rotation, ARM_SETUP + 90.0f, TOLERANCE) << "spin over turn";
    EXPECT_NEAR(rig.bone("hip").y, HIP_SETUP_Y + 5.0f, TOLERANCE) << "lift keys another bone";
}

TEST(AnimationStateTracks, ClearingATrackLeavesTheOthersAndTheSetupPose) {
    Rig rig;
    rig.state.setAnimation(0, "turn", false);
    rig.state.setAnimation(1, "spin", false);
    rig.state.addAnimation(1, "lift", false, 0.0f);
    rig.step(0.5f);
    rig.state.clearTrack(1);
    EXPECT_EQ(rig.state.getCurrent(1), nullptr);
    EXPECT_EQ(rig.state.getQueueLength(1), 0u);
    rig.step(0.0f);
    EXPECT_NEAR(rig.bone("arm").rotation, ARM_SETUP + 45.0f, TOLERANCE) << "track 0 shows";
    // Goes past 1.0, where lift would have started had its queue entry survived and from where it
    // would have raised the hip.
    rig.step(2.0f);
    EXPECT_NEAR(rig.bone("hip").y, HIP_SETUP_Y, TOLERANCE) << "the queue went with the track";
    // This also drops the last frame that the finished turn would otherwise go on holding.
    rig.state.clearTracks();
    rig.step(0.0f);
    EXPECT_EQ(rig.state.getCurrent(0), nullptr);
    EXPECT_NEAR(rig.bone("arm").rotation, ARM_SETUP, TOLERANCE);
    rig.state.clearTrack(7); // never used: nothing happens
}

// An entry without a loop leaves getCurrent null when it ends, yet its last frame stays on the
// bones until another animation takes them over or the tracks are cleared. A null entry therefore
// tells that the animation is over, not that the bones are back at setup.
TEST(AnimationStateTracks, AFinishedOneShotLetsGoOfItsTrackAndLeavesItsLastFrame) {
    Rig rig;
    int completions = 0;
    rig.state.setTrackCompleteListener(1, [&](const engine::TrackEntry&) { ++completions; });
    rig.state.setAnimation(1, "turn", false);
    rig.step(5.0f);
    EXPECT_EQ(rig.state.getCurrent(1), nullptr) << "a free track tells the one-shot is over";
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(rig.bone("arm").rotation, ARM_SETUP + 90.0f, TOLERANCE) << "its last frame";
    rig.step(1.0f);
    EXPECT_NEAR(rig.bone("arm").rotation, ARM_SETUP + 90.0f, TOLERANCE) << "still held";

    // A lower track that keys the same bone shows through once the one-shot is over.
    rig.state.setAnimation(0, "wave", true);
    rig.state.setAnimation(1, "spin", false);
    rig.step(5.0f);
    EXPECT_EQ(rig.state.getCurrent(1), nullptr);
    // A rig with wave alone supplies the expected angle, so the check needs no knowledge of where
    // wave stands at 5.0. spin's last frame must not cover it.
    Rig waveOnly;
    waveOnly.state.setAnimation(0, "wave", true);
    waveOnly.step(5.0f);
    EXPECT_NEAR(rig.bone("arm").rotation, waveOnly.bone("arm").rotation, TOLERANCE);

    rig.state.clearTracks();
    rig.step(0.0f);
    EXPECT_NEAR(rig.bone("arm").rotation, ARM_SETUP, TOLERANCE) << "cleared: the setup pose";
}

// getCurrent is null once spin ends, but the track still remembers it as the start of the next
// fade. Without that the arm would snap from its held angle.
TEST(AnimationStateTracks, ANewEntryFadesFromTheOneShotThatFinished) {
    Rig rig;
    rig.state.setMix("spin", "back", 0.5f);
    rig.state.setAnimation(0, "spin", false);
    rig.step(2.0f);
    ASSERT_EQ(rig.state.getCurrent(0), nullptr);
    rig.state.setAnimation(0, "back", false);
    ASSERT_NE(rig.state.getCurrent(0)->getMixingFrom(), nullptr);
}

// --- Time scale --------------------------------------------------------------------------------

TEST(AnimationStateTime, TimeScaleZeroFreezesThePose) {
    // A negative or NaN scale must act as zero and neither run time backwards nor spoil the track
    // time. The pose is compared exactly, because any drift over the repeated updates would be
    // movement.
    for (const float frozen : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Rig rig;
        int completions = 0;
        rig.state.setCompleteListener([&](const engine::TrackEntry&) { ++completions; });
        rig.state.setAnimation(0, "wave", true);
        rig.state.addAnimation(1, "lift", false, 0.5f);
        rig.step(0.25f);
        const float pose = rig.bone("arm").rotation;
        rig.state.setTimeScale(frozen);
        rig.run(3.0f);
        EXPECT_EQ(rig.bone("arm").rotation, pose) << "scale " << frozen;
        EXPECT_EQ(rig.state.getCurrent(0)->getTrackTime(), 0.25);
        EXPECT_NEAR(rig.state.getCurrent(1)->getDelay(), 0.25, 1e-6) << "delays wait too";
        EXPECT_EQ(completions, 0);
    }
}

// 0.125 at double speed is 0.25 of animation, a quarter of turn's 90 degrees.
TEST(AnimationStateTime, TimeScaleMultipliesTheStep) {
    Rig rig;
    rig.state.setAnimation(0, "turn", false);
    rig.state.setTimeScale(2.0f);
    rig.step(0.125f);
    EXPECT_NEAR(rig.bone("arm").rotation, ARM_SETUP + 22.5f, TOLERANCE);
    EXPECT_EQ(rig.state.getTimeScale(), 2.0f);
}

// --- Completion listeners ----------------------------------------------------------------------

struct Completion {
    int track;
    std::string animation;
    long loops;
};

// Loop ends fall at 1, 2 and 3 seconds, the last at the very end of the run. Small updates are
// needed here, since one update across all three would report once. The count seen inside the
// callback already includes the loop just ended.
TEST(AnimationStateListeners, LoopingEntryCompletesOncePerLoopEnd) {
    Rig rig;
    std::vector<Completion> seen;
    rig.state.setCompleteListener([&](const engine::TrackEntry& e) {
        seen.push_back({e.getTrackIndex(), e.getAnimation().name, e.getCompletedLoops()});
    });
    rig.state.setAnimation(0, "wave", true);
    rig.run(3.0f);
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].animation, "wave");
        EXPECT_EQ(seen[i].loops, long(i) + 1);
    }
}

// The run goes on for two seconds after turn ends, and no later update may report it again.
TEST(AnimationStateListeners, EntryThatDoesNotLoopCompletesOnce) {
    Rig rig;
    int completions = 0;
    rig.state.setCompleteListener([&](const engine::TrackEntry&) { ++completions; });
    rig.state.setAnimation(0, "turn", false);
    rig.run(3.0f);
    EXPECT_EQ(completions, 1);
}

// One step of 2.5 crosses the ends at 1.0 and 2.0 but calls the listener once. Code that needs the
// number of loops must read getCompletedLoops and not count calls.
TEST(AnimationStateListeners, OneUpdateOverSeveralLoopEndsCompletesOnce) {
    Rig rig;
    int completions = 0;
    rig.state.setCompleteListener([&](const engine::TrackEntry&) { ++completions; });
    rig.state.setAnimation(0, "wave", true);
    rig.step(2.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rig.state.getCurrent(0)->getCompletedLoops(), 2);
}

// Without length, each update already stands at the animation's end, so plain loop counting would
// have no sensible number of completions to report.
TEST(AnimationStateListeners, ZeroLengthAnimationCompletesOnceEvenLooping) {
    Rig rig;
    int completions = 0;
    rig.state.setCompleteListener([&](const engine::TrackEntry&) { ++completions; });
    rig.state.setAnimation(0, "still", true);
    rig.run(1.0f);
    EXPECT_EQ(completions, 1);
}

// Both animations end in the same update. Track 0 reports before track 1, and within track 1 its
// own listener comes before the global one. Track 0 has no listener of its own, so spin shows up
// only once.
TEST(AnimationStateListeners, TrackListenerHearsOnlyItsTrackAndRunsBeforeTheGlobalOne) {
    Rig rig;
    std::vector<std::string> calls;
    rig.state.setTrackCompleteListener(1, [&](const engine::TrackEntry& e) {
        calls.push_back("track1:" + e.getAnimation().name);
    });
    rig.state.setCompleteListener(
        [&](const engine::TrackEntry& e) { calls.push_back("all:" + e.getAnimation().name); });
    rig.state.setAnimation(0, "spin", false);
    rig.state.setAnimation(1, "turn", false);
    rig.step(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"all:spin", "track1:turn", "all:turn"}));
}

TEST(AnimationStateListeners, ListenerMayQueueAndClearFromInside) {
    // The inventory's pattern: when the one-shot on track 1 ends, idle is queued on track 2.
    Rig rig;
    // The callback runs in the middle of an update, so a track added here must not upset the
    // entries that the update is still going through.
    rig.state.setTrackCompleteListener(
        1, [&](const engine::TrackEntry&) { rig.state.addAnimation(2, "wave", true, 0.0f); });
    rig.state.setAnimation(1, "turn", false);
    rig.run(1.0f);
    ASSERT_NE(rig.state.getCurrent(2), nullptr);
    EXPECT_EQ(rig.state.getCurrent(2)->getAnimation().name, "wave");

    // Here the entry being reported is removed by its own completion, when wave ends a loop.
    rig.state.setCompleteListener([&](const engine::TrackEntry&) { rig.state.clearTracks(); });
    rig.run(1.0f);
    EXPECT_EQ(rig.state.getCurrent(2), nullptr);
}

// Had the nested update counted, the track time would be 6.0. It is dropped with a log line, and
// the outer step ends at 1.0 as if the call had not been made.
TEST(AnimationStateListeners, UpdateFromInsideAListenerIsIgnored) {
    testsupport::LogCapture log;
    Rig rig;
    rig.state.setCompleteListener([&](const engine::TrackEntry&) { rig.state.update(5.0f); });
    rig.state.setAnimation(0, "wave", true);
    rig.step(1.0f);
    EXPECT_NEAR(rig.state.getCurrent(0)->getTrackTime(), 1.0, 1e-6);
    EXPECT_TRUE(log.contains("update from inside a completion listener ignored"));
}

// turn is replaced at 0.75 and reaches its end at 1.0, while the fade would last until 1.25. Its
// completion must not be lost; lift is only at 0.375 and adds none.
TEST(AnimationStateListeners, EntryFadingOutStillCompletes) {
    Rig rig;
    std::vector<std::string> seen;
    rig.state.setCompleteListener(
        [&](const engine::TrackEntry& e) { seen.push_back(e.getAnimation().name); });
    rig.state.setMix("turn", "lift", 0.5f);
    rig.state.setAnimation(0, "turn", false);
    rig.step(0.75f);
    rig.state.setAnimation(0, "lift", false);
    rig.step(0.375f);
    EXPECT_EQ(seen, std::vector<std::string>{"turn"});
}

// --- Attachment timelines ----------------------------------------------------------------------

TEST(AnimationStateAttachments, KeysSwitchAndHideTheSlotAndTheResultStays) {
    // Unlike bones, a slot is not returned to setup when nothing plays on it: the hidden hand
    // outlasts clearTracks and comes back only through setToSetupPose.
    Rig rig;
    rig.state.setAnimation(0, "swap", false);
    rig.step(0.25f);
    EXPECT_EQ(rig.attachment("hand"), "hand") << "before the first key the slot is untouched";
    rig.step(0.5f);
    EXPECT_EQ(rig.attachment("hand"), "glove");
    rig.step(0.5f);
    EXPECT_EQ(rig.attachment("hand"), "") << "a null key hides the slot";
    rig.state.clearTracks();
    rig.step(0.0f);
    EXPECT_EQ(rig.attachment("hand"), "") << "stays after the animation";
    rig.skeleton.setToSetupPose();
    EXPECT_EQ(rig.attachment("hand"), "hand");
}

TEST(AnimationStateAttachments, PlayingKeysOverrideSetAttachmentOnTheirSlotOnly) {
    Rig rig;
    rig.state.setAnimation(0, "swap", true);
    rig.step(0.75f);
    ASSERT_TRUE(rig.skeleton.setAttachment("hand", "hand"));
    ASSERT_TRUE(rig.skeleton.setAttachment("hat", "hat_red"));
    // Applies the keys again at the same time, which undoes the manual change to the hand. swap
    // does not key the hat, so that change stays.
    rig.step(0.0f);
    EXPECT_EQ(rig.attachment("hand"), "glove");
    EXPECT_EQ(rig.attachment("hat"), "hat_red");
}

// A second load has the same content and is still refused: what counts is the data object the
// state was made for. update and apply are called directly because the skeleton to pose is not the
// rig's own. If applied, turn would put the arm at 135.
TEST(AnimationStateAttachments, ApplyRefusesASkeletonOfOtherData) {
    testsupport::LogCapture log;
    Rig rig;
    engine::Skeleton other(skeletontest::loadFixture());
    rig.state.setAnimation(0, "turn", false);
    rig.state.update(0.5f);
    rig.state.apply(other);
    other.updateWorldTransform();
    EXPECT_NEAR(other.findBone("arm")->rotation, ARM_SETUP, TOLERANCE);
    EXPECT_TRUE(log.contains("skeleton of other data"));
}

} // namespace
