/*
 * Takes the player from the end of a run to the next scene in steps that each start the next. init
 * reports the run, then either waits for two taps on the chest or goes straight to showResults,
 * which leads to the score sheet, with the mission summary before it when there is one. The layer
 * pointers double as the state: a null pointer means that the step has not come, has passed or
 * could not be built, and the handlers test for it. Payment happens only in leave, so the sheet
 * shows amounts still to be paid.
 */
#include "ui/EndGameScene.h"

#include <memory>
#include <string>

#include "app/events/GameEventBus.h"
#include "app/events/RecorderEventCodes.h"
#include "app/shared/Constants.h"
#include "audio/AudioSystem.h"
#include "engine/base/actions/FadeIn.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/math/Rect.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "platform/Analytics.h"
#include "platform/Platform.h"
#include "progression/MissionCenter.h"
#include "progression/Player.h"
#include "rules/Game.h"
#include "ui/CountUp.h"
#include "ui/MissionSummaryLayer.h"
#include "ui/RewardLayer.h"
#include "ui/StatsSummaryLayer.h"
#include "ui/UiUtils.h"

namespace tavelorn {
namespace {

using TouchType = engine::ui::Widget::TouchEventType;

constexpr float BUTTON_FADE_SECONDS = 0.5f;
constexpr int INTERSTITIAL_EVERY = 3;

// The opacity is zeroed here and not left to the action, so the node cannot appear at full
// strength before the first step.
void fadeIn(engine::Node* node, float seconds) {
    node->setOpacity(0);
    node->runAction(engine::FadeIn::create(seconds));
}

} // namespace

int EndGameScene::scenes_shown = 0;

// The scene is returned even when the layer could not be created; it is then empty, not null.
engine::Scene* EndGameScene::createScene() {
    auto* scene = engine::Scene::create();
    if (auto* layer = EndGameScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

EndGameScene* EndGameScene::create() {
    return engine::createObject<EndGameScene>();
}

bool EndGameScene::init() {
    if (!AbstractScene::init()) {
        return false;
    }
    if (Platform::isScreenRecordingAvailable()) {
        Platform::stopScreenRecording();
        // Polls once a second under a name, because the video may become ready before or after the
        // score sheet. showRecordedVideoDialog returns early until both are there, then cancels
        // the poll by the same name.
        schedule([this](float) { showRecordedVideoDialog(); }, 1.0f, "screen_video");
    }
    reportRun();
    addTitle();
    // Must come before the game over sound further down, which it would otherwise cut off.
    AudioSystem::instance()->stop();

    if (Game::instance().getGameState()->isTreasureCollected()) {
        rewardLayer = RewardLayer::create();
        if (rewardLayer != nullptr) {
            rewardLayer->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            rewardLayer->setPosition(visibleOrigin);
            addChild(rewardLayer, 1);
            addChestTouches();
        }
    }
    // Reached without a chest and also when the reward layer could not be created, so a failed
    // layer never leaves the player with nothing to tap. With a chest, showResults waits for
    // afterChest.
    if (rewardLayer == nullptr) {
        AudioSystem::instance()->playGameOverSound();
        showResults();
    }

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode key, engine::Event*) {
        // Before the score sheet the run is still being counted: the back key waits.
        if (key == engine::KeyCode::KEY_BACK && statsSummaryLayer != nullptr) {
            leave(MainMenu);
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, this);

    ++scenes_shown;
    // The counter was raised just above, so the third, sixth and ninth scenes show an ad and the
    // first does not. A scene whose base init failed is not counted.
    if (scenes_shown % INTERSTITIAL_EVERY == 0) {
        Platform::showInterstitalAds();
    }
    return true;
}

void EndGameScene::reportRun() {
    Game& game = Game::instance();
    const std::shared_ptr<GameStats>& stats = game.getGamePlayStats();
    const std::shared_ptr<GameState>& state = game.getGameState();
    // This run's distance is added before the average is read, so the reported average includes
    // it. Without a player both steps are skipped, while the reports below are still sent.
    if (const std::shared_ptr<Player>& player = game.getPlayer()) {
        player->addDistanceReached(stats->getDistanceTraveled());
        Analytics::trackDistanceReached(player->getAvarageDistance());
    }
    Analytics::trackLevelReached(state->getHeroLevel());
    Analytics::trackScene("End Game Scene");
    // Types other than 1 and 2 are not reported.
    if (state->getDeathType() == 1) {
        Analytics::trackDeathType("Stone");
    } else if (state->getDeathType() == 2) {
        Analytics::trackDeathType("Pike");
    }
    // A chest still pending was offered and never reached; one placed and taken was collected.
    if (state->isTreasureCollected()) {
        Analytics::trackTreasureCollected();
    } else if (state->hasTreasure()) {
        Analytics::trackTreasureMissed();
    }
}

void EndGameScene::addTitle() {
    auto* title = UiUtils::createTitleWithOutline("Your score", 70, 0);
    if (title == nullptr) {
        return;
    }
    // Anchored at its top centre, so the title hangs 30 units below the upper edge whatever its
    // height.
    title->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    title->setPosition(engine::Vec2(visibleOrigin.x + visibleSize.width / 2,
                                    visibleOrigin.y + visibleSize.height - 30));
    addChild(title, 2);
}

// The listener belongs to the whole scene and does not test the position, so a tap anywhere works
// the chest. It is kept in a field for afterChest to remove.
void EndGameScene::addChestTouches() {
    chestTouches = engine::EventListenerTouchOneByOne::create();
    chestTouches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        onChestTouched();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        chestTouches, this);
}

// Moves the chest one step per accepted tap: closed to opened, opened to collected. Touch is
// switched off on the layer before the step starts, so further taps are dropped until the layer is
// enabled for touch again. Each flag is set before its call, so the same step cannot be taken
// twice.
void EndGameScene::onChestTouched() {
    if (rewardLayer == nullptr || !rewardLayer->isTouchEnabled()) {
        return;
    }
    rewardLayer->setTouchEnabled(false);
    if (!rewardLayer->isOpened()) {
        rewardLayer->setOpened(true);
        rewardLayer->showReward();
    } else if (!rewardLayer->isCollected()) {
        rewardLayer->setCollected(true);
        rewardLayer->collectReward([this] { afterChest(); });
    }
}

// Runs when the reward has been collected. The listener goes first, since there is no chest left
// to tap, and both pointers are cleared because neither object is used by the scene after its
// removal.
void EndGameScene::afterChest() {
    if (chestTouches != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(chestTouches);
        chestTouches = nullptr;
    }
    showResults();
    if (rewardLayer != nullptr) {
        rewardLayer->removeFromParent();
        rewardLayer = nullptr;
    }
}

void EndGameScene::onEventReceived(engine::EventCustom* event) {
    AbstractScene::onEventReceived(event);
    const events::BaseEvent* game = events::gameEventOf(event);
    // There is no share-video dialog to close without screen recording; an offer is refused
    // by showRecordedVideoDialog itself.
    if (game != nullptr && game->getType() == events::recorder_video_ready_code) {
        showRecordedVideoDialog();
    }
}

// Added at the default depth of 0, below the layers at 1 and the buttons and labels at 2. If the
// picture is missing, box stays null and boxRect supplies the area instead.
void EndGameScene::showBox() {
    if (box != nullptr) {
        return;
    }
    box = engine::Sprite::createWithSpriteFrameName("item_background.png");
    if (box == nullptr) {
        return;
    }
    box->setPosition(engine::Vec2(visibleOrigin.x + visibleSize.width / 2,
                                  visibleOrigin.y + visibleSize.height / 2 + 45));
    box->setScale(0.9f);
    addChild(box);
}

engine::Rect EndGameScene::boxRect() const {
    if (box != nullptr) {
        return box->getBoundingBox();
    }
    // The box's picture is missing: the buttons keep the menus' row.
    const engine::Size size(780.0f, 560.0f);
    // The same centre as the box, 45 above the middle. With a visible area of 1280 by 720 at the
    // origin, this gives x from 250 to 1030 and y from 125 to 685.
    return engine::Rect(visibleOrigin.x + (visibleSize.width - size.width) / 2,
                        visibleOrigin.y + visibleSize.height / 2 + 45 - size.height / 2, size.width,
                        size.height);
}

// Each failure here falls through to the score sheet, because that is where the buttons for
// leaving are made.
void EndGameScene::showMissionSummary() {
    missionSummaryLayer = MissionSummaryLayer::create();
    if (missionSummaryLayer == nullptr) {
        showScoreSheet();
        return;
    }
    missionSummaryLayer->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    missionSummaryLayer->setPosition(visibleOrigin);
    addChild(missionSummaryLayer, 1);
    missionSummaryLayer->show();

    continueButton = UiUtils::createButtonState("inventory_normal.png", "inventory_pressed.png",
                                                "continue >", 55);
    if (continueButton == nullptr) {
        // Without the button nothing would move on: the summary gives way at once.
        missionSummaryLayer->hideAndRemove();
        missionSummaryLayer = nullptr;
        showScoreSheet();
        return;
    }
    // Anchored at the lower right corner, so the button's right edge meets the right edge of the
    // box. Play again later takes the same place.
    continueButton->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    continueButton->setPosition(
        engine::Vec2(boxRect().getMaxX(), visibleOrigin.y + visibleSize.height / 2 - 270));
    continueButton->addTouchEventListener([this](engine::Ref*, TouchType type) {
        UiUtils::handlePressColor(continueButton, type);
        // The colour follows each touch event, but only a finished press moves on. The summary
        // pointer is cleared below, so the score sheet cannot be opened from here twice.
        if (type != TouchType::ENDED || missionSummaryLayer == nullptr) {
            return;
        }
        missionSummaryLayer->hideAndRemove();
        missionSummaryLayer = nullptr;
        showScoreSheet();
        continueButton->removeFromParent();
        continueButton = nullptr;
    });
    addChild(continueButton, 2);
}

void EndGameScene::showResults() {
    // The box comes first because the layers and buttons that follow take their size and place
    // from boxRect.
    showBox();
    if (Game::instance().getMissionCenter()->isAnyMissionCompleted()) {
        showMissionSummary();
    } else {
        showScoreSheet();
    }
}

// The stats layer has to exist before the video offer, which gives up while statsSummaryLayer is
// null. The same pointer is what lets the back key leave the scene.
void EndGameScene::showScoreSheet() {
    showStatsSummmary();
    showThunders();
    showStatsButtons();
    showRecordedVideoDialog();
}

void EndGameScene::showStatsSummmary() {
    if (statsSummaryLayer != nullptr) {
        return;
    }
    statsSummaryLayer = StatsSummaryLayer::create(boxRect().size);
    if (statsSummaryLayer == nullptr) {
        return;
    }
    statsSummaryLayer->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    statsSummaryLayer->setPosition(visibleOrigin);
    addChild(statsSummaryLayer, 1);
    statsSummaryLayer->show();
}

// Shows the balance from before the payment and counts up to what it will be. With 200 in hand and
// 37 earned the label runs from 200 to 237 in one second, while the player's own balance is not
// touched here.
void EndGameScene::showThunders() {
    auto* icon = engine::Sprite::createWithSpriteFrameName("thunders.png");
    if (icon == nullptr) {
        return;
    }
    icon->setPosition(
        engine::Vec2(visibleOrigin.x + 50, visibleOrigin.y + visibleSize.height - 50));
    icon->setScale(0.9f);
    fadeIn(icon, 0.7f);
    addChild(icon, 2);

    Game& game = Game::instance();
    // Without a player the count starts from zero.
    const int money = game.getPlayer() ? game.getPlayer()->getMoney() : 0;
    // What completeGame will pay: the run's thunders and the missions' rewards.
    const int earned = game.getGamePlayStats()->getThundersEarned();
    auto* label = engine::Label::createWithBMFont(bm_font_name_yellow, std::to_string(money));
    if (label == nullptr) {
        return;
    }
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    // Starts 10 units past half of the icon's unscaled width. An icon 80 wide, centred 50 from the
    // left, puts the label's left edge at 50 + 40 + 10 = 100.
    label->setPosition(engine::Vec2(icon->getPositionX() + icon->getContentSize().width / 2 + 10,
                                    icon->getPositionY()));
    label->setScale(0.9f);
    label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(1.0f, -1.0f), 1);
    fadeIn(label, 0.7f);
    addChild(label, 2);
    CountUp::run(label, 1.0f, money, money + earned,
                 [](int value) { return std::to_string(value); });
}

// The image name is a prefix: "facebook" loads facebook_normal.png and facebook_pressed.png. The
// caller must set the position, and gets null when the button cannot be created.
engine::ui::Button* EndGameScene::addShareButton(const std::string& image,
                                                 const std::string& network) {
    auto* button = engine::ui::Button::create(image + "_normal.png", image + "_pressed.png");
    if (button == nullptr) {
        return nullptr;
    }
    button->setScale(0.83f);
    button->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // The network name is captured by value because the listener outlives this call. Only the
    // exact text "Facebook" selects that service; other names go to Twitter.
    button->addTouchEventListener([network](engine::Ref*, TouchType type) {
        if (type != TouchType::ENDED) {
            return;
        }
        Analytics::trackSharing(network, "Score Share");
        const int total = Game::instance().getGamePlayStats()->getTotalScore();
        if (network == "Facebook") {
            Platform::facebookShareScore(total);
        } else {
            Platform::twitterShareScore(total);
        }
        AudioSystem::instance()->playClickSound();
    });
    fadeIn(button, BUTTON_FADE_SECONDS);
    addChild(button, 2);
    return button;
}

void EndGameScene::showStatsButtons() {
    const engine::Rect area = boxRect();
    const float row = visibleOrigin.y + visibleSize.height / 2 - 270;
    // Builds a button that leaves for the given scene; placing it is left to the caller. The
    // listener copies the button pointer and the target, since both are locals that are gone when
    // a touch arrives.
    auto leaveButton = [this](const std::string& text, SceneType next) {
        auto* button =
            UiUtils::createButtonState("inventory_normal.png", "inventory_pressed.png", text, 55);
        if (button == nullptr) {
            return button;
        }
        button->addTouchEventListener([this, button, next](engine::Ref*, TouchType type) {
            // The run's game objects outlived its bodies only for this scene.
            gameobjects::GameObjectFactory::instance().clear();
            UiUtils::handlePressColor(button, type);
            if (type == TouchType::ENDED) {
                leave(next);
            }
        });
        fadeIn(button, BUTTON_FADE_SECONDS);
        addChild(button, 2);
        return button;
    };
    homeButton = leaveButton("< Home", MainMenu);
    if (homeButton != nullptr) {
        homeButton->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        homeButton->setPosition(engine::Vec2(area.getMinX(), row));
    }
    playAgainButton = leaveButton("Play again", Gameplay);
    if (playAgainButton != nullptr) {
        playAgainButton->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
        playAgainButton->setPosition(engine::Vec2(area.getMaxX(), row));
    }
    // x is the right edge of what has been placed so far, so it is read only after home has its
    // anchor and position. If home ends at 300, Facebook starts at 313; if that ends at 380,
    // Twitter starts at 397. A missing button leaves x alone and the next one moves up.
    float x = homeButton != nullptr ? homeButton->getBoundingBox().getMaxX() : area.getMinX();
    facebookButton = addShareButton("facebook", "Facebook");
    if (facebookButton != nullptr) {
        facebookButton->setPosition(engine::Vec2(x + 13, row + 5));
        x = facebookButton->getBoundingBox().getMaxX();
    }
    twitterButton = addShareButton("twitter", "Twitter");
    if (twitterButton != nullptr) {
        twitterButton->setPosition(engine::Vec2(x + 17, row + 5));
    }
}

void EndGameScene::showRecordedVideoDialog() {
    if (!Platform::isScreenRecordingAvailable() || !Platform::hasRecordedVideo() ||
        statsSummaryLayer == nullptr) {
        return;
    }
    // Stops the poll started in init, so it does not offer the video again every second.
    unschedule("screen_video");
    Platform::showRecordedVideo();
}

// The flag is set before the caller does its work, so a second press while the scene is changing
// is already turned away.
bool EndGameScene::completeOnce() {
    if (completed) {
        return false;
    }
    completed = true;
    return true;
}

// Both leaving buttons and the back key end here, and the first one wins. The order differs by
// target: the menu is opened before the game is completed, while for other scenes the game is
// completed first and the next scene opened afterwards.
void EndGameScene::leave(SceneType next) {
    if (!completeOnce()) {
        return;
    }
    if (next == MainMenu) {
        showScene(MainMenu);
        Game::instance().completeGame();
    } else {
        Game::instance().completeGame();
        showScene(next);
    }
}

} // namespace tavelorn
