/*
 * Runs timed and instant actions on nodes of a live scene, steps a set number of frames and
 * compares the node's state with values worked out by hand. Before each test the fixture starts a
 * scene and adds one node; tests that need more nodes add them to the same scene. At the default
 * interval one second is 60 frames, so a duration turns directly into a frame count, and a test
 * that wants coarser steps changes the Director's animation interval. End positions are often
 * compared exactly, because an action has to land on its target without rounding error, while
 * values on the way get a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/EngineFixture.h"
#include "engine/base/actions/ActionFloat.h"
#include "engine/base/actions/ActionManager.h"
#include "engine/base/actions/Blink.h"
#include "engine/base/actions/CallFunc.h"
#include "engine/base/actions/DelayTime.h"
#include "engine/base/actions/EaseBackOut.h"
#include "engine/base/actions/EaseSineInOut.h"
#include "engine/base/actions/FadeIn.h"
#include "engine/base/actions/FadeOut.h"
#include "engine/base/actions/FadeTo.h"
#include "engine/base/actions/Hide.h"
#include "engine/base/actions/MoveBy.h"
#include "engine/base/actions/MoveTo.h"
#include "engine/base/actions/RemoveSelf.h"
#include "engine/base/actions/Repeat.h"
#include "engine/base/actions/RepeatForever.h"
#include "engine/base/actions/RotateBy.h"
#include "engine/base/actions/RotateTo.h"
#include "engine/base/actions/ScaleBy.h"
#include "engine/base/actions/ScaleTo.h"
#include "engine/base/actions/Sequence.h"
#include "engine/base/actions/Show.h"
#include "engine/base/actions/Spawn.h"
#include "engine/base/actions/TintBy.h"
#include "engine/base/actions/TintTo.h"
#include "engine/base/scheduling/Scheduler.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;
using enginetest::EngineTest;

// Actions run on a node of a running scene, one frame at a time.
class ActionTest : public EngineTest {
protected:
    // The base set-up goes first, so that runScene starts from the clean Director.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }

    // Neither pointer holds a reference of its own. The scene keeps the node alive, so a test that
    // detaches the node and still uses it must retain it first.
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// One row of the table test below: prepare sets the start state, make builds the action, and check
// looks at the node after framesToEnd frames. Since make is a function, each action is created
// when its row runs and not when the table is built.
struct EndStateCase {
    const char* what;
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;
    int framesToEnd;
    std::function<void(const Node*)> check;
};

// Each row gets a fresh node, so nothing left over from an earlier row can affect it. framesToEnd
// is the duration times 60: the 1.2 s of the first RotateBy give 72. Instant actions take one
// frame.
TEST_F(ActionTest, EachActionEndsExactlyAtItsTargetWhenItsTimeIsUp) {
    // Relative targets follow from the prepared state: MoveBy goes from (10, 10) by (5, -20) to
    // (15, -10), and ScaleBy turns 2 into 2 * 1.5 = 3. TintBy starts at 100 in each channel, so
    // 300 is held at 255, -100 at 0, and the third channel reaches 120. RotateTo from 350 to 10
    // passes through 360 on the short way, yet has to read 10 at the end, not 370.
    const std::vector<EndStateCase> cases = {
        {"MoveTo 2-D keeps z", [](Node* n) { n->setPosition3D(Vec3(0.1f, 0.7f, 3.0f)); },
         [] { return MoveTo::create(1.0f, Vec2(0.3f, -1.9f)); }, 60,
         [](const Node* n) { EXPECT_EQ(n->getPosition3D(), Vec3(0.3f, -1.9f, 3.0f)); }},
        {"MoveTo 3-D", [](Node*) {}, [] { return MoveTo::create(0.5f, Vec3(1.0f, 2.0f, 3.0f)); },
         30, [](const Node* n) { EXPECT_EQ(n->getPosition3D(), Vec3(1.0f, 2.0f, 3.0f)); }},
        {"MoveBy", [](Node* n) { n->setPosition(10.0f, 10.0f); },
         [] { return MoveBy::create(0.5f, Vec2(5.0f, -20.0f)); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(15.0f, -10.0f)); }},
        {"RotateBy 2-D", [](Node* n) { n->setRotation(10.0f); },
         [] { return RotateBy::create(1.2f, 90.0f); }, 72,
         [](const Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 100.0f); }},
        {"RotateBy 3-D", [](Node*) {},
         [] { return RotateBy::create(1.5f, Vec3(0.0f, 360.0f, 0.0f)); }, 90,
         [](const Node* n) { EXPECT_EQ(n->getRotation3D(), Vec3(0.0f, 360.0f, 0.0f)); }},
        {"RotateTo the short way", [](Node* n) { n->setRotation(350.0f); },
         [] { return RotateTo::create(0.3f, 10.0f); }, 18,
         [](const Node* n) { EXPECT_EQ(n->getRotation(), 10.0f); }},
        {"RotateTo 3-D", [](Node*) {},
         [] { return RotateTo::create(0.3f, Vec3(20.0f, 0.0f, 0.0f)); }, 18,
         [](const Node* n) { EXPECT_EQ(n->getRotation3D(), Vec3(20.0f, 0.0f, 0.0f)); }},
        {"ScaleTo one value sets z", [](Node*) {}, [] { return ScaleTo::create(0.6f, 0.024f); }, 36,
         [](const Node* n) { EXPECT_EQ(n->getScale3D(), Vec3(0.024f, 0.024f, 0.024f)); }},
        {"ScaleTo two values keeps z", [](Node* n) { n->setScaleZ(5.0f); },
         [] { return ScaleTo::create(0.6f, 2.0f, 3.0f); }, 36,
         [](const Node* n) { EXPECT_EQ(n->getScale3D(), Vec3(2.0f, 3.0f, 5.0f)); }},
        {"ScaleBy", [](Node* n) { n->setScale(2.0f); }, [] { return ScaleBy::create(0.5f, 1.5f); },
         30, [](const Node* n) { EXPECT_EQ(n->getScale3D(), Vec3(3.0f, 3.0f, 3.0f)); }},
        {"FadeTo", [](Node*) {}, [] { return FadeTo::create(0.5f, 150); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 150); }},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.5f); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", [](Node*) {}, [] { return FadeOut::create(0.2f); }, 12,
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"TintTo", [](Node*) {}, [] { return TintTo::create(0.5f, 51, 34, 18); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(51, 34, 18)); }},
        {"TintBy stops at the channel ends", [](Node* n) { n->setColor(Color3B(100, 100, 100)); },
         [] { return TintBy::create(0.5f, 200, -200, 20); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 0, 120)); }},
        {"Hide", [](Node*) {}, [] { return Hide::create(); }, 1,
         [](const Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"Show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); }, 1,
         [](const Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"eased MoveTo", [](Node*) {},
         [] { return EaseBackOut::create(MoveTo::create(0.4f, Vec2(0.7f, 100.3f))); }, 24,
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.7f, 100.3f)); }},
    };
    for (const EndStateCase& c : cases) {
        SCOPED_TRACE(c.what);
        Node* subject = Node::create();
        scene->addChild(subject);
        c.prepare(subject);
        subject->runAction(c.make());
        // One frame before its end the action must still be counted as running; the last frame
        // both lands it and removes it. For Hide and Show this steps zero frames, so the check
        // then says that runAction alone does not finish an instant action.
        frames(c.framesToEnd - 1);
        EXPECT_EQ(subject->getNumberOfRunningActions(), 1u) << "ended a frame early";
        frames(1);
        EXPECT_EQ(subject->getNumberOfRunningActions(), 0u);
        c.check(subject);
    }
}

TEST_F(ActionTest, ASequenceOfTwoHalfSecondMovesEndsExactlyAtTheTargetAfterOneSecond) {
    node->setPosition(0.3f, 0.0f);
    node->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(1.7f, 0.9f)),
                                     MoveTo::create(0.5f, Vec2(-0.1f, 2.3f))));
    // 0.5 s are 30 frames, so the first move is exactly on its target here and the second one
    // starts from that point.
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(1.7f, 0.9f));
    // This makes 59 of 60 frames. The inequality catches a sequence that finishes early, for
    // example through rounding in the summed frame times.
    frames(29);
    EXPECT_NE(node->getPosition(), Vec2(-0.1f, 2.3f));
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(-0.1f, 2.3f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TimeLeftOverByOneActionOfASequenceGoesToTheNext) {
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)),
                                     MoveBy::create(0.5f, Vec2(0.0f, 10.0f))));
    // One frame of 0.75 s uses up the first move and leaves 0.25 s, which is half of the second: x
    // is 10 and y is 10 * 0.25 / 0.5 = 5. The next frame brings the total to 1.5 s, more than the
    // sequence needs, and must still stop at (10, 10).
    director()->setAnimationInterval(0.75);
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 5.0f);
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 10.0f));
}

TEST_F(ActionTest, InstantActionsInsideSequencesAndRepeatsFireExactlyOnceEach) {
    std::vector<std::string> calls;
    // Builds a new action on every use. The name is captured by value because the callback runs
    // long after this helper has returned; the list is shared by reference.
    auto call = [&calls](const char* name) {
        return CallFunc::create([&calls, name] { calls.push_back(name); });
    };
    node->runAction(Sequence::create(call("start"), DelayTime::create(0.1f), call("middle"),
                                     call("middle2"), DelayTime::create(0.1f), call("end")));
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(Repeat::create(Sequence::create(DelayTime::create(0.05f), call("round")), 4));
    Node* third = Node::create();
    scene->addChild(third);
    third->runAction(Repeat::create(call("instant-round"), 3));

    // The first frame already fires everything that needs no time: the leading call of the
    // sequence and all three rounds of the instant repeat. The "round" action is not due before
    // 0.05 s, which is three frames.
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "instant-round", "instant-round",
                                               "instant-round"}));
    calls.clear();
    // Both timed actions last 0.2 s, so 120 frames run well past their ends and would expose a
    // call fired twice at a boundary. Calls are counted per name because the two nodes' calls
    // interleave.
    frames(120);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "middle"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "middle2"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "end"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "round"), 4);
}

TEST_F(ActionTest, RepeatEndsExactlyAfterItsRounds) {
    node->runAction(Repeat::create(RotateBy::create(0.1f, 10.0f), 7));
    Node* bobber = Node::create();
    scene->addChild(bobber);
    bobber->setPosition(0.3f, 0.3f);
    bobber->runAction(Repeat::create(Sequence::create(MoveBy::create(0.6f, Vec2(0.0f, 0.4f)),
                                                      MoveBy::create(0.6f, Vec2(0.0f, -0.4f))),
                                     3));
    // Seven rounds of 0.1 s are 42 frames, and 7 * 10 gives 70 degrees.
    frames(42);
    EXPECT_FLOAT_EQ(node->getRotation(), 70.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Three rounds of 1.2 s are 216 frames, of which 42 have already run. The position is a sum of
    // six relative float moves, hence the small tolerance.
    frames(216 - 42);
    EXPECT_NEAR(bobber->getPositionY(), 0.3f, 1e-6f);
    EXPECT_EQ(bobber->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    node->runAction(RepeatForever::create(RotateBy::create(1.5f, Vec3(0.0f, 360.0f, 0.0f))));
    frames(135); // 2.25 s: a round and a half
    // The angle keeps growing from round to round instead of wrapping: 360 + 180 = 540.
    EXPECT_NEAR(node->getRotation3D().y, 540.0f, 1e-3f);
    director()->setAnimationInterval(3.2); // one frame of more than two rounds
    frames(1);
    // This step runs from 2.25 s to 5.45 s and crosses the round ends at 3.0 s and 4.5 s, so the
    // leftover has to be carried over twice within one frame. It adds 360 * 3.2 / 1.5 = 768
    // degrees, 1308 in total.
    EXPECT_NEAR(node->getRotation3D().y, 540.0f + 360.0f * 3.2f / 1.5f, 1e-2f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ActionFloatHandsEveryFrameItsInterpolatedValueAndEndsOnTheLastOne) {
    std::vector<float> values;
    node->runAction(ActionFloat::create(1.5f, 0.0f, 300.0f, [&](float v) { values.push_back(v); }));
    frames(90);
    ASSERT_EQ(values.size(), 90u);
    // The first value belongs to the end of the first frame, 300 / 90, and not to the start value
    // 0. In the same way index 44 is the 45th frame, half of 90, and gives 150.
    EXPECT_NEAR(values[0], 300.0f / 90.0f, 1e-3f);
    EXPECT_NEAR(values[44], 150.0f, 1e-3f);
    EXPECT_EQ(values.back(), 300.0f);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // A finished action must not call back again, so the list may not grow.
    frames(10);
    EXPECT_EQ(values.size(), 90u);
}

TEST_F(ActionTest, ActionsFollowTheGlobalTimeScale) {
    director()->getScheduler()->setTimeScale(0.25f);
    node->runAction(MoveTo::create(1.0f, Vec2(100.0f, 0.0f)));
    // At a quarter of the speed 60 frames advance the action by 0.25 s, hence x = 25. The full
    // second takes 240 frames: after 60 + 179 it is still running, and one more ends it.
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-3f);
    frames(179);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(ActionTest, ActionsHoldWhileTheNodeIsPausedOrOffStage) {
    // The move covers one unit per frame, so x tells how many frames really counted: 10, still 10
    // after 30 paused frames, then 20.
    node->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    frames(10);
    node->pause();
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    node->resume();
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);

    // Removal gives up the scene's reference, so the test holds one until the scene has the node
    // again. Removing without cleanup keeps the unfinished move, which later goes on from 20.
    node->retain();
    node->removeFromParentAndCleanup(false);
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
    scene->addChild(node);
    node->release();
    frames(40);
    EXPECT_EQ(node->getPositionX(), 60.0f);

    Node* offStage = Node::create(); // never entered: its actions wait
    // No parent holds this node, so the test has to keep it alive across the frames.
    offStage->retain();
    offStage->runAction(MoveBy::create(0.1f, Vec2(1.0f, 0.0f)));
    frames(10);
    EXPECT_EQ(offStage->getPositionX(), 0.0f);
    offStage->release();
}

TEST_F(ActionTest, StoppingByTagPointerOrAllDropsTheRightActions) {
    auto tagged = [](int tag) {
        Action* action = DelayTime::create(5.0f);
        action->setTag(tag);
        return action;
    };
    // No frames run in this test, so the counts change through the stop calls alone. Two actions
    // share tag 2: stopActionByTag takes one of them, 4 to 3, and the other stays until
    // stopAllActionsByTag.
    node->runAction(tagged(1));
    node->runAction(tagged(2));
    node->runAction(tagged(2));
    Action* untagged = node->runAction(DelayTime::create(5.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 4u);
    EXPECT_EQ(node->getActionByTag(2)->getTag(), 2);

    node->stopActionByTag(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    node->stopAction(untagged);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActionsByTag(2);
    EXPECT_EQ(node->getActionByTag(2), nullptr);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ARunningActionCannotRunTwiceButItsCloneCan) {
    testsupport::LogCapture log;
    Node* other = Node::create();
    scene->addChild(other);
    Action* move = MoveBy::create(0.5f, Vec2(10.0f, 0.0f));
    node->runAction(move);
    // An action object carries the progress of a single run, so the second node is refused with a
    // log message. The clone below has progress of its own and can run alongside the original.
    other->runAction(move);
    EXPECT_TRUE(log.contains("already running"));
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);

    other->runAction(move->clone());
    frames(30);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(other->getPositionX(), 10.0f);
}

TEST_F(ActionTest, ClonesOfCompositeActionsAreIndependentCopies) {
    int calls = 0;
    Action* original = Sequence::create(MoveBy::create(0.25f, Vec2(4.0f, 0.0f)),
                                        CallFunc::create([&] { ++calls; }));
    // The clone has to go through every level here: ease, spawn, sequence and the actions inside.
    // A part shared with the original would be stepped for both nodes.
    Action* copy =
        EaseSineInOut::create(Spawn::create(static_cast<FiniteTimeAction*>(original->clone())))
            ->clone();
    node->runAction(original);
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(copy);
    // 15 frames are the 0.25 s of the move. Both callbacks count into the same captured variable,
    // so 2 means that each copy fired once.
    frames(15);
    EXPECT_EQ(node->getPositionX(), 4.0f);
    EXPECT_EQ(other->getPositionX(), 4.0f);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionTest, ASpawnEndsEachActionAtItsOwnTime) {
    node->runAction(Spawn::create(MoveTo::create(0.5f, Vec2(5.0f, 0.0f)), FadeOut::create(1.0f),
                                  Hide::create()));
    // The spawn lasts as long as its longest action, one second. Hide acts in the first frame, the
    // move is done after 30, and the fade is then only halfway.
    frames(1);
    EXPECT_FALSE(node->isVisible());
    frames(29);
    EXPECT_EQ(node->getPositionX(), 5.0f);
    EXPECT_GT(node->getOpacity(), 0);
    frames(30);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfInsideASequenceRemovesTheNodeSafely) {
    bool before = false;
    // The delay ends with the sixth frame. The empty call at the end gives the sequence something
    // left to do after its node has been removed, which is the risky moment.
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([&] { before = true; }), RemoveSelf::create(),
                                     CallFunc::create([] {})));
    frames(5);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    frames(1);
    EXPECT_TRUE(before);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    frames(2); // the node is gone; nothing may touch it
}

TEST_F(ActionTest, BlinkTogglesVisibilityAndRestoresItAtTheEnd) {
    // Two blinks in one second take 30 frames each, 15 hidden and then 15 shown. seen[i] holds the
    // state after frame i + 1, so seen[20] is taken at 21 frames.
    node->runAction(Blink::create(1.0f, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        seen.push_back(node->isVisible());
    }
    EXPECT_FALSE(seen[5]);  // first half of the first blink
    EXPECT_TRUE(seen[20]);  // second half
    EXPECT_FALSE(seen[35]); // first half of the second
    EXPECT_TRUE(seen.back());

    // A hidden node blinks in the same pattern: after 20 of 30 frames it is shown, and only the
    // end brings the hidden state back.
    node->setVisible(false);
    node->runAction(Blink::create(0.5f, 1));
    frames(20);
    EXPECT_TRUE(node->isVisible());
    frames(10);
    EXPECT_FALSE(node->isVisible()); // as it was before the blink
}

TEST_F(ActionTest, RotateToTurnsTheShortWayRound) {
    node->setRotation(350.0f);
    node->runAction(RotateTo::create(0.2f, 10.0f));
    // Half of 12 frames. From 350 to 10 the short way is +20, so the midpoint is 360, not wrapped
    // to 0.
    frames(6);
    EXPECT_NEAR(node->getRotation(), 360.0f, 1e-3f);
    node->setRotation3D(Vec3(10.0f, -170.0f, 0.0f));
    // The first turn is only half done and would otherwise go on writing the rotation. Each axis
    // then picks its own short way: x goes from 10 by -20 and passes 0, y goes from -170 by -20
    // and passes -180.
    node->stopAllActions();
    node->runAction(RotateTo::create(0.2f, Vec3(350.0f, 170.0f, 0.0f)));
    frames(6);
    EXPECT_NEAR(node->getRotation3D().x, 0.0f, 1e-3f);
    EXPECT_NEAR(node->getRotation3D().y, -180.0f, 1e-3f);
}

TEST_F(ActionTest, ActionsAddedFromAnActionStartSteppingInTheNextFrame) {
    std::vector<float> xs;
    node->runAction(
        CallFunc::create([&] { node->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f))); }));
    // The callback adds the move while actions are being stepped. The move must not get a share of
    // that frame, so x stays 0 and becomes 60 / 60 = 1 one frame later.
    frames(1);
    xs.push_back(node->getPositionX());
    frames(1);
    xs.push_back(node->getPositionX());
    EXPECT_EQ(xs[0], 0.0f);
    EXPECT_NEAR(xs[1], 1.0f, 1e-4f);
}

TEST_F(ActionTest, StoppingAnotherNodesActionsFromAnActionIsSafe) {
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
    // The callback fires in the sixth frame, in the middle of the manager's stepping, and takes
    // away both the other node's action and the node itself.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([other] {
                                         other->stopAllActions();
                                         other->removeFromParent();
                                     })));
    // The count covers all nodes. After 0.5 s the other node's one-second move would still be
    // running if the stop had failed.
    frames(30);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

} // namespace
