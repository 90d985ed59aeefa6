/*
 * Builds the menu once in init and leaves the rest to callbacks: buttons switch scene or call the
 * platform layer, and the check box drives the audio system. The callbacks capture no scene
 * pointer, so they depend on the shared services alone. The small row is placed from the play
 * button's height, which means initButtons has to run before initLayoutButtons. The logo, the
 * title and the two large buttons are each skipped on their own if they cannot be created.
 */
#include "ui/MainMenuScene.h"

#include <functional>
#include <string>

#include "audio/AudioSystem.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/device/GLView.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "platform/Analytics.h"
#include "platform/Platform.h"
#include "ui/SceneChrome.h"
#include "ui/UiUtils.h"

namespace tavelorn {
namespace {

using engine::ui::Button;
using engine::ui::LinearLayoutParameter;
using TouchType = engine::ui::Widget::TouchEventType;

// Space to the right of each small button except the last one in the row.
constexpr float ROW_MARGIN = 40.0f;

/// A picture-only button that clicks and acts on release.
void onClick(Button* button, std::function<void()> action) {
    // The action is moved into the listener, which owns it from then on. Touch phases other than
    // the release fall through without effect. After the action the listener uses just the audio
    // singleton, so an action may ask for another scene.
    button->addTouchEventListener([action = std::move(action)](engine::Ref*, TouchType type) {
        if (type == TouchType::ENDED) {
            action();
            AudioSystem::instance()->playClickSound();
        }
    });
}

} // namespace

engine::Scene* MainMenuScene::createScene() {
    auto* scene = engine::Scene::create();
    // As in the inventory, a layer that could not be made leaves an empty scene rather than a null
    // one.
    if (auto* layer = MainMenuScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

MainMenuScene* MainMenuScene::create() {
    return engine::createObject<MainMenuScene>();
}

bool MainMenuScene::init() {
    if (!AbstractScene::init()) {
        return false;
    }
    initLabels();
    initButtons();
    initLayoutButtons();
    initBackKey();
    // These calls come after the widgets are built. If the base class fails to initialise, init
    // has already returned, so no visit is tracked and neither ads nor login are requested.
    Analytics::trackScene("Main Menu Scene");
    Platform::showAds();
    Platform::login();
    return true;
}

void MainMenuScene::initLabels() {
    const float centreX = visibleOrigin.x + visibleSize.width / 2;
    logo = engine::Sprite::create("logo.png");
    if (logo != nullptr) {
        // Puts the logo's top edge 20 below the top of the visible area: with a visible height of
        // 640 and a logo 200 high, its centre is at 520 and its top at 620. The negative order
        // keeps it behind the other widgets.
        logo->setPosition(engine::Vec2(centreX, visibleOrigin.y + visibleSize.height -
                                                    logo->getContentSize().height / 2 - 20));
        addChild(logo, -3);
    }
    title = UiUtils::createTitleWithOutline("main menu", 80, 0);
    if (title != nullptr) {
        title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        title->setPosition(engine::Vec2(centreX, visibleOrigin.y + visibleSize.height / 2 + 20));
        addChild(title);
    }
}

void MainMenuScene::initButtons() {
    const float centreX = visibleOrigin.x + visibleSize.width / 2;
    const float y = visibleOrigin.y + visibleSize.height / 2 - 80;

    playButton = UiUtils::createButtonState("button_normal.png", "button_pressed.png", "play", 70);
    if (playButton != nullptr) {
        // Each large button is moved out from the centre by half its own width plus 20. Buttons
        // 300 wide have their centres 170 to either side, and the gap between them stays 40
        // whatever their widths.
        const float half = playButton->getContentSize().width / 2;
        playButton->setPosition(engine::Vec2(centreX - half - 20, y));
        SceneChrome::onRelease(playButton, [] { showScene(Gameplay); });
        addChild(playButton);
    }
    storeButton =
        UiUtils::createButtonState("button_normal.png", "button_pressed.png", "store", 70);
    if (storeButton != nullptr) {
        const float half = storeButton->getContentSize().width / 2;
        storeButton->setPosition(engine::Vec2(centreX + half + 20, y));
        SceneChrome::onRelease(storeButton, [] { showScene(Store); });
        addChild(storeButton);
    }
}

void MainMenuScene::initLayoutButtons() {
    auto* row = engine::ui::Layout::create();
    facebookButton = Button::create("facebook_normal.png", "facebook_pressed.png");
    twitterButton = Button::create("twitter_normal.png", "twitter_pressed.png");
    leaderboardButton = Button::create("rate_normal.png", "rate_pressed.png");
    soundCheckBox = engine::ui::CheckBox::create("volume_normal_off.png", "volume_pressed_off.png",
                                                 "volume_normal_on.png", "volume_pressed_on.png",
                                                 "volume_normal_on.png");
    settingsButton = Button::create("settings_normal.png", "settings_pressed.png");
    if (row == nullptr || facebookButton == nullptr || twitterButton == nullptr ||
        leaderboardButton == nullptr || soundCheckBox == nullptr || settingsButton == nullptr) {
        return;
    }

    onClick(facebookButton, [] {
        // "Game Share" sets this apart from the inventory's "Item Share" in the tracking. Here no
        // picture is drawn before the platform is called.
        Analytics::trackSharing("Facebook", "Game Share");
        Platform::facebookShareGame();
    });
    onClick(twitterButton, [] {
        Analytics::trackSharing("Twitter", "Game Share");
        Platform::twitterShareGame();
    });
    onClick(leaderboardButton, [] { Platform::showLeaderboards(); });
    // The box takes its state from the audio system before the listener is attached, so this first
    // setting cannot run the code that changes the sound.
    soundCheckBox->setSelected(AudioSystem::instance()->isSoundEnabled());
    soundCheckBox->addEventListener([](engine::Ref*, engine::ui::CheckBox::EventType type) {
        AudioSystem* audio = AudioSystem::instance();
        // Requested before the setting changes, so the press that turns the sound off is still
        // handled while the sound is on.
        audio->playClickSound();
        if (type == engine::ui::CheckBox::EventType::SELECTED) {
            audio->enableSound(true);
            // Turning the sound on also starts the menu music here, after enableSound has taken
            // effect.
            audio->playMenuMusic();
        } else {
            audio->enableSound(false);
        }
    });
    onClick(settingsButton, [] { showScene(Settings); });

    row->setLayoutType(engine::ui::Layout::Type::HORIZONTAL);
    engine::ui::Widget* members[] = {facebookButton, twitterButton, leaderboardButton,
                                     soundCheckBox, settingsButton};
    for (engine::ui::Widget* member : members) {
        engine::ui::Margin margin;
        // The last member gets no margin, so no empty space trails at the right end and shifts the
        // row off centre.
        margin.right = member == settingsButton ? 0.0f : ROW_MARGIN;
        member->setLayoutParameter(
            LinearLayoutParameter(LinearLayoutParameter::Gravity::CENTER_VERTICAL, margin));
        row->addChild(member);
    }
    const engine::Size button = facebookButton->getContentSize();
    // Sized from the first button, on the basis that the five are alike. At 100 wide they take 500
    // and the four margins 160, so the 670 set here leaves 10 to spare.
    row->setContentSize(engine::Size(5 * button.width + 170, button.height));
    row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The fallback is the height initButtons gives the play button, so the row keeps its place
    // without it. Because the row is anchored at its centre, subtracting half the button height
    // puts its top edge 70 below playY.
    const float playY = playButton != nullptr ? playButton->getPositionY()
                                              : visibleOrigin.y + visibleSize.height / 2 - 80;
    row->setPosition(
        engine::Vec2(visibleOrigin.x + visibleSize.width / 2, playY - 70 - button.height / 2));
    addChild(row);
}

void MainMenuScene::initBackKey() {
    SceneChrome::onBackKey(this, [] {
        auto* director = engine::Director::getInstance();
        // Quitting goes through the window when there is one; without a view the director is ended
        // directly.
        if (auto* view = director->getOpenGLView()) {
            view->end();
        } else {
            director->end();
        }
    });
}

} // namespace tavelorn
