/*
 * Connects the running game with the pieces of the on-screen display. Each frame, update() pulls
 * adrenaline, distance and boulder distance from the delegate, while onEventReceived() takes the
 * discrete changes from the game event bus and alters the widgets, the input flags and the
 * dialogs. Two flags steer most branches: tutorialActive_ keeps tricks, missions and the end of
 * the run from being shown or recorded, and runOver_ shuts out new pauses. A dialog pointer is
 * non-null just while that dialog is open, so the same pointers also guard against opening a
 * second one.
 */
#include "ui/HudLayer.h"

#include <string>

#include "app/events/CrashEvent.h"
#include "app/events/EndGameEvent.h"
#include "app/events/ForegroundEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/GamePausedEvent.h"
#include "app/events/GameResumedEvent.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/QuestCompletedEvent.h"
#include "app/events/RewardAdEvent.h"
#include "app/events/ShowAdDialogEvent.h"
#include "app/events/TapEvent.h"
#include "app/events/ThunderCollectedEvent.h"
#include "app/events/TrickEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStartedEvent.h"
#include "app/events/TutorialStepEvent.h"
#include "app/scenes/AbstractScene.h"
#include "app/shared/Constants.h"
#include "app/shared/HudDelegate.h"
#include "audio/AudioSystem.h"
#include "engine/base/actions/DelayTime.h"
#include "engine/base/actions/FadeIn.h"
#include "engine/base/actions/FadeOut.h"
#include "engine/base/actions/Hide.h"
#include "engine/base/actions/Sequence.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/TransitionFade.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/render/sprites/ProgressTimer.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "engine/ui/Button.h"
#include "platform/Analytics.h"
#include "platform/Platform.h"
#include "progression/Mission.h"
#include "progression/Prefs.h"
#include "rules/Game.h"
#include "ui/EndGameScene.h"
#include "ui/UiUtils.h"
#include "ui/dialogs/AdDialog.h"
#include "ui/dialogs/PauseDialog.h"
#include "ui/hud/AdrenalineBar.h"
#include "ui/hud/BoulderWarning.h"
#include "ui/hud/MissionBanner.h"
#include "ui/hud/MissionsPanel.h"
#include "ui/hud/StartHint.h"
#include "ui/hud/TapCounter.h"
#include "ui/hud/ThunderCounter.h"
#include "ui/hud/TrickCombo.h"
#include "ui/hud/TutorialHints.h"

