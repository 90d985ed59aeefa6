// Touches and keys on the heads-up display's input surface, as the calls the gameplay layer
// receives.
#include "ui/HudInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shared/HudDelegate.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/scene/Node.h"
#include "support/Finger.h"
#include "support/SceneFixture.h"

namespace tavelorn {
namespace {

using engine::KeyCode;
using Calls = std::vector<std::string>;

// Plays scripted touches and keys into a HudInput and compares the exact order of the calls that
// reach this recording delegate. The fixture hangs the input on a bare node in a running scene,
// with the run already started. Scripts go through play, which drives a simulated finger, and time
// passes for the input only when tick calls its update. The log of calls keeps growing within a
// test, so table-driven tests clear it before each row. Most expectations are a press, at most a
// gesture or two, and a release.
class RecordingDelegate : public HudDelegate {
public:
    void jump() override { calls.push_back("jump"); }
    void slide() override { calls.push_back("slide"); }
    void sprint() override { calls.push_back("sprint"); }
    void rotate(bool pressed) override { calls.push_back(pressed ? "press" : "release"); }
    void doubleJump() override { calls.push_back("double jump"); }
    // The three numbers are fixed, as the tests here look only at the calls above.
    int distance() override { return 0; }
    int stoneDistance() override { return 100; }
    int getAdrenaline() override { return 100; }

    // Kept in order of arrival, so a test can tell a jump fired during the hold from one fired on
    // lifting.
    Calls calls;
};

// One step of a finger's script; positions in design points of the 1280 x 720 window.
struct Step {
    // Says which fields count: DOWN and MOVE use both coordinates, HOLD uses x alone, UP and
    // CANCEL use neither.
    enum Kind { DOWN, MOVE, UP, CANCEL, HOLD } kind;
    float x = 0.0f; // HOLD: frames
    float y = 0.0f;
};
Step down(float x, float y) {
    return {Step::DOWN, x, y};
}
Step move(float x, float y) {
    return {Step::MOVE, x, y};
}
Step up() {
    return {Step::UP};
}
Step cancel() {
    return {Step::CANCEL};
}
// The count travels in x as a float and is cast back in play; whole numbers this small survive
// that unchanged.
Step hold(int frames) {
    return {Step::HOLD, static_cast<float>(frames)};
}

class HudInputTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Scene* scene = runScene();
        hud_ = engine::Node::create();
        scene->addChild(hud_);
        input_ = std::make_unique<HudInput>(&delegate_);
        input_->attachTo(hud_);
        // Gestures become gameplay calls only once the run has started, so tests about the time
        // before it switch this off again.
        input_->setRunStarted(true);
    }
    void TearDown() override {
        // The input goes first, while the scene holding the node it was attached to is still up.
        input_.reset();
        SceneFixture::TearDown();
    }

    // Frames at 1/60 s, as the HUD's update would see them.
    void tick(int frames) {
        // Single steps of 1/60 s, not one long one, so a hold passes the 0.1 s tap limit as it
        // would in play: 5 frames are 0.083 s, 7 are 0.117 s.
        for (int i = 0; i < frames; ++i) {
            input_->update(1.0f / 60.0f);
        }
    }

    // Returns a copy of everything logged since the last clear, not just what this script caused.
    // The finger is new for each script, so a script has to start with its own down.
    Calls play(const std::vector<Step>& script, int fingerId = 0) {
        testsupport::Finger finger(fingerId);
        for (const Step& step : script) {
            switch (step.kind) {
            case Step::DOWN:
                finger.down(step.x, step.y);
                break;
            case Step::MOVE:
                finger.move(step.x, step.y);
                break;
            case Step::UP:
                finger.up();
                break;
            case Step::CANCEL:
                finger.cancel();
                break;
            case Step::HOLD:
                tick(static_cast<int>(step.x));
                break;
            }
        }
        return delegate_.calls;
    }

