#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/Widget.h"
#include "hero/FormatedTime.h"
#include "progression/Item.h"

namespace engine {
class Sprite;
} // namespace engine

namespace engine::ui {
class Button;
class Layout;
class Text;
} // namespace engine::ui

namespace tavelorn {

class ImageText;

/// One page of the shop: an item with its name, level stars, properties and price, the buy
/// button and the time left until the stock renews. As large as its background; a card without
/// an item is only the background (the empty shop measures it).
class StoreItem : public engine::ui::Widget {
public:
    using PurchaseCallback = std::function<void(StoreItem* card)>;

    /// Null when the card's pictures are missing.
    static StoreItem* create(std::shared_ptr<items::Item> item);

    using engine::ui::Widget::init;
    bool init(std::shared_ptr<items::Item> shown);

    /// Already bought: no price, a dimmed "owned" button that takes no touches.
    void setOwned();
    /// Not for sale now: a dimmed button and "coming soon".
    void lock();
    void unlock();
    /// Shows the time left; ignored for an owned or locked card or a null time. A time run out
    /// locks the card.
    void setTime(const FormatedTime* time);
    void hideTimer();
    /// Called when the buy button is released.
    void onPurchaseClick(PurchaseCallback callback) { purchaseCallback = std::move(callback); }

    const std::shared_ptr<items::Item>& getItem() const { return item; }
    bool isLocked() const { return locked; }
    engine::ui::Button* getBuyButton() const { return buyButton; }
    engine::ui::Text* getTimerText() const { return timerText; }
    engine::ui::Text* getNameText() const { return nameText; }
    ImageText* getPrice() const { return price; }

protected:
    StoreItem() = default;
    ~StoreItem() override = default;

private:
    void initContent();
    void setButtonActive(bool active);

    std::shared_ptr<items::Item> item;
    engine::Sprite* background = nullptr;
    engine::Sprite* horizontalLine = nullptr;
    engine::Sprite* verticalLines[2] = {nullptr, nullptr};
    engine::ui::Text* nameText = nullptr;
    ImageText* price = nullptr;
    engine::ui::Button* buyButton = nullptr;
    engine::ui::Text* timerText = nullptr;
    engine::ui::Layout* properties = nullptr;
    engine::Sprite* picture = nullptr;
    bool locked = false;
    PurchaseCallback purchaseCallback;
};

} // namespace tavelorn
