// Taps given to a headless run: when they reach the scene, and where.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/events/Touch.h"
#include "engine/base/scene/Application.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

using engine::Director;

/// Runs a blank scene in a 1200 x 900 design and notes every touch with its frame.
class TouchNotingApp : public engine::Application {
public:
    // The design size is set before the scene starts, and the listener is in place before the
    // first tap, due in frame 2.
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->setDesignResolutionSize(1200, 900);
        director->runWithScene(engine::Scene::create());
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            note("began", touch);
            return true;
        };
        listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
            note("ended", touch);
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    void note(const char* phase, const engine::Touch* touch) {
        const engine::Vec2 at = touch->getLocation();
        // The touch comes before its frame is counted, hence the plus one. Coordinates lose their
        // fraction, so the taps below are chosen to land on whole points.
        notes.push_back(std::string(phase) + " " + std::to_string(touch->getId()) + " at frame " +
                        std::to_string(Director::getInstance()->getTotalFrames() + 1) + " (" +
                        std::to_string(static_cast<int>(at.x)) + "," +
                        std::to_string(static_cast<int>(at.y)) + ")");
    }

    std::vector<std::string> notes;
};

TEST(ScriptedTapTest, TapsPressAtTheirFrameAndLiftAtTheNext) {
    Director::getInstance()->reset();
    TouchNotingApp app;
    engine::PlatformOptions options;
    // A 4:3 window of 800 x 600 pixels shows the whole 1200 x 900 design: 1.5 points a pixel.
    options.width = 800;
    options.height = 600;
    options.frames = 6;
    // Each tap is x, y and frame, with y counted from the top of the window. The tap at (100, 500)
    // becomes (150, 900 - 750) = (150, 150). The one for frame 9 lies past the 6 frames and must
    // leave no note.
    options.taps = {{0, 0, 2}, {400, 300, 3}, {100, 500, 3}, {10, 20, 9}};
    ASSERT_EQ(engine::HeadlessPlatform::run(app, options), 0);
    // In frame 3 the first tap lifts before the new ones press, so id 0 is free again and the two
    // simultaneous taps get 0 and 1.
    const std::vector<std::string> expected = {
        "began 0 at frame 2 (0,900)",   "ended 0 at frame 3 (0,900)",
        "began 0 at frame 3 (600,450)", "began 1 at frame 3 (150,150)",
        "ended 0 at frame 4 (600,450)", "ended 1 at frame 4 (150,150)",
    };
    EXPECT_EQ(app.notes, expected);
    // The app is a local that the listener's callbacks point to, so the director is reset before
    // it goes out of scope.
    Director::getInstance()->reset();
}

} // namespace
