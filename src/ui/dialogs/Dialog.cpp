/*
 * Provides the frame that concrete dialogs build on: a shade, a panel, a touch listener covering
 * the screen, and helpers for texts and buttons. A derived init calls this init first, because the
 * helpers' positions rely on visibleSize and children added later are drawn over the panel. The
 * listener is held by reference from init to the destructor, which unregisters it.
 */
#include "ui/dialogs/Dialog.h"

#include "app/shared/Colors.h"
#include "app/shared/Constants.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/scene/Director.h"
#include "engine/render/shapes/LayerColor.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "engine/ui/Button.h"
#include "ui/UiUtils.h"

namespace tavelorn {
namespace {

constexpr uint8_t SHADE_ALPHA = 200;
constexpr float BUTTON_TEXT_SIZE = 40.0f;
// Measured from the middle to each button's inner edge, so a pair stands 40 apart.
constexpr float BUTTON_GAP = 20.0f;

} // namespace

Dialog::~Dialog() {
    // Still empty when init failed before creating the listener.
    if (swallower_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
            swallower_.get());
    }
}

bool Dialog::init() {
    if (!Widget::init()) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    setContentSize(visibleSize);
    // Lets a fade of the dialog carry over to its children.
    setCascadeOpacityEnabled(true);

    shade_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, SHADE_ALPHA), visibleSize.width,
                                        visibleSize.height);
    // A missing shade or panel is left out without failing init, so getShade and getPanel can
    // return null.
    if (shade_ != nullptr) {
        addChild(shade_);
    }
    panel_ = engine::Sprite::createWithSpriteFrameName("dialog_background.png");
    if (panel_ != nullptr) {
        panel_->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2));
        addChild(panel_);
    }

    // Behind the dialog's own buttons (its children hear touches first), in front of the rest.
    swallower_ = engine::RefPtr(engine::EventListenerTouchOneByOne::create());
    swallower_->setSwallowTouches(true);
    // Returning true claims the touch wherever it lands, and swallowing then keeps it from
    // listeners further down.
    swallower_->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallower_.get(), this);
    return true;
}

// The label is already added when it is returned; the result is only needed for later changes and
// is null if the label could not be created.
engine::Label* Dialog::addText(const std::string& text, float fontSize, const engine::Vec2& at) {
    auto* label = engine::Label::createWithTTF(text, ttf_font_name, fontSize);
    if (label == nullptr) {
        return nullptr;
    }
    const auto& brown = dark_brown_color_4b;
    label->setTextColor(engine::Color4B(brown.r, brown.g, brown.b, brown.a));
    label->setAlignment(engine::TextHAlignment::CENTER);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(at);
    addChild(label);
    return label;
}

engine::ui::Button* Dialog::addButton(const std::string& text, std::function<void()> onPressed) {
    auto* button = UiUtils::createButtonState("dialog_normal.png", "dialog_pressed.png", text,
                                              BUTTON_TEXT_SIZE);
    if (button == nullptr) {
        return nullptr;
    }
    // The callback is moved into the listener and called without a test, so it must not be empty.
    // It runs last, after the colour and sound are handled, and the button is not used after it.
    button->addTouchEventListener([button, onPressed = std::move(onPressed)](
                                      engine::Ref*, engine::ui::Widget::TouchEventType type) {
        UiUtils::handlePressColor(button, type);
        if (type == engine::ui::Widget::TouchEventType::ENDED) {
            onPressed();
        }
    });
    addChild(button);
    return button;
}

// Both buttons must exist and init must have run. The offset comes from the left button alone,
// which is why the sizes have to match: at 200 wide, the centres lie 120 either side of the
// middle.
void Dialog::placeButtonPair(engine::ui::Button* left, engine::ui::Button* right, float y) {
    const float middle = visibleSize.width / 2;
    const float offset = left->getContentSize().width / 2 + BUTTON_GAP;
    left->setPosition(engine::Vec2(middle - offset, y));
    right->setPosition(engine::Vec2(middle + offset, y));
}

} // namespace tavelorn