    RecordingDelegate delegate_;
    engine::Node* hud_ = nullptr;
    std::unique_ptr<HudInput> input_;
};

struct GestureCase {
    const char* name;
    std::vector<Step> script;
    Calls expected;
};

// The halves split at 640, which itself belongs to the left. A swipe needs 60 points: 400 to 460
// sprints, while 900 to 959 is too short. A tap allows a drift of 40, as with 24 across and 32 up,
// whose distance is exactly 40. Between those limits a touch is neither. Equal travel both ways,
// such as 70 and 70, counts as horizontal, and a leftward swipe uses up the touch's one swipe
// although it calls nothing.
TEST_F(HudInputTest, GesturesBecomeTheirCalls) {
    const std::vector<GestureCase> cases = {
        {"tap on the right half jumps", {down(1000, 360), up()}, {"press", "jump", "release"}},
        {"tap on the left half slides", {down(200, 360), up()}, {"press", "slide", "release"}},
        {"tap on the middle line slides", {down(640, 360), up()}, {"press", "slide", "release"}},
        {"tap just right of the middle jumps",
         {down(641, 360), up()},
         {"press", "jump", "release"}},
        {"swipe right sprints",
         {down(400, 360), move(460, 360), up()},
         {"press", "sprint", "release"}},
        {"swipe up double-jumps",
         {down(900, 300), move(900, 360), up()},
         {"press", "double jump", "release"}},
        {"swipe left does nothing", {down(900, 360), move(840, 360), up()}, {"press", "release"}},
        {"swipe down does nothing", {down(900, 360), move(900, 300), up()}, {"press", "release"}},
        {"drift within 40 points is still a tap",
         {down(900, 360), move(924, 392), up()},
         {"press", "jump", "release"}},
        {"drift past 40 points short of a swipe does nothing",
         {down(900, 360), move(959, 360), up()},
         {"press", "release"}},
        {"a diagonal swipe counts as horizontal",
         {down(400, 300), move(470, 370), up()},
         {"press", "sprint", "release"}},
        {"only the first swipe of a touch counts",
         {down(400, 300), move(340, 300), move(480, 300), move(400, 400), up()},
         {"press", "release"}},
        {"going back and forth sprints once",
         {down(400, 300), move(470, 300), move(400, 300), move(470, 300), up()},
         {"press", "sprint", "release"}},
        {"a finger ending on the other half after moving does not tap",
         {down(1000, 360), move(500, 360), up()},
         {"press", "release"}},
        {"a touch held under 0.1 s taps when lifted",
         {down(1000, 360), hold(5), up()},
         {"press", "jump", "release"}},
        {"a held tap does not tap again on release",
         {down(200, 360), hold(30), up()},
         {"press", "slide", "release"}},
        {"moving away after the held tap fired still swipes",
         {down(900, 300), hold(10), move(900, 400), up()},
         {"press", "jump", "double jump", "release"}},
        {"moving away before 0.1 s leaves no tap",
         {down(900, 360), move(950, 360), hold(10), up()},
         {"press", "release"}},
        {"a cancelled touch taps as a lifted one",
         {down(1000, 360), cancel()},
         {"press", "jump", "release"}},
        {"a cancelled swipe only ends the press",
         {down(400, 360), move(470, 360), cancel()},
         {"press", "sprint", "release"}},
    };
    for (const GestureCase& c : cases) {
        // Without this, play would return the earlier rows' calls as well.
        delegate_.calls.clear();
        EXPECT_EQ(play(c.script), c.expected) << c.name;
    }
}

