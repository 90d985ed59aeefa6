// Moving between the game's scenes: showScene's table and the back key of every scene, with
// the scenes' names as the headless summary reports them.
#include <gtest/gtest.h>

#include <string>

#include "app/SceneTable.h"
#include "app/events/EventDelegate.h"
#include "app/events/GameEventBus.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/scenes/AbstractScene.h"
#include "engine/base/events/KeyCode.h"
#include "engine/base/scene/TransitionFade.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "progression/Prefs.h"
#include "stage/GameLayer.h"
#include "stage/TutorialHandler.h"
#include "support/GameSceneFixture.h"
#include "ui/HudLayer.h"
#include "ui/SettingsScene.h"

namespace tavelorn {
namespace {

// A fade of 0.5 s is 30 frames; a few more so that it is surely over.
constexpr int fade_frames = 34;

class SceneFlowTest : public testsupport::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        loadMenuSheets();
        SceneTable::install();
    }
    void TearDown() override {
        AbstractScene::setSceneFactory(nullptr);
        GameSceneFixture::TearDown();
    }

    /// Runs the scene of that name, as --start-scene would, and lets it lay out.
    static void open(const std::string& name) {
        director()->runWithScene(SceneTable::create(name));
        frames(1);
    }
    /// The running scene's name; "fading" while a transition runs.
    static std::string running() {
        engine::Scene* scene = director()->getRunningScene();
        if (dynamic_cast<engine::TransitionFade*>(scene) != nullptr) {
            return "fading";
        }
        return SceneTable::nameOf(scene);
    }
};

TEST_F(SceneFlowTest, ShowSceneOpensTheSceneOfItsValue) {
    struct Case {
        int value;
        const char* scene;
    };
    const Case cases[] = {
        {0, "Store"},    {1, "MainMenu"}, {2, "Inventory"}, {3, "Gameplay"},
        {5, "Settings"}, {4, "MainMenu"}, {99, "MainMenu"}, {-1, "MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "showScene(" << c.value << ")");
        // The end-of-game scene is no target of showScene: every arrival is visible.
        open("EndGame");
        ASSERT_EQ(running(), "EndGame");
        AbstractScene::showScene(static_cast<AbstractScene::SceneType>(c.value));
        frames(1);
        EXPECT_EQ(running(), "fading");
        frames(fade_frames);
        EXPECT_EQ(running(), c.scene);
    }
}

TEST_F(SceneFlowTest, BackKeyLeadsBackFromEveryScene) {
    struct Case {
        const char* from;
        bool withCredits;
        const char* to;
    };
    const Case cases[] = {
        {"Settings", false, "MainMenu"}, {"Settings", true, "MainMenu"},
        {"Store", false, "MainMenu"},    {"Inventory", false, "Store"},
        {"EndGame", false, "MainMenu"},  {"Gameplay", false, "MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.withCredits ? " with the credits" : ""));
        open(c.from);
        if (c.withCredits) {
            auto* settings = runningLayer<SettingsScene>();
            ASSERT_NE(settings, nullptr);
            settings->showCredits();
            frames(1);
        }
        tapKey(engine::KeyCode::KEY_BACK);
        frames(1 + fade_frames);
        EXPECT_EQ(running(), c.to);
        EXPECT_FALSE(director()->hasEnded());
    }
}

TEST_F(SceneFlowTest, BackKeyOnTheMainMenuEndsTheGame) {
    for (bool withView : {true, false}) {
        SCOPED_TRACE(withView ? "with a view" : "without a view");
        if (!withView) {
            director()->setOpenGLView(nullptr);
        }
        open("MainMenu");
        ASSERT_FALSE(director()->hasEnded());
        tapKey(engine::KeyCode::KEY_BACK);
        EXPECT_TRUE(director()->hasEnded());
        // Ending leaves the scene where it was, for the platform to close down.
        frames(1);
        EXPECT_EQ(running(), "MainMenu");
        director()->reset();
    }
}

} // namespace
} // namespace tavelorn

namespace tavelorn {
namespace {

// A first run has the tutorial preference on: the run opens with the tutorial under way, its
// course on stage and the HUD in tutorial mode, and nothing ends it before its last step.
TEST_F(SceneFlowTest, AFirstRunOpensWithTheTutorial) {
    // The run's models and particle textures stay in the engine's lifelong caches.
    allowCachedObjects();
    Prefs::instance().setShowTutorial(true);
    for (const char* sheet : {"gameplay_sheets_0.plist", "gameplay_sheets_nature_0.plist",
                              "gameplay_sheets_architecture_0.plist"}) {
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    }
    int ended = 0;
    struct Counter : EventDelegate {
        int* count = nullptr;
        void onEventReceived(engine::EventCustom* event) override {
            *count += events::eventAs<events::TutorialEndedEvent>(event) != nullptr ? 1 : 0;
        }
    } counter;
    counter.count = &ended;
    engine::EventListenerCustom* listener = events::subscribeGameEvents(&counter);
    open("Gameplay");
    events::unsubscribeGameEvents(listener);
    EXPECT_EQ(ended, 0);
    auto* scene = director()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    GameLayer* layer = nullptr;
    HudLayer* hud = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        for (engine::Node* grandChild : child->getChildren()) {
            if (auto* found = dynamic_cast<GameLayer*>(grandChild)) {
                layer = found;
            } else if (auto* display = dynamic_cast<HudLayer*>(grandChild)) {
                hud = display;
            }
        }
    }
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(layer->isTutorialActive());
    ASSERT_NE(layer->getTutorial(), nullptr);
    EXPECT_TRUE(layer->getTutorial()->isInitialized());
    EXPECT_TRUE(hud->isTutorialActive());
    EXPECT_TRUE(Prefs::instance().showTutorial());
}

} // namespace
} // namespace tavelorn
