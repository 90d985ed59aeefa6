// From launch to the main menu, with the loading scene's worker and the texture cache's thread
// really running: either may finish first.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "app/AppDelegate.h"
#include "app/LoadingScene.h"
#include "app/SceneTable.h"
#include "app/scenes/AbstractScene.h"
#include "audio/AudioSystem.h"
#include "engine/base/scene/TransitionFade.h"
#include "engine/render/sprites/Sprite.h"
#include "stage/ObstaclesLoader.h"
#include "support/GameSceneFixture.h"
#include "ui/MainMenuScene.h"

namespace tavelorn {
namespace {

using Clock = std::chrono::steady_clock;

class LaunchThreadTest : public testsupport::GameSceneFixture {
protected:
    void TearDown() override {
        LoadingScene::setDataLoader(nullptr);
        LoadingScene::setHoldFrames(0);
        AbstractScene::setSceneFactory(nullptr);
        GameSceneFixture::TearDown();
    }

    static LoadingScene* launch(AppDelegate& app) {
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        return runningLayer<LoadingScene>();
    }

    /// Waits up to 20 s for `done`, running a frame before each look when `withFrames`.
    static bool await(const std::function<bool()>& done, bool withFrames) {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (Clock::now() > deadline) {
                return false;
            }
            if (withFrames) {
                frames(1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// The running scene's name; "fading" while a transition runs.
    static std::string running() {
        engine::Scene* scene = director()->getRunningScene();
        if (dynamic_cast<engine::TransitionFade*>(scene) != nullptr) {
            return "fading";
        }
        return SceneTable::nameOf(scene);
    }

    /// Frames until the main menu runs by itself, its fade over.
    static bool runToMainMenu() {
        return await([] { return running() == "MainMenu"; }, true) &&
               runningLayer<MainMenuScene>() != nullptr;
    }

    static bool menuMusicPlays() {
        return AudioSystem::instance()->getPlayingMusic().count("menu_music" +
                                                                AudioSystem::extension) == 1;
    }
};

// Opens on destruction, so that a failed check cannot leave the worker waiting for ever.
class Gate {
public:
    ~Gate() { open(); }
    void open() {
        if (!opened_) {
            opened_ = true;
            promise_.set_value();
        }
    }
    std::shared_future<void> future() { return future_; }

private:
    std::promise<void> promise_;
    std::shared_future<void> future_ = promise_.get_future().share();
    bool opened_ = false;
};

TEST_F(LaunchThreadTest, ReachesTheMainMenuWhicheverLoadEndsFirst) {
    for (bool texturesFirst : {false, true}) {
        SCOPED_TRACE(texturesFirst ? "textures first" : "worker first");
        AudioSystem::instance()->enableSound(true);
        AudioSystem::instance()->enableMusic(true);
        Gate gate;
        if (texturesFirst) {
            LoadingScene::setDataLoader([held = gate.future()] {
                held.wait();
                ObstaclesLoader::sharedInstance()->load();
            });
        }
        AppDelegate app;
        LoadingScene* loading = launch(app);
        ASSERT_NE(loading, nullptr);

        if (texturesFirst) {
            ASSERT_TRUE(await([loading] { return loading->areImagesLoaded(); }, true));
            EXPECT_FALSE(loading->isDataLoaded());
            frames(90);
            EXPECT_EQ(running(), "Loading") << "moved on without the worker";
            gate.open();
        } else {
            // No frame yet, so no finished texture has reached the scene.
            ASSERT_TRUE(await([loading] { return loading->isDataLoaded(); }, false));
            EXPECT_FALSE(loading->areImagesLoaded());
        }
        ASSERT_TRUE(runToMainMenu());
        EXPECT_TRUE(menuMusicPlays());
        director()->reset();
    }
}

TEST_F(LaunchThreadTest, DesignAndBackgroundFollowTheWindow) {
    struct Case {
        float width, height;
        float designWidth, designHeight;
        float backgroundScale;
    };
    const Case cases[] = {
        {1024, 768, 1200, 900, 1.25f},  // 4:3
        {1200, 900, 1200, 900, 1.45f},  // 4:3, exactly 1200 wide
        {1440, 960, 1280, 720, 1.25f},  // exactly 3:2
        {1920, 1080, 1280, 720, 1.25f}, // 16:9
        {1200, 675, 1280, 720, 1.45f},  // 16:9, exactly 1200 wide
        {1201, 900, 1200, 900, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        useWindow(c.width, c.height);
        AppDelegate app;
        LoadingScene* loading = launch(app);
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(director()->getDesignResolutionSize().width, c.designWidth);
        EXPECT_EQ(director()->getDesignResolutionSize().height, c.designHeight);

        const engine::Size visible = director()->getVisibleSize();
        const engine::Vec2 origin = director()->getVisibleOrigin();
        const float centreX = origin.x + visible.width / 2;
        const float top = origin.y + visible.height;
        // Both pictures are centred and touch the top of what is visible.
        const auto checkBackground = [&](const engine::Sprite* picture, const char* where) {
            SCOPED_TRACE(where);
            ASSERT_NE(picture, nullptr);
            EXPECT_FLOAT_EQ(picture->getScale(), c.backgroundScale);
            const engine::Rect box = picture->getBoundingBox();
            EXPECT_NEAR(box.getMidX(), centreX, 0.01f);
            EXPECT_NEAR(box.getMaxY(), top, 0.01f);
        };
        const engine::Sprite* splash = nullptr;
        for (engine::Node* child : loading->getChildren()) {
            if (child->getLocalZOrder() == -3) {
                splash = dynamic_cast<engine::Sprite*>(child);
            }
        }
        checkBackground(splash, "splash");

        ASSERT_TRUE(runToMainMenu());
        checkBackground(runningLayer<MainMenuScene>()->getBackgroundSprite(), "main menu");
        director()->reset();
    }
}

// Headless runs hold the splash 30 frames and then wait for the loading: the main menu then
// stands alone at the same frame on any machine, which scripts/review-scenes.sh and the cold
// start benchmark count on.
TEST_F(LaunchThreadTest, HeldSplashReachesTheMenuOnAFixedFrame) {
    LoadingScene::setHoldFrames(30);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(testing::Message() << "launch " << run);
        AppDelegate app;
        ASSERT_NE(launch(app), nullptr);
        // Frames drawn until one has drawn the menu alone.
        int frame = 0;
        while (running() != "MainMenu" && frame < 200) {
            frames(1);
            ++frame;
        }
        EXPECT_EQ(frame, 90);
        director()->reset();
    }
}

TEST_F(LaunchThreadTest, NamesTheWindowAndKeepsTheScreenOn) {
    ASSERT_FALSE(view()->isKeepScreenOn());
    AppDelegate app;
    ASSERT_NE(launch(app), nullptr);
    EXPECT_TRUE(view()->isKeepScreenOn());
    EXPECT_EQ(view()->getViewName(), "Tavelorn");
    // Let the loading finish, so that its callbacks have all run before the scene goes.
    ASSERT_TRUE(runToMainMenu());
}

} // namespace
} // namespace tavelorn