// The tap fires during the hold, once 0.1 s has passed, and just once. The press lasts until the
// finger lifts, so the release is still due two seconds later.
TEST_F(HudInputTest, HoldInTheAirTurnsUntilLifted) {
    testsupport::Finger finger;
    finger.down(1000, 360);
    tick(5);
    EXPECT_EQ(delegate_.calls, Calls{"press"}) << "not yet a tap at 5/60 s";
    tick(2);
    EXPECT_EQ(delegate_.calls, (Calls{"press", "jump"})) << "a tap past 0.1 s, still held";
    tick(120);
    EXPECT_EQ(delegate_.calls, (Calls{"press", "jump"}));
    finger.up();
    EXPECT_EQ(delegate_.calls, (Calls{"press", "jump", "release"}));
}

// Each finger keeps its own press and release, but only the latest one down can make a gesture.
// The first finger's 100 points upward would otherwise be a double jump, and lifting it must not
// end the second finger's tap.
TEST_F(HudInputTest, NewerFingerTakesTheGestureOver) {
    testsupport::Finger first(0);
    testsupport::Finger second(1);
    first.down(1000, 360);
    second.down(200, 360);
    first.move(1000, 460); // the first finger's swipe no longer counts
    first.up();
    EXPECT_EQ(delegate_.calls, (Calls{"press", "press", "release"}));
    second.up();
    EXPECT_EQ(delegate_.calls, (Calls{"press", "press", "release", "slide", "release"}));
}

