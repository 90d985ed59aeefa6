/*
 * Lays out a question with two picture buttons under it on top of the base dialog, and turns a
 * click on either into a result for the owner's callback. Both click listeners go through report,
 * which looks the callback up at the time of the click, so it may be set or replaced after
 * creation.
 */
#include "ui/dialogs/AdDialog.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "ui/UiUtils.h"

namespace tavelorn {
namespace {

constexpr float TEXT_SIZE = 55.0f;
constexpr float WATCH_MARGIN = 20.0f;

} // namespace

AdDialog* AdDialog::create() {
    return engine::createObjectWith(new AdDialog(), [](AdDialog& d) { return d.init(); });
}

void AdDialog::report(AdDialogResult result) {
    // Calling an empty std::function would throw, hence the test.
    if (callback_) {
        callback_(result);
    }
}

bool AdDialog::init() {
    // Must come first: it fills in visibleSize, used below, and adds the shade and panel that the
    // text and buttons have to cover.
    if (!Dialog::init()) {
        return false;
    }
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    addText("watch an ad to\ncontinue ?", TEXT_SIZE, engine::Vec2(w / 2, h / 2 + 80));

    watch_ = UiUtils::createButtonState("watch_ad_normal.png", "watch_ad_pressed.png", "", 1.0f);
    close_ = UiUtils::createButtonState("close_normal.png", "close_pressed.png", "", 1.0f);
    auto* row = engine::ui::Layout::create();
    if (watch_ == nullptr || close_ == nullptr || row == nullptr) {
        return false;
    }
    watch_->setLayoutParameter(
        engine::ui::LinearLayoutParameter(engine::ui::LinearLayoutParameter::Gravity::NONE,
                                          engine::ui::Margin(0.0f, 0.0f, WATCH_MARGIN, 0.0f)));
    watch_->addClickEventListener([this](engine::Ref*) { report(WATCH); });
    close_->addClickEventListener([this](engine::Ref*) { report(CLOSE); });

    const engine::Size button = watch_->getContentSize();
    // Both buttons are taken to be as wide as the watch button: at 200 wide the row is 420, and it
    // starts 210 left of the middle.
    const float width = 2 * button.width + WATCH_MARGIN;
    row->setLayoutType(engine::ui::Layout::Type::HORIZONTAL);
    row->setContentSize(engine::Size(width, button.height));
    row->setPosition(engine::Vec2(w / 2 - width / 2, h / 2 - 110));
    row->addChild(watch_);
    row->addChild(close_);
    addChild(row);
    return true;
}

} // namespace tavelorn
