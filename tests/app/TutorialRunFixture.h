#pragma once

#include <memory>
#include <vector>

#include "app/GameScene.h"
#include "app/events/EventDelegate.h"
#include "app/events/GameEventBus.h"
#include "app/events/TrickEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStepEvent.h"
#include "engine/base/math/Random.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/TextureCache.h"
#include "hero/Hero.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "modules/VectorComponent.h"
#include "progression/Prefs.h"
#include "stage/CheckpointsHandler.h"
#include "stage/GameLayer.h"
#include "support/Finger.h"
#include "support/RunWorldFixture.h"
#include "support/TutorialLog.h"
#include "ui/HudLayer.h"

namespace tavelorn::testing {

using testsupport::TutorialLog;

/// A run's scene (the gameplay layer and the HUD) on the game's assets.
class TutorialRunFixture : public testsupport::RunWorldFixture {
protected:
    void SetUp() override {
        RunWorldFixture::SetUp();
        loadMenuSheets();
    }
    void TearDown() override {
        layer_ = nullptr;
        hud_ = nullptr;
        engine::MainThreadQueue::instance().clear();
        RunWorldFixture::TearDown();
    }

    /// The run's scene (a first run's with `tutorial`), its opening push made and the hero
    /// running.
    void startRun(bool tutorial) {
        Prefs::instance().setShowTutorial(tutorial);
        director()->runWithScene(GameScene::createScene());
        frames(2);
        layer_ = runScenePart<GameLayer>();
        hud_ = runScenePart<HudLayer>();
        ASSERT_NE(layer_, nullptr);
        ASSERT_NE(hud_, nullptr);
        finger_.tap(1000, 360);
        frames(120);
        ASSERT_TRUE(layer_->getHero()->hasStartedRunning());
    }
    /// A first run, its course (the first segment's) on stage.
    void startFirstRun() {
        startRun(true);
        ASSERT_NE(layer_->getTutorial(), nullptr);
        course_ = layer_->getCheckpoints()->getComponents().front();
        ASSERT_EQ(course_->tutorialTriggers.size(), 10u);
    }

    /// A frame with the hero put just past trigger t, then the hint's own frames.
    void reach(int t) {
        const tavelorn::Vec2 at = course_->tutorialTriggers[size_t(t)];
        layer_->getHero()->setPosition(engine::Vec2(at.x + 0.1f, at.y + 1.0f));
        frames(3);
    }
    /// A touch that ends the hint on the screen, once the hint lets touches through (a tenth
    /// of a second of its slowed time).
    void dismissHint() {
        ASSERT_TRUE(hud_->getInput().isHintShown());
        for (int n = 0; n < 120 && hud_->getInput().isTouchBlocked(); ++n) {
            frames(1);
        }
        finger_.tap(640, 360);
        frames(12);
        EXPECT_FALSE(hud_->getInput().isHintShown());
    }
    void swipe(float dx, float dy) {
        finger_.down(600, 300);
        finger_.move(600 + dx, 300 + dy);
        finger_.up();
        frames(2);
    }

    GameLayer* layer_ = nullptr;
    HudLayer* hud_ = nullptr;
    std::shared_ptr<copperleaf::modules::VectorComponent> course_;
    testsupport::Finger finger_;
};

} // namespace tavelorn::testing
