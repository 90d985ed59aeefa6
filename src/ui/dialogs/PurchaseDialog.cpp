/*
 * Asks the player to confirm a price and passes the answer to a listener. createWithPrice() runs
 * initWithPrice(), which stacks the title, the price and the two buttons around the middle of the
 * view, then decides once whether confirm may be pressed. The private addButton() ties each button
 * to its result. No money changes hands here; the listener has to act on CONFIRM.
 */
#include "ui/dialogs/PurchaseDialog.h"

#include "app/shared/Colors.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/ui/Button.h"
#include "progression/Player.h"
#include "rules/Game.h"
#include "ui/ImageText.h"

namespace tavelorn {
namespace {

constexpr float TITLE_SIZE = 50.0f;
constexpr float PRICE_SIZE = 50.0f;

} // namespace

PurchaseDialog* PurchaseDialog::createWithPrice(int price, const std::string& title,
                                                bool checkMoney) {
    return engine::createObjectWith(new PurchaseDialog(), [&](PurchaseDialog& dialog) {
        return dialog.initWithPrice(price, title, checkMoney);
    });
}

engine::ui::Button* PurchaseDialog::addButton(const std::string& text, PurchaseResult result) {
    return Dialog::addButton(text, [this, result] {
        // Looked up at the press, not when the button is made, so a listener set after creation
        // still gets the result.
        if (listener_) {
            listener_(result);
        }
    });
}

bool PurchaseDialog::initWithPrice(int price, const std::string& title, bool checkMoney) {
    if (!Dialog::init()) {
        return false;
    }
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    addText(title, TITLE_SIZE, engine::Vec2(w / 2, h / 2 + 100));

    price_ = ImageText::create("thunder_price.png", std::to_string(price), PRICE_SIZE);
    // Fallback height, so the buttons keep their place when the price image cannot be created.
    float priceY = h / 2;
    if (price_ != nullptr) {
        price_->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        // The anchor is the lower left corner, so half the width is taken off to centre it: a
        // price 120 wide in a view 800 wide starts at 400 - 60 = 340.
        price_->setPosition(engine::Vec2(w / 2 - price_->getContentSize().width / 2, priceY));
        addChild(price_);
        priceY = price_->getPositionY();
    }
    cancel_ = addButton("cancel", CANCEL);
    confirm_ = addButton("confirm", CONFIRM);
    if (cancel_ == nullptr || confirm_ == nullptr) {
        return false;
    }
    placeButtonPair(cancel_, confirm_, priceY - 70);

    const auto& player = Game::instance().getPlayer();
    // Having exactly the price is enough: 100 for a price of 100 leaves confirm enabled, 99 does
    // not. A missing player counts as unable to pay. The money is read only here, so a later
    // change does not update the button.
    if (checkMoney && (player == nullptr || player->getMoney() < price)) {
        confirm_->setEnabled(false);
        confirm_->setBright(false);
        const auto& light = light_brown_color;
        confirm_->setTitleColor(engine::Color3B(light.r, light.g, light.b));
    }
    return true;
}

} // namespace tavelorn
