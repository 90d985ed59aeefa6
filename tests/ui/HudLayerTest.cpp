/*
 * Drives a HudLayer with simulated taps and posted game events, then compares the calls that reach
 * a recording delegate, in order. Apart from the null-delegate check, a test goes through makeHud,
 * which stores the tutorial preference, creates the layer and puts it into the running scene.
 * Events such as the start of the run or the end of the tutorial change what the next tap
 * produces, so the recorded list is emptied between phases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/events/GameEventBus.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStartedEvent.h"
#include "app/scenes/AbstractScene.h"
#include "app/shared/HudDelegate.h"
#include "engine/base/events/KeyCode.h"
#include "progression/Prefs.h"
#include "support/Finger.h"
#include "support/GameSceneFixture.h"
#include "ui/HudLayer.h"

namespace {

using tavelorn::HudLayer;
namespace events = tavelorn::events;
using Calls = std::vector<std::string>;

class RecordingDelegate : public tavelorn::HudDelegate {
public:
    void jump() override { calls.push_back("jump"); }
    void slide() override { calls.push_back("slide"); }
    void sprint() override { calls.push_back("sprint"); }
    // One callback carries both ends of a touch, so a plain tap records "press" and then
    // "release".
    void rotate(bool pressed) override { calls.push_back(pressed ? "press" : "release"); }
    void doubleJump() override { calls.push_back("double jump"); }
    int distance() override { return 0; }
    int stoneDistance() override { return 100; }
    int getAdrenaline() override { return 0; }

    Calls calls;
};

class HudLayerTest : public testsupport::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // The HUD's coin model stays in the engine's model cache for the process.
        allowCachedObjects();
    }
    // The scene factory and the tutorial preference live outside the fixture, so they are reset
    // here or they would carry over into the next test.
    void TearDown() override {
        tavelorn::AbstractScene::setSceneFactory(nullptr);
        tavelorn::Prefs::instance().setShowTutorial(false);
        GameSceneFixture::TearDown();
    }

    HudLayer* makeHud(bool tutorial) {
        tavelorn::Prefs::instance().setShowTutorial(tutorial);
        HudLayer* hud = HudLayer::create(&delegate_);
        // A fatal ASSERT cannot be used in a function that returns a value, so callers ASSERT on
        // the returned pointer themselves.
        EXPECT_NE(hud, nullptr);
        if (hud != nullptr) {
            runScene()->addChild(hud);
        }
        frames(1);
        return hud;
    }

    RecordingDelegate delegate_;
};

TEST_F(HudLayerTest, NeedsADelegate) {
    EXPECT_EQ(HudLayer::create(nullptr), nullptr);
}

TEST_F(HudLayerTest, TouchesPushTheBoulderUntilTheRunStartsThenPlay) {
    ASSERT_NE(makeHud(false), nullptr);
    testsupport::Finger().tap(1000, 360);
    frames(1);
    EXPECT_EQ(delegate_.calls, (Calls{"press", "release"}));

    delegate_.calls.clear();
    events::postGameEvent(events::GameStartedEvent());
    testsupport::Finger().tap(1000, 360);
    frames(1);
    // The same tap that gave two calls before the start event now gives three, with the jump
    // between press and release.
    EXPECT_EQ(delegate_.calls, (Calls{"press", "jump", "release"}));
}

TEST_F(HudLayerTest, TutorialHoldsTheTapsUntilItEnds) {
    ASSERT_NE(makeHud(true), nullptr);
    int started = 0;
    struct Counter : tavelorn::EventDelegate {
        int* count;
        explicit Counter(int* c) : count(c) {}
        void onEventReceived(engine::EventCustom* event) override {
            *count += events::eventAs<events::TutorialStartedEvent>(event) != nullptr ? 1 : 0;
        }
    } counter(&started);
    // The counter is a local object, so the listener has to be unsubscribed before the test
    // returns. The checks in between are EXPECTs, which do not leave the function early.
    engine::EventListenerCustom* listener = events::subscribeGameEvents(&counter);

    testsupport::Finger().tap(1000, 360);
    frames(1);
    EXPECT_EQ(started, 1) << "the first push starts the tutorial";

    events::postGameEvent(events::GameStartedEvent());
    // Drops whatever the first push recorded, so the emptiness check covers only the tap that
    // follows.
    delegate_.calls.clear();
    testsupport::Finger().tap(1000, 360);
    frames(1);
    EXPECT_TRUE(delegate_.calls.empty()) << "no play until a step asks for it";

    events::postGameEvent(events::TutorialEndedEvent());
    testsupport::Finger().tap(1000, 360);
    frames(1);
    EXPECT_EQ(delegate_.calls, (Calls{"press", "jump", "release"}));
    events::unsubscribeGameEvents(listener);
}

} // namespace
