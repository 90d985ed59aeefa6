/*
 * Runs planned touches frame by frame and checks what a touch listener in a running scene
 * receives. A test plans on gestures, then the fixture's play() hands it each frame number along
 * with touches; the events come back through the director's dispatcher to the listener, which
 * writes them into journal. A journal line holds the frame, the event and the position, so timing
 * and order are compared together. The frame counter carries on between play() calls, so passing
 * frame to a plan means the next frame to be played.
 */
#include "autoplay/Gestures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/events/Touch.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/platform/headless/TouchInput.h"

namespace {

using engine::Vec2;

// What the scene sees of the player's finger, frame by frame.
class GesturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        director()->runWithScene(engine::Scene::create());
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            note("began", t);
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { note("moved", t); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { note("ended", t); };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    void TearDown() override { director()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }

    void note(const char* what, engine::Touch* touch) {
        // The cast drops fractions, so 370.9 would read 370; the tests use whole positions.
        journal.push_back(std::to_string(frame) + " " + what + " " +
                          std::to_string(static_cast<int>(touch->getLocation().x)) + "," +
                          std::to_string(static_cast<int>(touch->getLocation().y)));
    }

    void play(unsigned frames) {
        for (unsigned i = 0; i < frames; ++i, ++frame) {
            gestures.play(frame, touches);
        }
    }

    tavelorn::Gestures gestures;
    engine::TouchInput touches;
    unsigned frame = 1;
    std::vector<std::string> journal;
};

TEST_F(GesturesTest, ATapIsDownForItsFramesThenUpWhereItWentDown) {
    gestures.tap(3, Vec2(900, 360), 2);
    EXPECT_TRUE(gestures.isBusy());
    play(8);
    EXPECT_EQ(journal, (std::vector<std::string>{"3 began 900,360", "5 ended 900,360"}));
    EXPECT_FALSE(gestures.isBusy());
    EXPECT_EQ(gestures.getTouchCount(), 1u);
}

TEST_F(GesturesTest, ASwipeMovesOverTwoFramesAndLiftsAtItsEnd) {
    // The second vector is the distance, not the end point: half of 140 takes x to 370, the rest
    // to 440, and the lift comes a frame later without moving.
    gestures.swipe(1, Vec2(300, 360), Vec2(140, 0));
    play(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"1 began 300,360", "2 moved 370,360",
                                                 "3 moved 440,360", "4 ended 440,360"}));
}

TEST_F(GesturesTest, GesturesWaitForTheOneBeforeToLift) {
    gestures.tap(1, Vec2(100, 100), 3);
    gestures.tap(1, Vec2(200, 100), 1); // planned at once, played after the first lifts
    // The first tap is down on frames 1 to 3 and lifts on 4, so the second starts on 5 although
    // planned for 1.
    play(8);
    EXPECT_EQ(journal, (std::vector<std::string>{"1 began 100,100", "4 ended 100,100",
                                                 "5 began 200,100", "6 ended 200,100"}));
}

TEST_F(GesturesTest, APressHoldsUntilReleasedAndANewTouchLiftsItFirst) {
    gestures.press(1, Vec2(900, 300));
    play(4);
    EXPECT_TRUE(gestures.isPressed());
    gestures.release(frame);
    play(2);
    EXPECT_FALSE(gestures.isBusy());
    gestures.press(frame, Vec2(900, 300));
    play(2);
    gestures.tap(frame, Vec2(100, 300), 1); // a press never lifted by itself
    // The lift and the new touch share frame 9, lift first; a tap queued behind another tap starts
    // a frame after the lift instead.
    play(3);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"1 began 900,300", "5 ended 900,300", "7 began 900,300",
                                        "9 ended 900,300", "9 began 100,300", "10 ended 100,300"}));
}

} // namespace
