// The end of a run as the whole run's scene plays it: the gameplay layer, the heads-up display
// and the host's rewarded video together.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameScene.h"
#include "app/events/GameEventBus.h"
#include "app/events/GameOverEvent.h"
#include "app/events/ThunderCollectedEvent.h"
#include "engine/base/math/Random.h"
#include "engine/base/scene/TransitionFade.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/TextureCache.h"
#include "engine/ui/Button.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "platform/DesktopHost.h"
#include "platform/Platform.h"
#include "progression/Prefs.h"
#include "rules/Game.h"
#include "stage/GameLayer.h"
#include "support/RunWorldFixture.h"
#include "ui/EndGameScene.h"
#include "ui/HudLayer.h"
#include "ui/dialogs/AdDialog.h"

namespace tavelorn {
namespace {

// Both tests start a run, collect three thunders and post the game over; they differ in whether a
// video is offered before the run ends.
class RunEndTest : public testsupport::RunWorldFixture {
protected:
    void SetUp() override {
        RunWorldFixture::SetUp();
        // With the tutorial on, the run would open in tutorial mode instead of as an ordinary run.
        Prefs::instance().setShowTutorial(false);
        loadMenuSheets();
    }
    void TearDown() override {
        // Queued callbacks are dropped before the world they may refer to is taken down. The video
        // switch is static and outlives the test, so it is turned on again for the next one.
        engine::MainThreadQueue::instance().clear();
        platform::DesktopHost::setRewardVideoAvailable(true);
        RunWorldFixture::TearDown();
    }

    /// Starts the run's scene; its gameplay layer and HUD.
    void startRun() {
        director()->runWithScene(GameScene::createScene());
        frames(2);
        layer_ = runScenePart<GameLayer>();
        hud_ = runScenePart<HudLayer>();
        // A failed ASSERT leaves only this helper, which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(layer_, nullptr);
        ASSERT_NE(hud_, nullptr);
    }
    static bool endGameShown() {
        engine::Scene* scene = director()->getRunningScene();
        // A fade under way does not count: the end-of-game scene must be running by itself.
        return scene != nullptr && dynamic_cast<engine::TransitionFade*>(scene) == nullptr &&
               runningLayer<EndGameScene>() != nullptr;
    }
    // Game time at 60 frames a second, rounded to the nearest frame: 5.8 s gives 348 frames.
    static void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }

    /// The run over for good: the HUD's totals are in the statistics, and six seconds later
    /// the end-of-game scene fades in.
    void expectTheRunToEndWithItsTotals() {
        ASSERT_TRUE(layer_->isGameOver());
        const auto& stats = Game::instance().getGamePlayStats();
        EXPECT_EQ(stats->getThunderCollected(), 3);
        EXPECT_EQ(stats->getDistanceTraveled(), hud_->getDistance());
        EXPECT_TRUE(hud_->isRunOver());
        // The two waits enclose the six seconds: after 348 frames the results must not show yet,
        // after 408 they must, which leaves 48 frames for the fade.
        seconds(5.8f);
        EXPECT_FALSE(endGameShown());
        seconds(1.0f);
        EXPECT_TRUE(endGameShown());
    }

    // Owned by the running scene and set by startRun; not to be used once that scene is gone.
    GameLayer* layer_ = nullptr;
    HudLayer* hud_ = nullptr;
};

TEST_F(RunEndTest, WithoutARewardedVideoGameOverEndsTheRunAndShowsTheResultsAfterSixSeconds) {
    // The desktop host with its rewarded video switched off, as TAVELORN_REWARD_ADS=0 does.
    Platform::setHost(std::make_shared<platform::DesktopHost>(folder().path().string()));
    // Switched off before the game over is posted, so no offer is made and the run ends at once.
    platform::DesktopHost::setRewardVideoAvailable(false);
    ASSERT_NO_FATAL_FAILURE(startRun());
    for (int i = 0; i < 3; ++i) {
        events::postGameEvent(events::ThunderCollectedEvent(1, {0.0f, 0.0f}));
    }
    events::postGameEvent(events::GameOverEvent());
    EXPECT_EQ(hud_->getAdDialog(), nullptr);
    expectTheRunToEndWithItsTotals();
}

TEST_F(RunEndTest, ASkippedVideoEndsTheRunInsteadOfFreezingIt) {
    auto desktop = std::make_shared<platform::DesktopHost>(folder().path().string());
    // Answers at once with false, the video not watched to its end, so nothing is played.
    desktop->setVideoPresenter([](const std::function<void(bool)>& done) { done(false); });
    Platform::setHost(desktop);
    ASSERT_NO_FATAL_FAILURE(startRun());
    for (int i = 0; i < 3; ++i) {
        events::postGameEvent(events::ThunderCollectedEvent(1, {0.0f, 0.0f}));
    }
    events::postGameEvent(events::GameOverEvent());
    AdDialog* offer = hud_->getAdDialog();
    ASSERT_NE(offer, nullptr) << "a video is available: it is offered";
    frames(1);
    // While the offer is open the world stands still; the answer to it decides how the run goes
    // on.
    EXPECT_TRUE(layer_->isWorldPaused());
    tapOn(offer->getWatchButton());
    frames(2);
    EXPECT_FALSE(layer_->isWorldPaused()) << "the run goes on without the reward";
    expectTheRunToEndWithItsTotals();
}

} // namespace
} // namespace tavelorn
