#include "ui/dialogs/ScreenShareDialog.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/ui/Button.h"
#include "ui/UiUtils.h"

namespace tavelorn {
namespace {

constexpr float TEXT_SIZE = 50.0f;
constexpr float BUTTON_TEXT_SIZE = 40.0f;

} // namespace

ScreenShareDialog* ScreenShareDialog::create() {
    return engine::createObjectWith(new ScreenShareDialog(),
                                    [](ScreenShareDialog& dialog) { return dialog.init(); });
}

engine::ui::Button* ScreenShareDialog::addButton(const std::string& text,
                                                 ScreenShareResult result) {
    auto* button = UiUtils::createButtonState("dialog_normal.png", "dialog_pressed.png", text,
                                              BUTTON_TEXT_SIZE);
    if (button == nullptr) {
        return nullptr;
    }
    button->addTouchEventListener(
        [this, button, result](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            UiUtils::handlePressColor(button, type);
            if (type == engine::ui::Widget::TouchEventType::ENDED && callback_) {
                callback_(result);
            }
        });
    addChild(button);
    return button;
}

bool ScreenShareDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    addText("would you like to\nshare recorded video ?", TEXT_SIZE,
            engine::Vec2(w / 2, h / 2 + 80));
    cancel_ = addButton("cancel", CANCEL);
    share_ = addButton("share", SHARE);
    if (cancel_ == nullptr || share_ == nullptr) {
        return false;
    }
    const float half = cancel_->getContentSize().width / 2;
    cancel_->setPosition(engine::Vec2(w / 2 - half - 20, h / 2 - 70));
    share_->setPosition(engine::Vec2(w / 2 + half + 20, h / 2 - 70));
    return true;
}

} // namespace tavelorn
