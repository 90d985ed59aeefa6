#pragma once

#include <memory>

#include "app/events/EventDelegate.h"
#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/scene/Node.h"
#include "ui/HudInput.h"

namespace engine {
class EventListenerCustom;
class Label;
} // namespace engine

namespace engine::ui {
class Button;
} // namespace engine::ui

namespace tavelorn {

class AdDialog;
class AdrenalineBar;
class BoulderWarning;
class HudDelegate;
class MissionBanner;
class MissionsPanel;
class PauseDialog;
class StartHint;
class TapCounter;
class ThunderCounter;
class TrickCombo;
class TutorialHints;

/// The run's heads-up display, above the gameplay layer, and the run's only input surface: its
/// HudInput turns touches and keys into calls on the delegate. It shows the distance, the trick
/// combo and score, the thunders, the adrenaline bar, the boulder warning, the taps still
/// needed after a crash, the missions before the start and the banner of a completed one, the
/// start hint and the tutorial's hints, and it opens the pause and rewarded-video dialogs. At the
/// end of the run it fades out and hands its totals to the run statistics. Main thread only.
class HudLayer : public engine::Node, public EventDelegate {
public:
    /// The delegate (the gameplay layer) must outlive the layer. Null when it is null.
    static HudLayer* create(HudDelegate* delegate);

    using engine::Node::init;
    bool init(HudDelegate* delegate);

    void update(float dt) override;
    void onEventReceived(engine::EventCustom* event) override;

    /// The tutorial step's hint, as a TutorialStepEvent shows it.
    void showTutorialHint(int step);

    /// The pause button's press: counts towards the interstitial (every fifth), shows the
    /// banner, pauses audio and opens the pause dialog.
    void pausePressed();
    /// The back key: resumes from the pause dialog, opens it otherwise; nothing while the ad
    /// dialog is up.
    void backPressed();

    HudInput& getInput() { return *input_; }
    TrickCombo& getCombo() { return *combo_; }
    ThunderCounter& getThunders() { return *thunders_; }
    TapCounter& getTapCounter() { return *taps_; }
    BoulderWarning& getWarning() { return *warning_; }
    AdrenalineBar& getAdrenalineBar() { return *bar_; }
    MissionsPanel& getMissionsPanel() { return *missions_; }
    MissionBanner& getBanner() { return *banner_; }
    TutorialHints& getHints() { return *hints_; }
    engine::Label* getDistanceLabel() const { return distanceLabel_; }
    engine::ui::Button* getPauseButton() const { return pauseButton_; }
    PauseDialog* getPauseDialog() const { return pauseDialog_; }
    AdDialog* getAdDialog() const { return adDialog_; }
    int getDistance() const { return distance_; }
    bool isTutorialActive() const { return tutorialActive_; }
    bool isRunOver() const { return runOver_; }

    /// The count of pauses shared by every run, for the pacing of interstitials.
    static int getPauseCount();
    static void setPauseCount(int count);

protected:
    HudLayer();
    ~HudLayer() override;

private:
    void initButtons();
    void initLabels();
    void openPauseDialog();
    void closePauseDialog();
    void onPauseResult(int result);
    void openAdDialog();
    void onAdResult(int result);
    void hideMissionsPanel();
    void fadeOutEverything();

    HudDelegate* delegate_ = nullptr;
    engine::Size visibleSize_;
    engine::Vec2 visibleOrigin_;
    std::unique_ptr<HudInput> input_;
    std::unique_ptr<TrickCombo> combo_;
    std::unique_ptr<ThunderCounter> thunders_;
    std::unique_ptr<TapCounter> taps_;
    std::unique_ptr<BoulderWarning> warning_;
    std::unique_ptr<AdrenalineBar> bar_;
    std::unique_ptr<MissionsPanel> missions_;
    std::unique_ptr<MissionBanner> banner_;
    std::unique_ptr<StartHint> startHint_;
    std::unique_ptr<TutorialHints> hints_;
    engine::Label* distanceLabel_ = nullptr;
    engine::ui::Button* pauseButton_ = nullptr;
    PauseDialog* pauseDialog_ = nullptr;
    AdDialog* adDialog_ = nullptr;

    bool tutorialActive_ = false;
    int tutorialStep_ = -1;
    bool gameStarted_ = false;
    bool runOver_ = false;
    /// What the input's touch block was before the pause dialog opened.
    bool blockedBeforePause_ = false;
    int distance_ = 0;
    engine::EventListenerCustom* listener_ = nullptr;
};

} // namespace tavelorn
