/*
 * Feeds finger events to a TouchInput and checks what a touch listener on the Director's
 * dispatcher receives. SetUp starts a fresh scene and registers a listener whose callbacks pass
 * every touch to note(), which appends a line such as "began 0 10,20" to the journal. The tests
 * then compare the whole journal, so the order of events, the touch ids, the coordinates and the
 * absence of extra events are checked together.
 */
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

class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        scene_ = engine::Scene::create();
        director()->runWithScene(scene_);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            note("began", t);
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { note("moved", t); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { note("ended", t); };
        listener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
            note("cancelled", t);
        };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    void TearDown() override { director()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }

    void note(const char* what, engine::Touch* touch) {
        const Vec2 at = touch->getLocation();
        // Coordinates are cut to whole numbers, because std::to_string of a float would add six
        // decimals to the expected strings.
        journal.push_back(std::string(what) + " " + std::to_string(touch->getId()) + " " +
                          std::to_string(static_cast<int>(at.x)) + "," +
                          std::to_string(static_cast<int>(at.y)));
    }

    engine::Scene* scene_ = nullptr;
    std::vector<std::string> journal;
};

TEST_F(TouchInputTest, FingersBecomeTouchesWithSmallReusedIds) {
    engine::TouchInput input;
    input.touchBegan(1001, Vec2(10, 20));
    input.touchBegan(1002, Vec2(30, 40));
    input.touchMoved(1001, Vec2(11, 21));
    input.touchMoved(1001, Vec2(11, 21)); // no change: no event
    input.touchMoved(77, Vec2(1, 1));     // unknown finger
    input.touchEnded(1001, Vec2(12, 22));
    // Finger 1001 has given back id 0, so finger 1003 takes it while 1002 still holds id 1. The
    // cancel lines below therefore come as 1 and then 0: they do not follow the touch ids.
    input.touchBegan(1003, Vec2(5, 5));
    EXPECT_EQ(input.getActiveCount(), 2u);
    input.cancelAll();
    EXPECT_EQ(input.getActiveCount(), 0u);
    EXPECT_EQ(journal, (std::vector<std::string>{"began 0 10,20", "began 1 30,40", "moved 0 11,21",
                                                 "ended 0 12,22", "began 0 5,5",
                                                 "cancelled 1 30,40", "cancelled 0 5,5"}));
}

TEST_F(TouchInputTest, WindowPixelsMapToDesignPointsWithCoverAndCrop) {
    // A 4:3 window on the wide design: the sides are cropped, 960 of 1280 points show.
    director()->setFrameSize(800, 600);
    director()->setDesignResolutionSize(1280, 720);
    engine::TouchInput input;
    // The scale is the larger of 800/1280 and 600/720, about 0.833, so 160 points are cropped on
    // each side and the window's left and right edges are x 160 and 1120. Frame y runs down and
    // design y runs up: 600 becomes 0, and 0 becomes 720.
    input.touchBegan(1, director()->convertFramePointToDesign(0, 600));
    input.touchEnded(1, director()->convertFramePointToDesign(800, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"began 0 160,0", "ended 0 1120,720"}));
}

} // namespace
