// The window platform on SDL's offscreen video driver (a GLES context on Mesa's software
// renderer, real event processing). Events are pushed into SDL's queue as a window system
// would deliver them. Skipped where that driver or GL is missing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventKeyboard.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/events/Touch.h"
#include "engine/base/scene/Application.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/device/GLView.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Renderer.h"

namespace {

// Pushes its script of SDL events at launch and notes what reaches the game.
class ScriptedApp : public engine::Application {
public:
    explicit ScriptedApp(std::vector<SDL_Event> script) : script_(std::move(script)) {}

    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::getInstance();
        // Without a view the title stays empty. With one, the name is read back from the view, so
        // the test sees what the view stored and not just what was passed in.
        if (director->getOpenGLView() != nullptr) {
            director->getOpenGLView()->setViewName("Tavelorn");
            title = director->getOpenGLView()->getViewName();
        }
        director->setDesignResolutionSize(1280, 720);
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            journal.push_back("touch " + std::to_string(static_cast<int>(t->getLocation().x)) +
                              "," + std::to_string(static_cast<int>(t->getLocation().y)));
            return true;
        };
        touches->onTouchEnded = [this](engine::Touch*, engine::Event*) {
            journal.push_back("touch ended");
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        auto* keys = engine::EventListenerKeyboard::create();
        // Only releases are noted. The press of a key leaves no line in the journal, and keys
        // other than KEY_BACK leave none at all.
        keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
            if (code == engine::KeyCode::KEY_BACK) {
                journal.push_back("back");
            }
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
        // The script is pushed after both listeners are registered, so none of its events can
        // arrive unheard. It cannot be pushed before the run, since SDL takes events only once its
        // event subsystem is up.
        for (SDL_Event& event : script_) {
            SDL_PushEvent(&event);
        }
        return true;
    }
    void applicationDidEnterBackground() override { journal.push_back("background"); }
    void applicationWillEnterForeground() override { journal.push_back("foreground"); }

    std::vector<std::string> journal;
    std::string title;

private:
    std::vector<SDL_Event> script_;
};

class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when it starts its video subsystem, so it must be set before the
        // run. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Director::getInstance()->reset();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        // The Renderer is shared by the whole process. Giving it a recording device again keeps
        // later tests from drawing through the device this run left behind.
        engine::Renderer::getInstance()->setDevice(std::make_unique<engine::RecordingDevice>());
    }

    // The window is exactly half the 1280 x 720 design size in both directions, so nothing is
    // cropped and one window pixel is two design points. The frame count is an upper limit: tests
    // that close the window pass 600, so that a missed close event ends in a failed check and not
    // in an endless run.
    static int run(ScriptedApp& app, long frames) {
        engine::PlatformOptions options;
        options.width = 640;
        options.height = 360;
        options.title = "test";
        options.frames = frames;
        return engine::SdlPlatform::run(app, options);
    }

    static SDL_Event windowEvent(Uint8 what) {
        // The braces zero the event, so fields the tests do not set hold no random values.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }
};

// The click at (320, 90) arrives as a touch at x 320 * 2 = 640 and y (360 - 90) * 2 = 540, since
// design y runs up. Losing the focus gives "background", and minimizing after that adds no second
// one. Regaining the focus gives "foreground", and closing gives the last "background", the game's
// chance to save before the run returns.
TEST_F(SdlPlatformTest, InputReachesTheGameAndClosingSavesFirst) {
    std::vector<SDL_Event> script;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 320; // the middle of a 640 x 360 window
    down.button.y = 90;  // a quarter down
    script.push_back(down);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    script.push_back(up);
    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.keysym.sym = SDLK_ESCAPE;
    script.push_back(key);
    script.push_back(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    script.push_back(windowEvent(SDL_WINDOWEVENT_MINIMIZED)); // already in the background
    script.push_back(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    script.push_back(windowEvent(SDL_WINDOWEVENT_CLOSE));
    ScriptedApp app(script);
    const int result = run(app, 600);
    // A result of 1 with an empty journal means that the run failed before anything reached the
    // game, which is taken as a missing driver. If something was noted, the checks below still
    // apply.
    if (result == 1 && app.journal.empty()) {
        GTEST_SKIP() << "SDL's offscreen video driver with OpenGL ES is not available here";
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(app.title, "Tavelorn");
    EXPECT_EQ(app.journal, (std::vector<std::string>{"touch 640,540", "touch ended", "back",
                                                     "background", "foreground", "background"}));
    EXPECT_LT(engine::Director::getInstance()->getTotalFrames(), 600u) << "closed early";
    EXPECT_EQ(engine::Director::getInstance()->getFrameSize(), engine::Size(640, 360));
}

TEST_F(SdlPlatformTest, ControllerButtonsReachTheGameAsKeys) {
    std::vector<SDL_Event> script;
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    script.push_back(button);
    button.type = SDL_CONTROLLERBUTTONUP;
    script.push_back(button);
    // The event is still of the button-up type, so this is a release of X. It would show in the
    // journal if X were wrongly mapped to the back key.
    button.cbutton.button = SDL_CONTROLLER_BUTTON_X; // no key of its own
    script.push_back(button);
    script.push_back(windowEvent(SDL_WINDOWEVENT_CLOSE));
    ScriptedApp app(script);
    const int result = run(app, 600);
    if (result == 1 && app.journal.empty()) {
        GTEST_SKIP() << "SDL's offscreen video driver with OpenGL ES is not available here";
    }
    // One "back" for the press and release of B together, because the listener notes releases
    // only.
    EXPECT_EQ(app.journal, (std::vector<std::string>{"back", "background"}));
}

TEST_F(SdlPlatformTest, AFrameCountEndsTheRunAtSixtyFramesASecond) {
    ScriptedApp app({});
    const Uint64 start = SDL_GetTicks64();
    const int result = run(app, 30);
    if (result == 1 && app.journal.empty()) {
        GTEST_SKIP() << "SDL's offscreen video driver with OpenGL ES is not available here";
    }
    const Uint64 elapsed = SDL_GetTicks64() - start;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), 30u);
    // Half a second is 500 ms; the limit of 400 leaves room for timer rounding. There is no upper
    // limit, as a busy machine may take longer.
    EXPECT_GE(elapsed, 400u) << "30 frames at 1/60 s take half a second, not less";
    // Running out of frames also sends the game to the background, just as closing the window
    // does.
    EXPECT_EQ(app.journal, std::vector<std::string>{"background"});
}

} // namespace
