#pragma once

#include <functional>
#include <string>

#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
} // namespace engine::ui

namespace tavelorn {

class ImageText;

/// The confirmation of a purchase or a sale: a title, the price with its thunder and cancel
/// and confirm buttons. A purchase (checkMoney) the player cannot pay for has its confirm
/// button disabled and dimmed.
class PurchaseDialog : public Dialog {
public:
    enum PurchaseResult { CANCEL = 0, CONFIRM = 1 };

    static PurchaseDialog* createWithPrice(int price, const std::string& title, bool checkMoney);

    using Dialog::init;
    bool initWithPrice(int price, const std::string& title, bool checkMoney);

    /// Replaces the listener; buttons pressed while none is set do nothing.
    void setResultListener(std::function<void(PurchaseResult)> listener) {
        listener_ = std::move(listener);
    }

    engine::ui::Button* getCancelButton() const { return cancel_; }
    engine::ui::Button* getConfirmButton() const { return confirm_; }
    ImageText* getPrice() const { return price_; }

protected:
    PurchaseDialog() = default;
    ~PurchaseDialog() override = default;

private:
    engine::ui::Button* addButton(const std::string& text, PurchaseResult result);

    ImageText* price_ = nullptr;
    engine::ui::Button* cancel_ = nullptr;
    engine::ui::Button* confirm_ = nullptr;
    std::function<void(PurchaseResult)> listener_;
};

} // namespace tavelorn
