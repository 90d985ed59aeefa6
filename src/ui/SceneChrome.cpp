/*
 * Adds the title, the back button and the key handling that menu scenes have in common to a scene
 * passed in. Positions are worked out from the visible area's origin and size. addBackButton()
 * sends its action through onRelease(), which serves other buttons too. Nothing is stored here:
 * each action lives in the listener made for it.
 */
#include "ui/SceneChrome.h"

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UiUtils.h"

namespace tavelorn {

engine::ui::Text* SceneChrome::addTitle(engine::Node* scene, const std::string& text,
                                        const engine::Vec2& origin, const engine::Size& visible) {
    auto* title = UiUtils::createTitleWithOutline(text, 70, 0);
    if (title == nullptr) {
        return nullptr;
    }
    title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    title->setPosition(
        engine::Vec2(origin.x + visible.width / 2,
                     origin.y + visible.height - title->getContentSize().height + 10));
    // Above the menus' boxes, which reach up to it.
    scene->addChild(title, 1);
    return title;
}

engine::ui::Button* SceneChrome::addBackButton(engine::Node* scene, const std::string& image,
                                               const std::string& text, const engine::Vec2& origin,
                                               const engine::Size& visible,
                                               std::function<void()> action) {
    auto* button =
        UiUtils::createButtonState(image + "_normal.png", image + "_pressed.png", text, 55);
    if (button == nullptr) {
        return nullptr;
    }
    button->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // In an area of 960 by 640 the button's bottom-left corner lands at 90, 50.
    button->setPosition(
        engine::Vec2(origin.x + visible.width / 2 - 390, origin.y + visible.height / 2 - 270));
    onRelease(button, std::move(action));
    scene->addChild(button);
    return button;
}

void SceneChrome::onRelease(engine::ui::Button* button, std::function<void()> action) {
    using TouchType = engine::ui::Widget::TouchEventType;
    button->addTouchEventListener(
        [button, action = std::move(action)](engine::Ref*, TouchType type) {
            UiUtils::handlePressColor(button, type);
            // Other touch events just recolour the title. The action comes last, as it may switch
            // to another scene, and it must not be empty: calling an empty std::function throws.
            if (type == TouchType::ENDED) {
                action();
            }
        });
}

void SceneChrome::onBackKey(engine::Node* scene, std::function<void()> action) {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [action = std::move(action)](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::KEY_BACK) {
            action();
        }
    };
    // Tied to the scene node and not to a fixed priority, so the key works while that scene is
    // running.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, scene);
}

} // namespace tavelorn