namespace tavelorn {
namespace {

constexpr float FADE_SECONDS = 0.5f;
constexpr float SCENE_FADE_SECONDS = 0.5f;
// The distance, score and bar stay hidden this long after the missions panel is told to hide, then
// take FADE_SECONDS to appear: fully visible after 4 + 0.5 = 4.5 s.
constexpr float DISPLAYS_DELAY = 4.0f;
constexpr float TUTORIAL_PANEL_SECONDS = 2.0f;
constexpr int INTERSTITIAL_EVERY_PAUSES = 5;

// Shared by every run: the interstitials keep their pace from one run to the next.
int pause_count = 0;

} // namespace

HudLayer::HudLayer() = default;

HudLayer* HudLayer::create(HudDelegate* delegate) {
    return engine::createObjectWith(new HudLayer(),
                                    [&](HudLayer& layer) { return layer.init(delegate); });
}

// The subscription was made with this layer as its receiver, so it has to end before the members
// that onEventReceived() uses are destroyed.
HudLayer::~HudLayer() {
    events::unsubscribeGameEvents(listener_);
    AudioSystem::instance()->stopStoneCloseSound();
}

int HudLayer::getPauseCount() {
    return pause_count;
}

void HudLayer::setPauseCount(int count) {
    pause_count = count;
}

// Refuses a null delegate before anything is built, because update() reads the delegate every
// frame without a check. The order below matters: input_ and tutorialActive_ come first, since
// initLabels() reads the flag and TutorialHints is given *input_.
bool HudLayer::init(HudDelegate* delegate) {
    if (delegate == nullptr || !Node::init()) {
        return false;
    }
    delegate_ = delegate;
    engine::Director* director = engine::Director::getInstance();
    visibleSize_ = director->getVisibleSize();
    visibleOrigin_ = director->getVisibleOrigin();

    input_ = std::make_unique<HudInput>(delegate);
    tutorialActive_ = Prefs::instance().showTutorial();
    if (tutorialActive_) {
        input_->setTutorialActive(true);
        // In the tutorial the run begins with taps and swipes held back from the delegate; they
        // come back on a crash in step 3 or when the tutorial ends.
        input_->setInputEnabled(false);
    }
    scheduleUpdate();
    initButtons();
    initLabels();

    input_->onTutorialTouchBeforeStart = [] {
        events::postGameEvent(events::TutorialStartedEvent());
    };
    // hints_ is looked up when the callback runs, not here, which is why it can be set before
    // hints_ exists.
    input_->onHintDismissed = [this] { hints_->end(); };
    input_->onBack = [this] { backPressed(); };
    input_->attachTo(this);

    thunders_ = std::make_unique<ThunderCounter>(this, visibleOrigin_);
    bar_ = std::make_unique<AdrenalineBar>(this, visibleOrigin_, visibleSize_);
    // The callback shows the adrenaline bar at once, because during the tutorial
    // hideMissionsPanel() has not run and the bar has had no fade-in from it. hints_ is declared
    // after input_ and bar_ in the class, so it is destroyed before both.
    hints_ = std::make_unique<TutorialHints>(this, visibleOrigin_, visibleSize_, *input_, [this] {
        if (engine::ProgressTimer* bar = bar_->getBar()) {
            bar->setOpacity(255);
        }
        if (engine::Sprite* frame = bar_->getFrame()) {
            frame->setOpacity(255);
        }
    });
    listener_ = events::subscribeGameEvents(this);
    return true;
}

void HudLayer::initButtons() {
    pauseButton_ = UiUtils::createButtonState("pause_normal.png", "pause_pressed.png", "", 1.0f);
    // Without its images the layer simply has no pause button; the back key still opens the
    // dialog.
    if (pauseButton_ == nullptr) {
        return;
    }
    pauseButton_->setPosition(
        engine::Vec2(visibleOrigin_.x + 50, visibleOrigin_.y + visibleSize_.height - 50));
    pauseButton_->addClickEventListener([this](engine::Ref*) { pausePressed(); });
    addChild(pauseButton_);
}

void HudLayer::initLabels() {
    distanceLabel_ = engine::Label::createWithBMFont(bm_font_name_yellow, "0 m");
    if (distanceLabel_ != nullptr) {
        // Anchored at its right edge, the label grows to the left as digits are added and stays 20
        // points from the window's edge.
        distanceLabel_->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        distanceLabel_->setPosition(engine::Vec2(visibleOrigin_.x + visibleSize_.width - 20,
                                                 visibleOrigin_.y + visibleSize_.height - 50));
        // Transparent until hideMissionsPanel() fades it in, so it does not show together with the
        // missions panel.
        distanceLabel_->setOpacity(0);
        addChild(distanceLabel_);
    }
    combo_ = std::make_unique<TrickCombo>(this, visibleOrigin_, visibleSize_);
    taps_ = std::make_unique<TapCounter>(this, visibleOrigin_, visibleSize_);
    banner_ = std::make_unique<MissionBanner>(this, visibleOrigin_, visibleSize_);
    warning_ = std::make_unique<BoulderWarning>(this, visibleOrigin_, visibleSize_);
    startHint_ = std::make_unique<StartHint>(this, visibleOrigin_, visibleSize_);
    missions_ = std::make_unique<MissionsPanel>(this, visibleOrigin_, visibleSize_);
    if (!tutorialActive_) {
        missions_->show();
    }
    startHint_->show();
}

// The distance kept here is also the one written to the statistics at the end of the run, so that
// total is as of the last update. Input comes last: a held tap that falls due calls the delegate
// after this frame's values have been read.
void HudLayer::update(float dt) {
    bar_->update(delegate_->getAdrenaline());
    combo_->update(dt);
    thunders_->update(dt);
    distance_ = delegate_->distance();
    warning_->update(delegate_->stoneDistance(), gameStarted_);
    if (distanceLabel_ != nullptr) {
        distanceLabel_->setString(std::to_string(distance_) + " m");
    }
    input_->update(dt);
}

void HudLayer::showTutorialHint(int step) {
    tutorialStep_ = step;
    input_->setTutorialStep(step);
    hints_->show(step);
}

// Besides hiding the panel, this brings in the displays that waited for it. Each node gets a
// sequence of its own, as an action drives a single target, and nodes that could not be created
// are skipped.
void HudLayer::hideMissionsPanel() {
    missions_->hide();
    engine::Node* displays[] = {distanceLabel_, combo_->getScoreLabel(), warning_->getSprite(),
                                bar_->getBar(), bar_->getFrame()};
    for (engine::Node* node : displays) {
        if (node != nullptr) {
            node->runAction(engine::Sequence::create(engine::DelayTime::create(DISPLAYS_DELAY),
                                                     engine::FadeIn::create(FADE_SECONDS)));
        }
    }
}

// Running actions are stopped first; otherwise a fade-in still waiting from hideMissionsPanel()
// would bring a display back after it had faded out.
void HudLayer::fadeOutEverything() {
    for (engine::Node* child : getChildren()) {
        child->stopAllActions();
        child->runAction(engine::Sequence::create(engine::FadeOut::create(FADE_SECONDS),
                                                  engine::Hide::create()));
    }
}

void HudLayer::pausePressed() {
    if (runOver_ || pauseDialog_ != nullptr || adDialog_ != nullptr) {
        return;
    }
    // Counts before testing, so a fresh counter gives an interstitial on presses 5, 10, 15.
    // Back-key pauses add to the same counter and can bring that moment nearer.
    if (++pause_count % INTERSTITIAL_EVERY_PAUSES == 0) {
        Platform::showInterstitalAds();
    }
    Platform::showAds();
    AudioSystem::instance()->pause();
    openPauseDialog();
}

void HudLayer::backPressed() {
    if (adDialog_ != nullptr || runOver_) {
        return;
    }
    // With the dialog open the key does the same as its resume choice, and pause_count stays as it
    // is.
    if (pauseDialog_ != nullptr) {
        Platform::hideAds();
        AudioSystem::instance()->resume();
        closePauseDialog();
        events::postGameEvent(events::GameResumedEvent());
        return;
    }
    // The key tests for an even count: with pause_count at 3, this press makes it 4 and shows the
    // interstitial, whichever way the earlier pauses were made.
    if (++pause_count % 2 == 0) {
        Platform::showInterstitalAds();
    }
    Platform::showAds();
    AudioSystem::instance()->pause();
    openPauseDialog();
}

void HudLayer::openPauseDialog() {
    events::postGameEvent(events::GamePausedEvent());
    pauseDialog_ = PauseDialog::create();
    if (pauseDialog_ == nullptr) {
        return;
    }
    // The dialog takes the touches; the keys must not play the paused run either.
    blockedBeforePause_ = input_->isTouchBlocked();
    input_->setTouchBlocked(true);
    pauseDialog_->setPosition(visibleOrigin_);
    pauseDialog_->setCallback(
        [this](PauseDialog::PauseResult result) { onPauseResult(int(result)); });
    addChild(pauseDialog_, 10);
}

// Puts back the touch block saved on opening, so a block set by the tutorial survives a pause. The
// null check keeps a repeated call from writing that saved value over a newer one.
void HudLayer::closePauseDialog() {
    if (pauseDialog_ != nullptr) {
        pauseDialog_->removeFromParent();
        pauseDialog_ = nullptr;
        input_->setTouchBlocked(blockedBeforePause_);
    }
}

// Takes the result as an int because the header only forward-declares PauseDialog, and an enum
// nested in an incomplete class cannot be named there.
void HudLayer::onPauseResult(int result) {
    engine::Director* director = engine::Director::getInstance();
    switch (result) {
    case PauseDialog::RESUME:
        Platform::hideAds();
        AudioSystem::instance()->resume();
        closePauseDialog();
        events::postGameEvent(events::GameResumedEvent());
        break;
    case PauseDialog::QUIT:
        Analytics::trackDeathType("Quit Game");
        AudioSystem::instance()->stop();
        // The scheduler belongs to the director and outlives this scene, so any slow or fast
        // motion left on it would carry over into the next one.
        director->getScheduler()->setTimeScale(1.0f);
        events::postGameEvent(events::EndGameEvent());
        closePauseDialog();
        director->replaceScene(
            engine::TransitionFade::create(SCENE_FADE_SECONDS, EndGameScene::createScene()));
        break;
    // Posts no EndGameEvent, so an abandoned run does not hand its totals to the statistics from
    // here.
    case PauseDialog::RESTART:
        AudioSystem::instance()->stop();
        director->getScheduler()->setTimeScale(1.0f);
        closePauseDialog();
        AbstractScene::showScene(AbstractScene::Gameplay);
        director->resume();
        break;
    default:
        break;
    }
}

void HudLayer::openAdDialog() {
    adDialog_ = AdDialog::create();
    if (adDialog_ == nullptr) {
        // No way to offer the video: the run goes on to its end.
        events::postGameEvent(events::RewardAdEvent(false));
        return;
    }
    adDialog_->setPosition(visibleOrigin_);
    adDialog_->setCallback([this](AdDialog::AdDialogResult result) { onAdResult(int(result)); });
    addChild(adDialog_, 10);
}

// Clears the pointer before acting on the choice, so the back key works again and a later
// ShowAdDialogEvent can open a new dialog. Declining answers with RewardAdEvent(false) at once;
// choosing to watch posts nothing here.
void HudLayer::onAdResult(int result) {
    if (adDialog_ != nullptr) {
        adDialog_->removeFromParent();
        adDialog_ = nullptr;
    }
    if (result == AdDialog::WATCH) {
        Platform::showRewardAds();
    } else {
        events::postGameEvent(events::RewardAdEvent(false));
    }
}

void HudLayer::onEventReceived(engine::EventCustom* event) {
    const events::BaseEvent* base = events::gameEventOf(event);
    if (base == nullptr) {
        return;
    }
    switch (base->getType()) {
    case events::TapEvent::CODE: {
        // In the tutorial the tap count matters in step 3 only. When it reaches 0 there, touches
        // and gestures are both held back until a later event releases them.
        if (tutorialActive_ && tutorialStep_ != 3) {
            break;
        }
        const int taps = static_cast<const events::TapEvent*>(base)->taps;
        taps_->setTaps(taps);
        if (tutorialActive_ && taps == 0) {
            input_->setTouchBlocked(true);
            input_->setInputEnabled(false);
        }
        break;
    }
    case events::TrickEvent::CODE: {
        const events::TrickType trick = static_cast<const events::TrickEvent*>(base)->trick;
        // Tutorial tricks earn no combo. A sprint or double jump instead lifts the touch block,
        // while the input-enabled flag is left alone.
        if (!tutorialActive_) {
            combo_->add(trick);
        } else if (trick == events::TrickType::Sprint || trick == events::TrickType::DoubleJump) {
            input_->setTouchBlocked(false);
        }
        break;
    }
    case events::CrashEvent::CODE:
        if (tutorialActive_ && tutorialStep_ == 3) {
            input_->setInputEnabled(true);
            input_->setTouchBlocked(false);
            // Again a moment later: the crash's own touch may still be going down.
            scheduleOnce([this](float) { input_->setTouchBlocked(false); }, 0.1f,
                         "hud_crash_unblock");
        }
        break;
    case events::ThunderCollectedEvent::CODE:
        thunders_->show(static_cast<const events::ThunderCollectedEvent*>(base)->count);
        break;
    case events::GameStartedEvent::CODE:
        gameStarted_ = true;
        input_->setRunStarted(true);
        // During the tutorial the missions panel has not been shown yet, so hiding it and bringing
        // in the displays waits for TutorialEndedEvent.
        if (!tutorialActive_) {
            hideMissionsPanel();
        }
        startHint_->remove();
        break;
    case events::QuestCompletedEvent::CODE:
        // The mission centre completes no mission during the tutorial; one that comes anyway
        // is left as the centre has it and not shown.
        if (!tutorialActive_) {
            banner_->add(static_cast<const events::QuestCompletedEvent*>(base)->mission);
        }
        break;
    case events::EndGameEvent::CODE:
        if (tutorialActive_ || runOver_) {
            break;
        }
        // Set before the totals are written, so a second EndGameEvent cannot write them again or
        // restart the fade.
        runOver_ = true;
        fadeOutEverything();
        taps_->setTaps(0);
        if (auto& stats = Game::instance().getGamePlayStats()) {
            stats->setDistanceTraveled(distance_);
            stats->setTrickScore(combo_->getTrickScore());
            stats->setThundersCollected(thunders_->getThunders());
        }
        break;
    case events::TutorialEndedEvent::CODE:
        tutorialActive_ = false;
        input_->setTutorialActive(false);
        input_->setHintShown(false);
        input_->setInputEnabled(true);
        // Saved so that the next layer's init() starts without the tutorial.
        Prefs::instance().setShowTutorial(false);
        missions_->show();
        // The panel stays for 2 s, then the usual wait and fade follow, so the displays are fully
        // visible 2 + 4 + 0.5 = 6.5 s after the tutorial ends.
        scheduleOnce([this](float) { hideMissionsPanel(); }, TUTORIAL_PANEL_SECONDS,
                     "hud_tutorial_panel");
        hints_->removeLines();
        break;
    case events::TutorialStepEvent::CODE:
        showTutorialHint(static_cast<const events::TutorialStepEvent*>(base)->step);
        break;
    case events::ForegroundEvent::CODE:
        // Opens the dialog directly rather than through pausePressed(), so returning to the app
        // neither counts as a pause nor shows ads.
        if (pauseDialog_ == nullptr && adDialog_ == nullptr && !runOver_) {
            openPauseDialog();
        }
        break;
    case events::ShowAdDialogEvent::CODE:
        if (adDialog_ == nullptr) {
            openAdDialog();
        }
        break;
    default:
        break;
    }
}

} // namespace tavelorn
