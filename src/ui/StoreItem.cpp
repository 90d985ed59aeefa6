/*
 * Draws one shop card and switches it between for sale, locked and owned. init makes the
 * background, which sets the card's size, and initContent places the rest relative to that size,
 * each piece hanging from the one above it. A card made without an item stops at the background,
 * so its other widgets stay null and the state methods check for that. The owned flag lives in the
 * shared item, while locked belongs to the card; being owned takes priority in unlock and setTime.
 * Purchases are only reported through the callback, not carried out here.
 */
#include "ui/StoreItem.h"

#include <string>

#include "app/shared/Colors.h"
#include "app/shared/Constants.h"
#include "engine/base/actions/FadeOut.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/Text.h"
#include "ui/CountdownText.h"
#include "ui/ImageText.h"
#include "ui/UiUtils.h"

namespace tavelorn {
namespace {

constexpr float NAME_SIZE = 60.0f;
constexpr float LONG_NAME_SIZE = 50.0f;
// Counted in bytes of the string and compared with "greater than": a name of 25 still gets size
// 60, one of 26 gets size 50.
constexpr size_t LONG_NAME = 25;
constexpr int STARS = 5;

const char* const coming_soon = "coming soon";

engine::Color4B brown4() {
    const auto& brown = dark_brown_color_4b;
    return engine::Color4B(brown.r, brown.g, brown.b, brown.a);
}

engine::Color3B color3(const ColorBytes3& color) {
    return engine::Color3B(color.r, color.g, color.b);
}

// A missing frame gives null and adds no child, so the rest of the card is still built; callers
// must check the result before they use it.
engine::Sprite* addSprite(engine::Node* parent, const std::string& frame, engine::Vec2 anchor,
                          engine::Vec2 position) {
    auto* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite != nullptr) {
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
        parent->addChild(sprite);
    }
    return sprite;
}

} // namespace

StoreItem* StoreItem::create(std::shared_ptr<items::Item> item) {
    // The lambda moves the item out, so it is good for one call; a second would build a card
    // without an item.
    return engine::createObjectWith(new StoreItem(),
                                    [&](StoreItem& card) { return card.init(std::move(item)); });
}

bool StoreItem::init(std::shared_ptr<items::Item> shown) {
    if (!Widget::init()) {
        return false;
    }
    item = std::move(shown);
    background = engine::Sprite::createWithSpriteFrameName("item_background.png");
    if (background == nullptr) {
        return false;
    }
    background->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    setContentSize(background->getContentSize());
    addChild(background);
    setCascadeOpacityEnabled(true);
    // setOwned changes the price and the button, so it has to follow initContent. Without an item
    // neither step runs.
    if (item) {
        initContent();
        if (item->isOwned()) {
            setOwned();
        }
    }
    return true;
}

