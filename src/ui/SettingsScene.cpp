/*
 * Builds the settings screen: a box with three checkboxes, a row of buttons under it, and a
 * credits list that takes the checkboxes' place. init() creates the box first, because
 * initButtons() measures it to place everything else. The checkboxes read their state when they
 * are built and pass each change straight on to the preferences or the audio system, so there is
 * no separate confirm step. creditsShown tells which of the two views is up, and the credits
 * button uses it to choose between showCredits() and hideCredits().
 */
#include "ui/SettingsScene.h"

#include <functional>

#include "app/shared/Colors.h"
#include "app/shared/Constants.h"
#include "audio/AudioSystem.h"
#include "engine/base/actions/CallFunc.h"
#include "engine/base/actions/DelayTime.h"
#include "engine/base/actions/Sequence.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "platform/Analytics.h"
#include "platform/Platform.h"
#include "progression/Prefs.h"
#include "ui/Credits.h"
#include "ui/SceneChrome.h"
#include "ui/UiUtils.h"

namespace tavelorn {
namespace {

using engine::ui::Button;
using engine::ui::CheckBox;

constexpr float BUTTON_FONT_SIZE = 60.0f;
// Also the distance from the box's top edge down to the first checkbox.
constexpr float TOGGLE_STEP = 80.0f;
constexpr float SPACER_HEIGHT = 75.0f;
constexpr float CREDITS_DELAY = 0.5f;
// The time for the whole way down, whatever the number of rows, so a longer list scrolls faster.
constexpr float CREDITS_SCROLL_SECONDS = 20.0f;

engine::Color4B brown4() {
    const auto& brown = dark_brown_color_4b;
    return engine::Color4B(brown.r, brown.g, brown.b, brown.a);
}

// The licence lines are longer than a row: shrunk to it, not cut off by the list's edges.
void fitToWidth(engine::Node* label, float width) {
    const float words = label->getContentSize().width;
    // Text 800 wide in a row of 480 gets scale 0.6; shorter text keeps its size. Empty text fails
    // the test, so there is no division by zero.
    if (words > width) {
        label->setScale(width / words);
    }
}

} // namespace

engine::Scene* SettingsScene::createScene() {
    auto* scene = engine::Scene::create();
    // Without the layer the caller still gets a scene, just an empty one.
    if (auto* layer = SettingsScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

SettingsScene* SettingsScene::create() {
    return engine::createObject<SettingsScene>();
}

bool SettingsScene::init() {
    if (!AbstractScene::init()) {
        return false;
    }
    Analytics::trackScene("Settings Scene");
    SceneChrome::addTitle(this, "settings", visibleOrigin, visibleSize);
    // Set up before the box is tried, so the back key leads to the main menu even when the box and
    // the buttons are missing.
    SceneChrome::onBackKey(this, [] { showScene(MainMenu); });

    box = engine::Sprite::createWithSpriteFrameName("item_background.png");
    // initButtons() uses the box without checking it, so it must not be reached without one.
    if (box == nullptr) {
        return true;
    }
    box->setPosition(engine::Vec2(visibleOrigin.x + visibleSize.width / 2,
                                  visibleOrigin.y + visibleSize.height / 2 + 45));
    // The scale has to be set before initButtons() runs, since the bounding box read there depends
    // on it.
    box->setScale(0.9f);
    addChild(box);
    initButtons();
    return true;
}

void SettingsScene::initButtons() {
    const engine::Rect boxRect = box->getBoundingBox();
    // The same row SceneChrome::addBackButton() uses. It is the buttons' bottom edge, as they are
    // anchored at the bottom.
    const float rowY = visibleOrigin.y + visibleSize.height / 2 - 270;

    backButton = UiUtils::createButtonState("menu_normal.png", "menu_pressed.png", "< back",
                                            BUTTON_FONT_SIZE);
    if (backButton != nullptr) {
        backButton->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        backButton->setPosition(engine::Vec2(boxRect.getMinX(), rowY));
        SceneChrome::onRelease(backButton, [] { showScene(MainMenu); });
        addChild(backButton);
    }
    creditsButton = UiUtils::createButtonState("inventory_normal.png", "inventory_pressed.png",
                                               "credits", BUTTON_FONT_SIZE);
    if (creditsButton != nullptr) {
        creditsButton->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        // Starts where the back button ends, with no gap, or takes over its place at the box's
        // left edge when there is no back button.
        const float x =
            backButton != nullptr ? backButton->getBoundingBox().getMaxX() : boxRect.getMinX();
        creditsButton->setPosition(engine::Vec2(x, rowY));
        SceneChrome::onRelease(creditsButton, [this] {
            if (creditsShown) {
                hideCredits();
            } else {
                showCredits();
            }
        });
        addChild(creditsButton);
    }
    rateButton = UiUtils::createButtonState("inventory_normal.png", "inventory_pressed.png", "rate",
                                            BUTTON_FONT_SIZE);
    if (rateButton != nullptr) {
        // Anchored at the right, so that the button ends flush with the box's right edge whatever
        // its width.
        rateButton->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
        rateButton->setPosition(engine::Vec2(boxRect.getMaxX(), rowY));
        SceneChrome::onRelease(rateButton, [] { Platform::rateGame(); });
        addChild(rateButton);
    }

    // 100 in from the box's left edge: with a visible width of 960 and a box 800 wide, 480 - 400 +
    // 100 = 180.
    const float x = visibleOrigin.x + visibleSize.width / 2 - boxRect.size.width / 2 + 100;
    // For a box 500 high centred at 365 the checkboxes sit at 535, 455 and 375.
    float y = box->getPositionY() + boxRect.size.height / 2 - TOGGLE_STEP;

    tutorialCheckBox =
        createCheckboxWithText("checkbox_normal.png", "checkbox_pressed.png", "show tutorial");
    if (tutorialCheckBox != nullptr) {
        // Set before the listener is attached, so showing the stored state cannot play the click
        // or write the preferences back. The other two checkboxes follow the same order.
        tutorialCheckBox->setSelected(Prefs::instance().showTutorial());
        tutorialCheckBox->setPosition(engine::Vec2(x, y));
        tutorialCheckBox->addEventListener([](engine::Ref*, CheckBox::EventType type) {
            AudioSystem::instance()->playClickSound();
            // One checkbox stands for three preferences: the general tutorial, the horse's and the
            // glider's. The state shown on opening comes from the general one alone.
            const bool show = type == CheckBox::EventType::SELECTED;
            Prefs& prefs = Prefs::instance();
            prefs.setShowHorseTutorial(show);
            prefs.setShowGliderTutorial(show);
            // Last: it flushes the other two as well.
            prefs.setShowTutorial(show);
        });
        addChild(tutorialCheckBox);
    }
    // Lowered outside the null check, so a checkbox that could not be made leaves its gap and the
    // next one keeps its place.
    y -= TOGGLE_STEP;
    musicCheckBox = createCheckboxWithText("checkbox_normal.png", "checkbox_pressed.png", "music");
    if (musicCheckBox != nullptr) {
        musicCheckBox->setSelected(AudioSystem::instance()->isMusicEnabled());
        musicCheckBox->setPosition(engine::Vec2(x, y));
        musicCheckBox->addEventListener([](engine::Ref*, CheckBox::EventType type) {
            AudioSystem::instance()->playClickSound();
            AudioSystem::instance()->enableMusic(type == CheckBox::EventType::SELECTED);
        });
        addChild(musicCheckBox);
    }
    y -= TOGGLE_STEP;
    sfxCheckBox = createCheckboxWithText("checkbox_normal.png", "checkbox_pressed.png", "sfx");
    if (sfxCheckBox != nullptr) {
        sfxCheckBox->setSelected(AudioSystem::instance()->areEffectsEnabled());
        sfxCheckBox->setPosition(engine::Vec2(x, y));
        sfxCheckBox->addEventListener([](engine::Ref*, CheckBox::EventType type) {
            // The click is requested before the switch: turning effects off asks for it while they
            // are still on, turning them on while they are still off.
            AudioSystem::instance()->playClickSound();
            AudioSystem::instance()->enableEffects(type == CheckBox::EventType::SELECTED);
        });
        addChild(sfxCheckBox);
    }
}

CheckBox* SettingsScene::createCheckboxWithText(const std::string& normalImage,
                                                const std::string& pressedImage,
                                                const std::string& text) {
    auto* checkBox = CheckBox::create(normalImage, pressedImage);
    if (checkBox == nullptr) {
        return nullptr;
    }
    checkBox->setScale(0.5f);
    checkBox->setCascadeOpacityEnabled(true);
    if (auto* label = engine::Label::createWithTTF(text, ttf_font_name, 50)) {
        label->setTextColor(brown4());
        // Cancels the checkbox's own scale, 0.5 x 2 = 1, so the picture is halved but the text is
        // drawn at its full size of 50.
        label->setScale(2.0f);
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        const engine::Size size = checkBox->getContentSize();
        // In the checkbox's unscaled coordinates: with a picture 100 wide the text starts at 150,
        // which on screen is 75 from the left edge and 25 past the halved picture.
        label->setPosition(engine::Vec2(size.width * 1.5f, size.height * 0.425f));
        checkBox->addChild(label);
    }
    return checkBox;
}

engine::ui::Layout* SettingsScene::createListTitle(const std::string& text, float extraHeight) {
    auto* row = engine::ui::Layout::create();
    auto* label = engine::ui::Text::create(text, ttf_font_name, 55);
    if (row == nullptr || label == nullptr) {
        return row;
    }
    label->setTextColor(brown4());
    // Taken from the text before it is shrunk, so a long line keeps the full row height. With
    // empty text the extra height makes the row a spacer between sections.
    const float height = label->getContentSize().height + extraHeight;
    row->setContentSize(engine::Size(visibleSize.width / 2, height));
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The row is half the visible width, so a quarter of that width is its middle.
    label->setPosition(engine::Vec2(visibleSize.width / 4, height / 2));
    fitToWidth(label, visibleSize.width / 2);
    row->addChild(label);
    return row;
}

engine::ui::Layout* SettingsScene::createListItem(const std::string& text) {
    auto* row = engine::ui::Layout::create();
    auto* label = engine::ui::Text::create(text, ttf_font_name, 43);
    if (row == nullptr || label == nullptr) {
        return row;
    }
    label->setTextColor(brown4());
    // Laid out like a title row, but in smaller type and with no extra height, so entries sit
    // close together.
    const float height = label->getContentSize().height;
    row->setContentSize(engine::Size(visibleSize.width / 2, height));
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(engine::Vec2(visibleSize.width / 4, height / 2));
    fitToWidth(label, visibleSize.width / 2);
    row->addChild(label);
    return row;
}

void SettingsScene::setTogglesVisible(bool visible) {
    for (CheckBox* toggle : {tutorialCheckBox, musicCheckBox, sfxCheckBox}) {
        if (toggle != nullptr) {
            // Hiding keeps the checkboxes and their state, so they need no rebuilding when the
            // credits close.
            toggle->setVisible(visible);
        }
    }
}

void SettingsScene::showCredits() {
    if (creditsShown || box == nullptr) {
        return;
    }
    // Set before the list is made: should that fail, the next press of the button still goes to
    // hideCredits() and brings the checkboxes back.
    creditsShown = true;
    setTogglesVisible(false);

    creditsList = engine::ui::ListView::create();
    if (creditsList == nullptr) {
        return;
    }
    creditsList->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    // The rows are half the screen wide, the list a little wider: they go in its middle.
    creditsList->setGravity(engine::ui::ListView::Gravity::CENTER_HORIZONTAL);
    const engine::Rect boxRect = box->getBoundingBox();
    // Four fifths of the box each way, which keeps the text clear of the box's border.
    creditsList->setContentSize(
        engine::Size(boxRect.size.width * 0.8f, boxRect.size.height * 0.8f));
    creditsList->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    creditsList->setPosition(engine::Vec2(visibleOrigin.x + visibleSize.width / 2,
                                          visibleOrigin.y + visibleSize.height / 2 + 40));
    creditsList->setScrollBarWidth(4);
    creditsList->setScrollBarPositionFromCorner(engine::Vec2(2, 2));
    const auto& brown = dark_brown_color;
    creditsList->setScrollBarColor(engine::Color3B(brown.r, brown.g, brown.b));

    bool first = true;
    for (const CreditsSection& section : creditsSections()) {
        // Spacers go between sections and not before the first: three sections get two.
        if (!first) {
            creditsList->pushBackCustomItem(createListTitle("", SPACER_HEIGHT));
        }
        first = false;
        // A section with an empty heading gets no title row, so its entries follow the spacer
        // directly. The first character is read at once, so a heading must not be null.
        if (section.heading[0] != '\0') {
            creditsList->pushBackCustomItem(createListTitle(section.heading, 0));
        }
        for (const char* entry : section.entries) {
            creditsList->pushBackCustomItem(createListItem(entry));
        }
    }
    addChild(creditsList);

    // Captures the list itself, not the member, which hideCredits() resets. The action runs on
    // that same list, so it is stopped together with it.
    engine::ui::ListView* list = creditsList;
    creditsList->runAction(engine::Sequence::create(
        engine::DelayTime::create(CREDITS_DELAY),
        engine::CallFunc::create([list] { list->scrollToBottom(CREDITS_SCROLL_SECONDS, false); })));
}

void SettingsScene::hideCredits() {
    if (!creditsShown) {
        return;
    }
    creditsShown = false;
    if (creditsList != nullptr) {
        // Cancels a scroll that is still waiting for its delay, so that it cannot start on a list
        // being taken away.
        creditsList->stopAllActions();
        creditsList->removeFromParent();
        // Cleared because the list may be gone once its parent lets go of it; showCredits() builds
        // a new one each time, starting again at the top.
        creditsList = nullptr;
    }
    setTogglesVisible(true);
}

} // namespace tavelorn
