// Pictures of a run's scene for people to look at, drawn through OpenGL ES on Mesa's software
// renderer with the game's built assets: every hint of the tutorial as a first run shows it
// (tutorial_step_N.png), and the camera's overview of the checkpoints a spare life moves the
// hero through (checkpoint_overview.png). Written to the build tree's scene_review/. Skipped
// where no software OpenGL ES is installed (scripts/setup.sh installs it).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/TutorialRunFixture.h"
#include "app/events/AdrenalineCollectedEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/TrickEvent.h"
#include "app/events/TutorialStepEvent.h"
#include "engine/render/device/gl/GLDevice.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Image.h"
#include "rules/Game.h"
#include "stage/ObstaclesLoader.h"
#include "stage/TutorialHandler.h"
#include "support/OffscreenGL.h"
#include "ui/hud/TutorialHints.h"

namespace tavelorn {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

class TutorialPictureTest : public testing::TutorialRunFixture {
protected:
    void SetUp() override {
        TutorialRunFixture::SetUp();
        std::string whyNot;
        if (!testsupport::OffscreenGL::use<WIDTH, HEIGHT>(&whyNot)) {
            GTEST_SKIP() << whyNot;
        }
        gl_ = true;
        // Software rendering is slow: only the frames pictured are drawn.
        director()->setSceneRenderer(nullptr);
        // The course's and the run's obstacles, as after the loading scene.
        ObstaclesLoader::sharedInstance()->load();
        Game::instance().setObstacleLibrary(ObstaclesLoader::sharedInstance());
    }

    void TearDown() override {
        if (gl_) {
            director()->setSceneRenderer(engine::Renderer::getInstance());
            testsupport::OffscreenGL::release();
        }
        TutorialRunFixture::TearDown();
        // Only once the run's producer, which reads it, has stopped.
        Game::instance().setObstacleLibrary(nullptr);
    }

    /// The next frame, drawn, as scene_review/NAME.png.
    static void save(const std::string& name) {
        director()->setSceneRenderer(engine::Renderer::getInstance());
        frames(1);
        director()->setSceneRenderer(nullptr);
        engine::Image image;
        ASSERT_TRUE(engine::Renderer::getInstance()->captureFrame(image));
        const std::filesystem::path review(TAVELORN_SCENE_REVIEW_DIR);
        std::filesystem::create_directories(review);
        EXPECT_TRUE(image.saveToFile((review / (name + ".png")).string(), false));
    }

    /// The hint now up, a moment after it came (its hand half way through a pulse).
    void pictureHint(int step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(hud_->getHints().getStep(), step);
        EXPECT_FALSE(hud_->getHints().getNodes().empty()) << "a hint to look at";
        frames(20);
        save("tutorial_step_" + std::to_string(step));
    }

private:
    bool gl_ = false;
};

TEST_F(TutorialPictureTest, EveryTutorialHint) {
    startFirstRun();
    for (int t = 0; t <= tutorial::TutorialHandler::LAST_STEP; ++t) {
        SCOPED_TRACE(t);
        if (t == 5 || t == 6) {
            // The sprint and the double jump need a full bar, which the course's adrenaline
            // gives.
            events::postGameEvent(events::AdrenalineCollectedEvent());
        }
        reach(t);
        if (t == 7) {
            continue; // the catapult's approach shows nothing
        }
        pictureHint(t);
        if (t == 4) {
            continue; // touches stay held back until the sprint's hint replaces it
        }
        dismissHint();
        if (t == 5) {
            swipe(120, 0);
        } else if (t == 6) {
            swipe(0, 120);
        }
    }
    // The ride-ons' hints, as the wooden horse and the glider post them on their first ride,
    // once the missions panel the tutorial's end shows has gone again.
    frames(360);
    for (int step : {10, 11}) {
        events::postGameEvent(events::TutorialStepEvent(step));
        frames(3);
        pictureHint(step);
    }
}

TEST_F(TutorialPictureTest, TheCameraSweepsOverTheCheckpointsASpareLifeMovesTheHeroThrough) {
    startRun(false);
    // The missions panel has left the screen by then.
    frames(240);
    Hero* hero = layer_->getHero();
    auto farthestAhead = [&] {
        float farthest = hero->getPosition().x;
        for (const auto& component : layer_->getCheckpoints()->getComponents()) {
            for (const tavelorn::Vec2& point : component->checkpoints) {
                farthest = std::max(farthest, point.x);
            }
        }
        return farthest;
    };
    ASSERT_GT(farthestAhead(), hero->getPosition().x + 20.0f) << "an obstacle ahead on stage";
    const float before = hero->getPosition().x;

    hero->resurrect();
    frames(1);
    EXPECT_NEAR(hero->getPosition().x, farthestAhead(), 0.5f);
    EXPECT_GT(hero->getPosition().x, before + 20.0f);
    // The revived hero's camera follows at half its usual rate: two thirds of a second in, it
    // is still on its way over the stretch between.
    frames(40);
    const float cameraX = layer_->getCamera()->getPositionX();
    EXPECT_GT(cameraX, before);
    EXPECT_LT(cameraX, hero->getPosition().x);
    save("checkpoint_overview");
}

} // namespace
} // namespace tavelorn