void StoreItem::initContent() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const engine::Vec2 bottomLeft(0.0f, 0.0f);

    // The horizontal rule under the name: the price and the buy button line up with its left end.
    const float ruleX = 50;
    const float ruleY = h - 110;
    horizontalLine = addSprite(this, "line_horizontal.png", bottomLeft, engine::Vec2(ruleX, ruleY));

    const std::string name = item->getItemName();
    nameText = engine::ui::Text::create(name, ttf_font_name,
                                        name.size() > LONG_NAME ? LONG_NAME_SIZE : NAME_SIZE);
    if (nameText != nullptr) {
        nameText->setTextColor(brown4());
        nameText->setAnchorPoint(bottomLeft);
        nameText->setPosition(engine::Vec2(ruleX, ruleY));
        addChild(nameText);
    }

    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? w / 3 + 20 : 2 * w / 3 + 20;
        verticalLines[i] = addSprite(this, "line_vertical.png", bottomLeft, engine::Vec2(x, 0));
        if (verticalLines[i] != nullptr) {
            const float lineHeight = verticalLines[i]->getContentSize().height;
            verticalLines[i]->setPositionY(h / 2 - lineHeight / 2 - 40);
        }
    }

    // The full stars are the leftmost ones.
    const int level = item->getItemLevel();
    // i counts from the right edge. On a card 1000 wide with an item of level 2, i = 1 to 3 are
    // empty at x = 900, 850 and 800, and i = 4 and 5 are full at 750 and 700. A level of 0 or less
    // fills none, 5 or more fills all.
    for (int i = 1; i <= STARS; ++i) {
        const bool full = i > STARS - level;
        auto* star = addSprite(this, full ? "star_full.png" : "star_empty.png", engine::Vec2(),
                               engine::Vec2());
        if (star != nullptr) {
            star->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            star->setPosition(
                engine::Vec2(w - 50.0f * i - 50, h - star->getContentSize().height - 50));
        }
    }

    price = ImageText::create("thunders.png", std::to_string(item->getPrice()), 60);
    if (price != nullptr) {
        price->setAnchorPoint(bottomLeft);
        price->setPosition(engine::Vec2(ruleX + 20, ruleY - price->getContentSize().height - 20));
        addChild(price);
    }
    // The button is placed from the price, or from the rule if there is no price. With h = 600 the
    // rule is at 490, a price 60 high goes to 490 - 60 - 20 = 410, a button 100 high to 410 - 100
    // - 20 = 290, and the timer to 230.
    const float priceY = price != nullptr ? price->getPositionY() : ruleY;

    buyButton = UiUtils::createButtonState("buy_normal.png", "buy_pressed.png", "buy", 60);
    if (buyButton != nullptr) {
        buyButton->setAnchorPoint(bottomLeft);
        buyButton->setPosition(
            engine::Vec2(ruleX, priceY - buyButton->getContentSize().height - 20));
        using TouchType = engine::ui::Widget::TouchEventType;
        // The colour follows every touch event, but the purchase is reported only on ENDED. The
        // callback is looked up at that moment, so it can be set after the card has been built.
        buyButton->addTouchEventListener([this](engine::Ref*, TouchType type) {
            UiUtils::handlePressColor(buyButton, type);
            if (type == TouchType::ENDED && purchaseCallback) {
                purchaseCallback(this);
            }
        });
        addChild(buyButton);
    }

    timerText = engine::ui::Text::create("", ttf_font_name, 40);
    if (timerText != nullptr) {
        timerText->setTextColor(brown4());
        timerText->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        timerText->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
        timerText->setTextVerticalAlignment(engine::TextVAlignment::BOTTOM);
        if (buyButton != nullptr) {
            const engine::Size button = buyButton->getContentSize();
            timerText->setPosition(engine::Vec2(buyButton->getPositionX() + button.width / 2,
                                                buyButton->getPositionY() - 60));
        }
        addChild(timerText);
    }

    properties = engine::ui::Layout::create();
    if (properties != nullptr) {
        properties->setLayoutType(engine::ui::Layout::Type::VERTICAL);
        // The heights are added up first because the list is anchored at its top left corner: with
        // the full height set, its top stays 20 below the rule however many lines there are. A
        // line that can't be made adds no height.
        float height = 0.0f;
        std::vector<engine::ui::Text*> lines;
        for (const items::Property& property : item->getProperties()) {
            auto* line = UiUtils::createTextWithOutline(property.getDescription(), 38, 0);
            if (line == nullptr) {
                continue;
            }
            line->setTextColor(brown4());
            height += line->getContentSize().height;
            lines.push_back(line);
        }
        for (engine::ui::Text* line : lines) {
            properties->addChild(line);
        }
        // The list hangs down from its place.
        properties->setContentSize(engine::Size(w / 3, height));
        properties->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        properties->setPosition(engine::Vec2(w / 2 - 120, ruleY - 20));
        addChild(properties);
    }

    picture = engine::Sprite::createWithSpriteFrameName(item->getImageName());
    if (picture != nullptr) {
        const engine::Size size = picture->getContentSize();
        picture->setAnchorPoint(bottomLeft);
        picture->setPosition(engine::Vec2(w - 50 - size.width, h / 2 - size.height / 2 - 50));
        addChild(picture);
    }
}

// Changes look, touch and title colour together, so a dimmed button can't be pressed.
void StoreItem::setButtonActive(bool active) {
    if (buyButton == nullptr) {
        return;
    }
    buyButton->setBright(active);
    buyButton->setTouchEnabled(active);
    buyButton->setTitleColor(color3(active ? dark_brown_color : light_brown_color));
}

// Also marks the shared item itself, so everyone who holds that item sees it as owned. The timer
// text is left alone; from then on setTime returns early and no longer changes it.
void StoreItem::setOwned() {
    if (price != nullptr) {
        price->setVisible(false);
    }
    if (buyButton != nullptr) {
        buyButton->setTitleText("owned");
    }
    setButtonActive(false);
    if (item) {
        item->setOwned(true);
    }
}

// Sets the flag as well as the look, because setTime reads it: without the flag the next tick
// would write a countdown over the text.
void StoreItem::lock() {
    locked = true;
    setButtonActive(false);
    if (timerText != nullptr) {
        timerText->setString(coming_soon);
    }
}

// Clears the flag even for an owned item, but leaves its button dimmed. The "coming soon" text
// stays until the next setTime replaces it.
void StoreItem::unlock() {
    locked = false;
    // An owned card stays as setOwned left it.
    if (item && item->isOwned()) {
        return;
    }
    setButtonActive(true);
}

void StoreItem::setTime(const FormatedTime* time) {
    if (time == nullptr || locked || (item && item->isOwned())) {
        return;
    }
    // A total of exactly 0 counts as run out. Once locked, the card ignores later times, even
    // positive ones, until unlock is called.
    if (time->total > 0.0f) {
        if (timerText != nullptr) {
            timerText->setString(CountdownText::of(*time));
        }
    } else {
        lock();
    }
}

// Only fades the text out; the label stays in the card, and setTime can still change its string.
void StoreItem::hideTimer() {
    if (timerText != nullptr) {
        timerText->runAction(engine::FadeOut::create(0.3f));
    }
}

} // namespace tavelorn
