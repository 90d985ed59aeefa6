#pragma once

#include <string>

#include "app/scenes/AbstractScene.h"
#include "engine/base/math/Rect.h"

namespace engine {
class EventListenerTouchOneByOne;
class Scene;
class Sprite;
} // namespace engine

namespace engine::ui {
class Button;
} // namespace engine::ui

namespace tavelorn {

class MissionSummaryLayer;
class RewardLayer;
class StatsSummaryLayer;

/// After every run: the chest when one was collected (first tap opens it, the second pays),
/// the mission summary when a mission was completed ("continue >" moves on), then the score
/// sheet with the player's thunders counting up, home, play again and sharing the score.
///
/// Leaving by home, play again or the back key (which works once the score sheet is up) closes
/// the finished game with Game::completeGame, once. Every third such scene since launch shows
/// an interstitial ad.
class EndGameScene : public AbstractScene {
public:
    static engine::Scene* createScene();
    static EndGameScene* create();

    bool init() override;
    /// The base's behaviour, then the recorded-video events (never posted on this platform).
    void onEventReceived(engine::EventCustom* event) override;

    /// "item_background.png", once.
    void showBox();
    void showMissionSummary();
    /// The score sheet on the box.
    void showStatsSummmary();
    /// The player's thunders, counting up to what the run pays.
    void showThunders();
    /// Home, play again and the two score shares.
    void showStatsButtons();
    /// Offers a recorded video; there is no screen recording on this platform.
    void showRecordedVideoDialog();

    /// End-of-game scenes initialised since launch.
    static int getScenesShown() { return scenes_shown; }

    RewardLayer* getRewardLayer() const { return rewardLayer; }
    MissionSummaryLayer* getMissionSummaryLayer() const { return missionSummaryLayer; }
    StatsSummaryLayer* getStatsSummaryLayer() const { return statsSummaryLayer; }
    engine::ui::Button* getContinueButton() const { return continueButton; }
    engine::ui::Button* getHomeButton() const { return homeButton; }
    engine::ui::Button* getPlayAgainButton() const { return playAgainButton; }
    engine::ui::Button* getFacebookButton() const { return facebookButton; }
    engine::ui::Button* getTwitterButton() const { return twitterButton; }
    engine::Sprite* getBox() const { return box; }

private:
    /// The box's area (the menus' usual one while its picture is missing).
    engine::Rect boxRect() const;
    void reportRun();
    void addTitle();
    void addChestTouches();
    void onChestTouched();
    void afterChest();
    /// The box, then the mission summary if a mission was completed, else the score sheet.
    void showResults();
    /// The score sheet, the thunders, the buttons and the video offer.
    void showScoreSheet();
    /// True the first time only.
    bool completeOnce();
    /// Closes the finished game (once) and opens the next scene.
    void leave(SceneType next);
    engine::ui::Button* addShareButton(const std::string& image, const std::string& network);

    static int scenes_shown;

    RewardLayer* rewardLayer = nullptr;
    MissionSummaryLayer* missionSummaryLayer = nullptr;
    StatsSummaryLayer* statsSummaryLayer = nullptr;
    engine::ui::Button* continueButton = nullptr;
    engine::ui::Button* homeButton = nullptr;
    engine::ui::Button* playAgainButton = nullptr;
    engine::ui::Button* facebookButton = nullptr;
    engine::ui::Button* twitterButton = nullptr;
    engine::Sprite* box = nullptr;
    engine::EventListenerTouchOneByOne* chestTouches = nullptr;
    bool completed = false;
};

} // namespace tavelorn
