// The desktop's rewarded video: a countdown that completes through the host's callback, or a
// close that reports no reward.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/events/RewardAdEvent.h"
#include "engine/base/events/KeyCode.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/render/text/Label.h"
#include "engine/ui/Button.h"
#include "platform/DesktopHost.h"
#include "platform/Platform.h"
#include "ui/HudFixture.h"
#include "ui/dialogs/RewardVideoOverlay.h"

namespace tavelorn::testing {
namespace {

// Puts a real DesktopHost behind Platform and finds the overlay that showRewardAds adds to the
// running scene. Answers travel through MainThreadQueue, so a test has to drain it before reading
// them.
class RewardVideoOverlayTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        desktop_ = std::make_shared<platform::DesktopHost>(folder().path().string());
        Platform::setHost(desktop_);
        RewardVideoOverlay::install();
        scene_ = runScene();
        frames(1);
    }
    void TearDown() override {
        // One test slows the scheduler to 0.1; left that way, it would slow whatever runs on this
        // scheduler next.
        director()->getScheduler()->setTimeScale(1.0f);
        // The queue is a singleton, so an answer still waiting in it could be delivered during a
        // later test.
        engine::MainThreadQueue::instance().clear();
        HudFixture::TearDown();
    }
    // Searches the scene's direct children only and returns null when no overlay is there, which
    // is how the tests see that the video has gone.
    RewardVideoOverlay* overlay() const {
        for (engine::Node* child : scene_->getChildren()) {
            if (auto* found = dynamic_cast<RewardVideoOverlay*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    std::shared_ptr<platform::DesktopHost> desktop_;
    engine::Scene* scene_ = nullptr;
};

// Records the answers the run hears.
class Rewards : public EventDelegate {
public:
    Rewards() : listener_(events::subscribeGameEvents(this)) {}
    ~Rewards() override { events::unsubscribeGameEvents(listener_); }
    // A copy would hold the same listener_, and both destructors would then unsubscribe it.
    Rewards(const Rewards&) = delete;
    Rewards& operator=(const Rewards&) = delete;
    void onEventReceived(engine::EventCustom* event) override {
        // eventAs gives null for other kinds of game event, so only reward answers are recorded,
        // in order of arrival.
        if (const auto* reward = events::eventAs<events::RewardAdEvent>(event)) {
            answers.push_back(reward->success);
        }
    }
    std::vector<bool> answers;

private:
    engine::EventListenerCustom* listener_;
};

TEST_F(RewardVideoOverlayTest, AVideoPlayedToItsEndRewardsOnceWithAVisibleCountdown) {
    Rewards rewards;
    // The run is in slow motion when the hero dies; the video still lasts its seconds.
    director()->getScheduler()->setTimeScale(0.1f);
    Platform::showRewardAds();
    RewardVideoOverlay* video = overlay();
    ASSERT_NE(video, nullptr);
    ASSERT_NE(video->getCountdown(), nullptr);
    EXPECT_EQ(video->getCountdown()->getString(), "5");
    // After 2.5 of the 5 seconds the label reads 3, so the time left is rounded up. Had the
    // countdown followed the 0.1 time scale, only 0.25 s would have passed and it would still read
    // 5.
    seconds(2.5f);
    EXPECT_EQ(video->getCountdown()->getString(), "3");
    EXPECT_TRUE(rewards.answers.empty());
    // This brings the total to 5.1 s, just past the end of the video.
    seconds(2.6f);
    engine::MainThreadQueue::instance().drain();
    EXPECT_EQ(rewards.answers, std::vector<bool>{true});
    frames(2);
    EXPECT_EQ(overlay(), nullptr) << "gone once it has answered";
}

TEST_F(RewardVideoOverlayTest, ClosingEarlyReportsNoReward) {
    struct Case {
        const char* name;
        bool backKey;
    };
    for (const Case c : {Case{"close control", false}, Case{"back key", true}}) {
        SCOPED_TRACE(c.name);
        Rewards rewards;
        Platform::showRewardAds();
        frames(30);
        RewardVideoOverlay* video = overlay();
        ASSERT_NE(video, nullptr);
        if (c.backKey) {
            tapKey(engine::KeyCode::KEY_BACK);
        } else {
            tapOn(video->getCloseButton());
        }
        frames(1);
        engine::MainThreadQueue::instance().drain();
        EXPECT_EQ(rewards.answers, std::vector<bool>{false});
        EXPECT_EQ(overlay(), nullptr);
        // Five seconds is the whole length of the video, so a countdown that had survived the
        // close would finish here and add a second answer.
        seconds(5.0f);
        engine::MainThreadQueue::instance().drain();
        EXPECT_EQ(rewards.answers, std::vector<bool>{false}) << "one answer only";
    }
}

TEST_F(RewardVideoOverlayTest, OverTheRunTheBackKeySkipsTheVideoRatherThanPausing) {
    Rewards rewards;
    hud = HudLayer::create(&delegate);
    ASSERT_NE(hud, nullptr);
    scene_->addChild(hud);
    frames(1);
    // The HUD is already in the scene when the video opens, so both are there to receive the back
    // key.
    Platform::showRewardAds();
    ASSERT_NE(overlay(), nullptr);
    tapKey(engine::KeyCode::KEY_BACK);
    frames(1);
    engine::MainThreadQueue::instance().drain();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(rewards.answers, std::vector<bool>{false});
    EXPECT_EQ(hud->getPauseDialog(), nullptr) << "the key went to the video, in front";
}

} // namespace
} // namespace tavelorn::testing