TEST_F(HudInputTest, ClaimedTouchesReachNoOtherListener) {
    int heard = 0;
    auto* behind = engine::EventListenerTouchOneByOne::create();
    // Returning true would take the touch, and the counter shows whether one got this far at all.
    behind->onTouchBegan = [&heard](engine::Touch*, engine::Event*) {
        ++heard;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
    play({down(1000, 360), up()});
    input_->setTouchBlocked(true); // not claimed, still not passed on
    play({down(1000, 360), up()});
    EXPECT_EQ(heard, 0);
}

// One row of the state table: setUp changes a fresh, started input before the script plays. The
// last field defaults to true, so only rows that leave the input disabled spell it out.
struct StateCase {
    const char* name;
    std::function<void(HudInput&)> setUp;
    std::vector<Step> script;
    Calls expected;
    bool inputEnabledAfter = true;
};

// In the tutorial a step lets its own gesture through and then disables the input, so it happens
// once. A wrong gesture still gives press and release but leaves the input enabled for another
// try. Steps 3 and 4 are tried with one gesture each, which they refuse.
TEST_F(HudInputTest, RunAndTutorialStateFilterTouches) {
    const auto tutorial = [](int step) {
        // The step is captured by value, because the returned function runs long after this call
        // has ended.
        return [step](HudInput& in) {
            in.setTutorialActive(true);
            in.setTutorialStep(step);
        };
    };
    const std::vector<Step> rightTap = {down(1000, 360), up()};
    const std::vector<Step> leftTap = {down(200, 360), up()};
    // Both swipes travel 70 points, clear of the 60 needed, so a missing call is due to the state
    // and not to the distance.
    const std::vector<Step> swipeRight = {down(400, 360), move(470, 360), up()};
    const std::vector<Step> swipeUp = {down(400, 300), move(400, 370), up()};
    const std::vector<StateCase> cases = {
        {"blocked touches do nothing",
         [](HudInput& in) { in.setTouchBlocked(true); },
         rightTap,
         {}},
        {"before the start a touch only pushes, and its end releases the press",
         [](HudInput& in) { in.setRunStarted(false); },
         rightTap,
         {"press", "release"}},
        {"before the start a swipe only pushes",
         [](HudInput& in) { in.setRunStarted(false); },
         swipeRight,
         {"press", "release"}},
        {"with input disabled a touch does nothing",
         [](HudInput& in) { in.setInputEnabled(false); },
         rightTap,
         {},
         false},
        {"a touch on a hint does nothing else",
         [](HudInput& in) { in.setHintShown(true); },
         rightTap,
         {}},
        {"tutorial step 0 jumps once", tutorial(0), rightTap, {"press", "jump", "release"}, false},
        {"tutorial step 0 does not slide", tutorial(0), leftTap, {"press", "release"}},
        {"tutorial step 1 slides once", tutorial(1), leftTap, {"press", "slide", "release"}, false},
        {"tutorial step 1 does not jump", tutorial(1), rightTap, {"press", "release"}},
        {"tutorial step 2 jumps once", tutorial(2), rightTap, {"press", "jump", "release"}, false},
        {"tutorial step 3 taps nothing", tutorial(3), rightTap, {"press", "release"}},
        {"tutorial step 5 sprints once",
         tutorial(5),
         swipeRight,
         {"press", "sprint", "release"},
         false},
        {"tutorial step 4 does not sprint", tutorial(4), swipeRight, {"press", "release"}},
        {"tutorial step 5 does not double-jump", tutorial(5), swipeUp, {"press", "release"}},
        {"tutorial step 6 double-jumps once",
         tutorial(6),
         swipeUp,
         {"press", "double jump", "release"},
         false},
    };
    for (const StateCase& c : cases) {
        delegate_.calls.clear();
        // A fresh input for each row, since blocking, a tutorial step or disabled input would
        // carry over. The assignment destroys the old one before the new one is attached, so the
        // two never listen together.
        input_ = std::make_unique<HudInput>(&delegate_);
        input_->attachTo(hud_);
        input_->setRunStarted(true);
        // Comes after the run is marked started, so that rows about the time before the start can
        // undo it.
        c.setUp(*input_);
        EXPECT_EQ(play(c.script), c.expected) << c.name;
        EXPECT_EQ(input_->isInputEnabled(), c.inputEnabledAfter) << c.name;
    }
}

// What a touch may do is settled when it goes down. Neither 20 frames, well past 0.1 s, nor a
// 100-point move turns the push into a jump or sprint once the run starts, but its release must
// still arrive or the press would never end.
TEST_F(HudInputTest, APushHeldIntoTheRunIsReleasedWhenLiftedAndDoesNotTap) {
    input_->setRunStarted(false);
    testsupport::Finger finger;
    finger.down(1000, 360);
    input_->setRunStarted(true);
    tick(20);
    finger.move(1100, 360);
    finger.up();
    EXPECT_EQ(delegate_.calls, (Calls{"press", "release"}));
}

// The two callbacks need different states: the first a tutorial that is active before the start,
// the second a hint on display during the run.
TEST_F(HudInputTest, TouchesBeforeTheStartOrOnAHintCallTheHud) {
    int tutorialTouches = 0;
    int dismissed = 0;
    input_->onTutorialTouchBeforeStart = [&tutorialTouches] { ++tutorialTouches; };
    input_->onHintDismissed = [&dismissed] { ++dismissed; };
    input_->setRunStarted(false);
    play({down(1000, 360), up()});
    EXPECT_EQ(tutorialTouches, 0) << "outside the tutorial";
    input_->setTutorialActive(true);
    play({down(1000, 360), up()});
    EXPECT_EQ(tutorialTouches, 1);
    input_->setRunStarted(true);
    input_->setHintShown(true);
    play({down(1000, 360), up()});
    EXPECT_EQ(dismissed, 1);
    // Four calls from three taps: the two before the start each push and release, while the one
    // that dismisses the hint reaches the delegate with nothing.
    EXPECT_EQ(delegate_.calls, (Calls{"press", "release", "press", "release"}));
}

// Pairs a key with the touch script it stands for; expected guards against both being wrong in the
// same way.
struct KeyCase {
    KeyCode key;
    std::vector<Step> sameTouch;
    Calls expected;
};

TEST_F(HudInputTest, KeysGiveTheCallsOfTheirTouches) {
    const std::vector<KeyCase> cases = {
        {KeyCode::KEY_SPACE, {down(1000, 360), up()}, {"press", "jump", "release"}},
        {KeyCode::KEY_DOWN_ARROW, {down(200, 360), up()}, {"press", "slide", "release"}},
        {KeyCode::KEY_RIGHT_ARROW,
         {down(400, 360), move(470, 360), up()},
         {"press", "sprint", "release"}},
        {KeyCode::KEY_UP_ARROW,
         {down(400, 300), move(400, 370), up()},
         {"press", "double jump", "release"}},
    };
    for (const KeyCase& c : cases) {
        delegate_.calls.clear();
        tapKey(c.key);
        // Copied out because the log is cleared before the matching touch is played.
        const Calls byKey = delegate_.calls;
        delegate_.calls.clear();
        EXPECT_EQ(byKey, play(c.sameTouch)) << static_cast<int>(c.key);
        EXPECT_EQ(byKey, c.expected) << static_cast<int>(c.key);
    }
    delegate_.calls.clear();
    // Keys without a gesture must not even give a press. Left is among them, just as a swipe to
    // the left calls nothing.
    tapKey(KeyCode::KEY_LEFT_ARROW);
    tapKey(KeyCode::KEY_A);
    EXPECT_EQ(delegate_.calls, Calls{});
}

// The key goes through the same hold timer as a finger: the jump comes during the 120 frames, not
// on release, and does not repeat.
TEST_F(HudInputTest, HeldSpaceIsAHeldTouch) {
    sendKey(KeyCode::KEY_SPACE, true);
    tick(120);
    EXPECT_EQ(delegate_.calls, (Calls{"press", "jump"}));
    sendKey(KeyCode::KEY_SPACE, false);
    EXPECT_EQ(delegate_.calls, (Calls{"press", "jump", "release"}));
}

// Three calls are the press, one jump or sprint, and the release. The repeats come both before and
// after the 10 frames (0.167 s) in which a held space turns into a jump, so neither moment may
// start a second gesture.
TEST_F(HudInputTest, RepeatedPressOfAHeldKeyIsOneGesture) {
    for (KeyCode key : {KeyCode::KEY_SPACE, KeyCode::KEY_RIGHT_ARROW}) {
        delegate_.calls.clear();
        sendKey(key, true);
        sendKey(key, true);
        tick(10);
        sendKey(key, true);
        sendKey(key, false);
        sendKey(key, false); // a release without its press
        EXPECT_EQ(delegate_.calls.size(), 3u) << static_cast<int>(key);
    }
}

// Keys pass the same filters as touches: before the start only the push and its release get
// through, and when blocked not even those.
TEST_F(HudInputTest, KeysFollowTheTouchRules) {
    input_->setRunStarted(false);
    tapKey(KeyCode::KEY_SPACE);
    EXPECT_EQ(delegate_.calls, (Calls{"press", "release"})) << "a push, as for a finger";
    delegate_.calls.clear();
    input_->setRunStarted(true);
    input_->setTouchBlocked(true);
    tapKey(KeyCode::KEY_SPACE);
    EXPECT_EQ(delegate_.calls, Calls{});
}

TEST_F(HudInputTest, BackKeyCallsTheHudAndGoesNoFurther) {
    int behindHeard = 0;
    auto* behind = engine::EventListenerKeyboard::create();
    behind->onKeyPressed = [&behindHeard](KeyCode key, engine::Event*) {
        // Counts the back key alone, so other keys cannot disturb the number.
        behindHeard += key == KeyCode::KEY_BACK ? 1 : 0;
    };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
    tapKey(KeyCode::KEY_BACK);
    // The handler decides whether the key is taken: this first press passes through, and once
    // onBack is set the second stops at the input, leaving the count at 1.
    EXPECT_EQ(behindHeard, 1) << "without a handler the back key is left to others";
    int backs = 0;
    input_->onBack = [&backs] { ++backs; };
    tapKey(KeyCode::KEY_BACK);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(behindHeard, 1);
    EXPECT_EQ(delegate_.calls, Calls{});
}

} // namespace
} // namespace tavelorn
