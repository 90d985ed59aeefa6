/*
 * Asks whether to share the recorded video and reports the choice through a callback. init()
 * places the question above the two buttons, and the private addButton() binds each of them to its
 * result. Sharing itself is up to the callback.
 */
#include "ui/dialogs/ScreenShareDialog.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/ui/Button.h"

namespace tavelorn {
namespace {

constexpr float TEXT_SIZE = 50.0f;

} // namespace

ScreenShareDialog* ScreenShareDialog::create() {
    return engine::createObjectWith(new ScreenShareDialog(),
                                    [](ScreenShareDialog& dialog) { return dialog.init(); });
}

engine::ui::Button* ScreenShareDialog::addButton(const std::string& text,
                                                 ScreenShareResult result) {
    return Dialog::addButton(text, [this, result] {
        // Read at the press, so a callback set or replaced after creation is the one called.
        if (callback_) {
            callback_(result);
        }
    });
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
    // SHARE is 0 and CANCEL is 1 here, the reverse of PurchaseDialog's order, so the raw numbers
    // of the two dialogs cannot be interchanged.
    share_ = addButton("share", SHARE);
    if (cancel_ == nullptr || share_ == nullptr) {
        return false;
    }
    placeButtonPair(cancel_, share_, h / 2 - 70);
    return true;
}

} // namespace tavelorn
