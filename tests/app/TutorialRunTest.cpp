// A first run's tutorial as the whole run's scene plays it: the gameplay layer and its tutorial
// over the generated course, and the heads-up display's hints and input, driven by a finger.
// The hero is put at each trigger in turn (the course's jumps and slides are the hero's own
// tests' business); the gestures the tutorial waits for are made on the screen.
#include <gtest/gtest.h>

#include <vector>

#include "app/GameScene.h"
#include "app/events/AdrenalineCollectedEvent.h"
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
#include "progression/MissionCenter.h"
#include "progression/Prefs.h"
#include "rules/Game.h"
#include "stage/CheckpointsHandler.h"
#include "stage/GameLayer.h"
#include "stage/TutorialHandler.h"
#include "support/Finger.h"
#include "support/GameSceneFixture.h"
#include "ui/HudLayer.h"
#include "ui/hud/TutorialHints.h"

namespace tavelorn {
namespace {

/// The tutorial's steps, its end and the tricks, as posted.
class TutorialLog : public EventDelegate {
public:
    TutorialLog() : listener_(events::subscribeGameEvents(this)) {}
    ~TutorialLog() override { events::unsubscribeGameEvents(listener_); }
    TutorialLog(const TutorialLog&) = delete;
    TutorialLog& operator=(const TutorialLog&) = delete;

    void onEventReceived(engine::EventCustom* event) override {
        if (const auto* step = events::eventAs<events::TutorialStepEvent>(event)) {
            steps.push_back(step->step);
        } else if (events::eventAs<events::TutorialEndedEvent>(event) != nullptr) {
            ++ended;
        } else if (const auto* trick = events::eventAs<events::TrickEvent>(event)) {
            tricks.push_back(trick->trick);
        }
    }

    std::vector<int> steps;
    std::vector<events::TrickType> tricks;
    int ended = 0;

private:
    engine::EventListenerCustom* listener_;
};

class TutorialRunTest : public testsupport::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // The run's skeletons, models and particle textures stay cached for the process.
        allowCachedObjects();
        engine::Random::seed(5);
        loadMenuSheets();
        for (const char* sheet : {"gameplay_sheets_0.plist", "gameplay_sheets_nature_0.plist",
                                  "gameplay_sheets_architecture_0.plist"}) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        }
    }
    void TearDown() override {
        layer_ = nullptr;
        hud_ = nullptr;
        director()->getScheduler()->setTimeScale(1.0f);
        engine::MainThreadQueue::instance().clear();
        GameSceneFixture::TearDown();
        gameobjects::GameObjectFactory::instance().clear();
        Prefs::instance().setShowTutorial(false);
    }
    void releaseCaches() override {
        GameSceneFixture::releaseCaches();
        engine::TextureCache::getInstance().removeUnusedTextures();
    }

    /// A first run's scene, its opening push made and the hero running.
    void startFirstRun() {
        Prefs::instance().setShowTutorial(true);
        director()->runWithScene(GameScene::createScene());
        frames(2);
        for (engine::Node* child : director()->getRunningScene()->getChildren()) {
            for (engine::Node* part : child->getChildren()) {
                if (auto* found = dynamic_cast<GameLayer*>(part)) {
                    layer_ = found;
                }
                if (auto* found = dynamic_cast<HudLayer*>(part)) {
                    hud_ = found;
                }
            }
        }
        ASSERT_NE(layer_, nullptr);
        ASSERT_NE(hud_, nullptr);
        ASSERT_NE(layer_->getTutorial(), nullptr);
        finger_.tap(1000, 360);
        frames(120);
        ASSERT_TRUE(layer_->getHero()->hasStartedRunning());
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

TEST_F(TutorialRunTest, AFirstRunIsWalkedThroughEveryStepAndEndsTheTutorialOnce) {
    startFirstRun();
    TutorialLog log;
    EXPECT_TRUE(Game::instance().getMissionCenter()->isTutorialRunning());

    for (int t = 0; t <= 2; ++t) {
        reach(t);
        EXPECT_EQ(hud_->getHints().getStep(), t);
        dismissHint();
    }
    // A crash at step 3 goes back to where step 2 began, with its hint again.
    layer_->getHero()->crash(true);
    frames(3);
    EXPECT_EQ(log.steps, (std::vector<int>{0, 1, 2, 2}));
    EXPECT_NEAR(layer_->getHero()->getPosition().x, course_->tutorialRestarts[2].x, 1.0f);
    dismissHint();

    // Step 3 is the crash-recovery lesson: crashing then is part of it.
    reach(3);
    layer_->getHero()->crash(true);
    frames(3);
    EXPECT_EQ(log.steps.back(), 3);
    layer_->getHero()->crash(false);
    frames(1);
    reach(4);

    // Step 5 teaches the sprint: reaching the next trigger without one goes back to step 5.
    events::postGameEvent(events::AdrenalineCollectedEvent());
    reach(5);
    reach(6);
    frames(1);
    EXPECT_EQ(log.steps.back(), 5) << "back at step 5";
    EXPECT_NEAR(layer_->getHero()->getPosition().x, course_->tutorialRestarts[5].x, 1.0f);
    dismissHint();
    swipe(120, 0);
    ASSERT_FALSE(log.tricks.empty());
    EXPECT_EQ(log.tricks.back(), events::TrickType::Sprint);

    // Step 6 teaches the double jump, with the adrenaline the course lays after its trigger.
    reach(6);
    EXPECT_EQ(log.steps.back(), 6);
    events::postGameEvent(events::AdrenalineCollectedEvent());
    dismissHint();
    swipe(0, 120);
    EXPECT_EQ(log.tricks.back(), events::TrickType::DoubleJump);

    for (int t = 7; t <= 9; ++t) {
        reach(t);
        if (hud_->getInput().isHintShown()) {
            dismissHint();
        }
    }
    EXPECT_EQ(log.steps, (std::vector<int>{0, 1, 2, 2, 3, 4, 5, 5, 6, 7, 8}));
    EXPECT_EQ(log.ended, 1);
    EXPECT_FALSE(layer_->isTutorialActive());
    EXPECT_FALSE(hud_->isTutorialActive());
    EXPECT_TRUE(hud_->getInput().isInputEnabled());
    EXPECT_FALSE(Prefs::instance().showTutorial()) << "the next run has no tutorial";
    EXPECT_FALSE(Game::instance().getMissionCenter()->isTutorialRunning());
    EXPECT_FLOAT_EQ(director()->getScheduler()->getTimeScale(), 1.0f);

    // Over for good.
    reach(9);
    frames(30);
    EXPECT_EQ(log.ended, 1);
}

} // namespace
} // namespace tavelorn
