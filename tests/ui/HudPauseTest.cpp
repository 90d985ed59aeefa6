// The pause and rewarded-video dialogs as the heads-up display opens and closes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/events/EndGameEvent.h"
#include "app/events/ForegroundEvent.h"
#include "app/events/GamePausedEvent.h"
#include "app/events/GameResumedEvent.h"
#include "app/events/RewardAdEvent.h"
#include "app/events/ShowAdDialogEvent.h"
#include "engine/base/events/KeyCode.h"
#include "engine/base/scene/TransitionFade.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/ui/Button.h"
#include "ui/EndGameScene.h"
#include "ui/HudFixture.h"
#include "ui/dialogs/AdDialog.h"
#include "ui/dialogs/PauseDialog.h"

namespace tavelorn::testing {
namespace {

// Adds a moving window over the host's call log to HudFixture, so a check can be tied to the step
// just taken and not to the whole test.
class HudPauseTest : public HudFixture {
protected:
    /// The names of the host methods called since the last look.
    std::vector<std::string> hostCalls() {
        // Reads the log from seenCalls_ to its end and then moves the mark there. With 3 calls
        // already seen and 5 in the log, it returns entries 3 and 4, and an immediate second call
        // returns nothing. Reading therefore consumes: a name can be looked for only once per
        // window unless the result is kept.
        std::vector<std::string> names;
        const auto calls = host()->calls();
        for (size_t i = seenCalls_; i < calls.size(); ++i) {
            names.push_back(calls[i].name);
        }
        seenCalls_ = calls.size();
        return names;
    }
    static bool contains(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

private:
    size_t seenCalls_ = 0;
};

TEST_F(HudPauseTest, PauseButtonPausesTheRunAndPlayResumesIt) {
    ASSERT_NE(makeHud(), nullptr);
    EventLog log;
    // Discards the calls made while the HUD was built, so "showAds" below has to come from the
    // pause.
    hostCalls();
    tapOn(hud->getPauseButton());
    frames(1);
    ASSERT_NE(hud->getPauseDialog(), nullptr);
    EXPECT_EQ(log.count(events::GamePausedEvent::CODE), 1);
    // This read also closes the window, so the "hideAds" check at the end sees only calls made
    // after the pause.
    EXPECT_TRUE(contains(hostCalls(), "showAds"));

    delegate.calls.clear();
    tapKey(engine::KeyCode::KEY_SPACE);
    frames(1);
    EXPECT_TRUE(delegate.calls.empty()) << "keys do not play a paused run";

    tapOn(hud->getPauseDialog()->getPlayButton());
    frames(1);
    EXPECT_EQ(hud->getPauseDialog(), nullptr);
    tapKey(engine::KeyCode::KEY_SPACE);
    frames(1);
    EXPECT_FALSE(delegate.calls.empty()) << "and play again once it goes on";
    EXPECT_EQ(log.count(events::GameResumedEvent::CODE), 1);
    EXPECT_TRUE(contains(hostCalls(), "hideAds"));
}

TEST_F(HudPauseTest, QuitEndsTheRunForTheEndOfGameSceneAndRestartStartsAnother) {
    struct Case {
        const char* name;
        bool quit;
    };
    for (const Case c : {Case{"quit", true}, Case{"restart", false}}) {
        SCOPED_TRACE(c.name);
        // The restart case compares the whole list with a single entry, so nothing from the quit
        // case may remain in it.
        shown.clear();
        ASSERT_NE(makeHud(), nullptr);
        // Starts from a scale other than 1, so the later check can pass only if leaving the dialog
        // puts normal speed back, whichever button was used.
        director()->getScheduler()->setTimeScale(0.1f);
        EventLog log;
        hud->pausePressed();
        frames(1); // the dialog's row lays its buttons out
        PauseDialog* dialog = hud->getPauseDialog();
        ASSERT_NE(dialog, nullptr);
        tapOn(c.quit ? dialog->getCloseButton() : dialog->getRestartButton());
        frames(1);
        EXPECT_EQ(hud->getPauseDialog(), nullptr);
        EXPECT_FLOAT_EQ(director()->getScheduler()->getTimeScale(), 1.0f);
        EXPECT_EQ(log.count(events::EndGameEvent::CODE), c.quit ? 1 : 0);
        if (c.quit) {
            // Quitting posts the end event and leaves the shown list empty, while restarting posts
            // none and adds Gameplay to it. The end scene is looked for only after forty frames,
            // which gives the change of scene time to finish.
            EXPECT_TRUE(shown.empty());
            frames(40);
            EXPECT_NE(runningLayer<EndGameScene>(), nullptr);
        } else {
            EXPECT_EQ(shown, std::vector<AbstractScene::SceneType>{AbstractScene::Gameplay});
            frames(40);
        }
    }
}

TEST_F(HudPauseTest, BackKeyTogglesThePauseDialogAndWaitsOutTheAdDialog) {
    ASSERT_NE(makeHud(), nullptr);
    EventLog log;
    tapKey(engine::KeyCode::KEY_BACK);
    ASSERT_NE(hud->getPauseDialog(), nullptr);
    // The same key closes the dialog it opened, and the counts below show one pause and one resume
    // for the pair.
    tapKey(engine::KeyCode::KEY_BACK);
    EXPECT_EQ(hud->getPauseDialog(), nullptr);
    EXPECT_EQ(log.count(events::GamePausedEvent::CODE), 1);
    EXPECT_EQ(log.count(events::GameResumedEvent::CODE), 1);
    EXPECT_TRUE(shown.empty()) << "the back key no longer leaves the run";

    events::postGameEvent(events::ShowAdDialogEvent());
    ASSERT_NE(hud->getAdDialog(), nullptr);
    // With the offer open, the back key neither closes it nor opens the pause dialog over it.
    tapKey(engine::KeyCode::KEY_BACK);
    EXPECT_NE(hud->getAdDialog(), nullptr);
    EXPECT_EQ(hud->getPauseDialog(), nullptr);
    // Without the offer this event opens the pause dialog, as the last test in this group shows.
    events::postGameEvent(events::ForegroundEvent());
    EXPECT_EQ(hud->getPauseDialog(), nullptr) << "coming back does not pause over the offer";
}

TEST_F(HudPauseTest, InterstitialsComeEveryFifthPauseButtonAndEverySecondBackKey) {
    ASSERT_NE(makeHud(), nullptr);
    int interstitials = 0;
    for (int i = 1; i <= 10; ++i) {
        hostCalls();
        // Only the host calls between the two reads count. Those made by backPressed, which closes
        // the dialog again, are thrown away at the top of the next round. Ten presses with one
        // interstitial in five give 2.
        hud->pausePressed();
        interstitials += contains(hostCalls(), "showInterstital") ? 1 : 0;
        hud->backPressed();
    }
    EXPECT_EQ(interstitials, 2);
    // The pause count belongs to the class and not to this layer, so it is set back to zero before
    // the second rhythm is measured.
    HudLayer::setPauseCount(0);
    interstitials = 0;
    for (int i = 1; i <= 4; ++i) {
        hostCalls();
        // The first back press of a round opens the dialog and is measured; the second closes it,
        // outside the window. Four openings with one interstitial in two give 2.
        hud->backPressed();
        interstitials += contains(hostCalls(), "showInterstital") ? 1 : 0;
        hud->backPressed();
    }
    EXPECT_EQ(interstitials, 2);
}

TEST_F(HudPauseTest, TheAdDialogOffersTheVideoOrEndsTheRun) {
    struct Case {
        const char* name;
        bool watch;
    };
    for (const Case c : {Case{"watch", true}, Case{"close", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(makeHud(), nullptr);
        EventLog log;
        hostCalls();
        events::postGameEvent(events::ShowAdDialogEvent());
        // The second event arrives while the offer is already open. One tap must still leave no
        // dialog behind, so the offers may not stack.
        events::postGameEvent(events::ShowAdDialogEvent());
        frames(1);
        AdDialog* dialog = hud->getAdDialog();
        ASSERT_NE(dialog, nullptr);
        tapOn(c.watch ? dialog->getWatchButton() : dialog->getCloseButton());
        frames(1);
        EXPECT_EQ(hud->getAdDialog(), nullptr);
        EXPECT_EQ(contains(hostCalls(), "showRewardAds"), c.watch);
        // The two buttons exclude each other: watching asks the host for the video and posts no
        // RewardAdEvent here, while closing posts one and asks for no video.
        EXPECT_EQ(log.count(events::RewardAdEvent::CODE), c.watch ? 0 : 1);
        // Takes this case's layer off its parent before the next case builds another and posts
        // events again.
        hud->removeFromParent();
    }
}

TEST_F(HudPauseTest, ComingBackToTheGamePausesIt) {
    ASSERT_NE(makeHud(), nullptr);
    events::postGameEvent(events::ForegroundEvent());
    PauseDialog* dialog = hud->getPauseDialog();
    ASSERT_NE(dialog, nullptr);
    events::postGameEvent(events::ForegroundEvent());
    // Comparing pointers shows that the second event kept the open dialog and did not put a new
    // one in its place.
    EXPECT_EQ(hud->getPauseDialog(), dialog) << "one dialog at a time";
}

} // namespace
} // namespace tavelorn::testing
