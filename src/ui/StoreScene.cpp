/*
 * Runs the shop screen: one page for each item in stock, a countdown to the next stock, and the
 * purchase itself. The pages are built from the store's items, and cards keeps plain pointers to
 * the cards on them, so the two must change together. A clock takes time off remaining and passes
 * it to the cards and the empty shop label, while events read it afresh from the store or rebuild
 * the pages. A purchase goes from a card's button through a dialog to purchaseItem, which updates
 * pages, store and player. Leaving the scene saves the profile.
 */
#include "ui/StoreScene.h"

#include <algorithm>
#include <string>

#include "app/events/ForegroundEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/RequestServerTimeEvent.h"
#include "app/events/StoreItemGeneretedEvent.h"
#include "app/shared/Constants.h"
#include "audio/AudioSystem.h"
#include "engine/base/actions/FadeTo.h"
#include "engine/base/actions/RepeatForever.h"
#include "engine/base/actions/Sequence.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RelativeLayoutParameter.h"
#include "engine/ui/Text.h"
#include "hero/Utils.h"
#include "platform/Analytics.h"
#include "progression/Player.h"
#include "progression/Store.h"
#include "rules/Game.h"
#include "ui/CountdownText.h"
#include "ui/MoneyLabel.h"
#include "ui/SceneChrome.h"
#include "ui/StoreItem.h"
#include "ui/UiUtils.h"
#include "ui/dialogs/PurchaseDialog.h"

namespace tavelorn {
namespace {

using engine::ui::Button;
using TouchType = engine::ui::Widget::TouchEventType;

constexpr float CARD_SCALE = 0.9f;
// Ends in a space because updateTime puts the countdown right behind it.
const char* const empty_shop_text = "Shop is empty, come back in ";
const char* const no_store_text = "There seems to be a problem connecting to a store";

const std::shared_ptr<Store>& store() {
    return Game::instance().getStore();
}

const std::shared_ptr<Player>& player() {
    return Game::instance().getPlayer();
}

// A missing store counts as invalid, so callers need no null check of their own.
bool storeValid() {
    return store() && store()->valid();
}

} // namespace

// If the layer can't be made, the caller still gets a scene, but an empty one.
engine::Scene* StoreScene::createScene() {
    auto* scene = engine::Scene::create();
    if (auto* layer = StoreScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

StoreScene* StoreScene::create() {
    return engine::createObject<StoreScene>();
}

// The order matters. The pages come first because they set cardWidth, which initButtons uses, and
// because they create the cards and the empty shop label that initTimer fills. lockItems comes
// after the first tick, so the store's validity decides how the cards start out.
bool StoreScene::init() {
    if (!AbstractScene::init()) {
        return false;
    }
    Analytics::trackScene("Store Scene");
    scheduleUpdate();
    initPageView();
    populatePageView();
    initText();
    initButtons();
    initTimer();
    lockItems();
    SceneChrome::onBackKey(this, [this] {
        // Back closes an open dialog first; only a second press leaves for the main menu.
        if (purchaseDialog != nullptr) {
            closePurchaseDialog();
        } else {
            showScene(MainMenu);
        }
    });
    return true;
}

// Without a store the result is -1, which setTime treats as run out, so it locks the cards.
float StoreScene::storeRemainingTime() const {
    return store() ? static_cast<float>(store()->remainingTime()) : -1.0f;
}

void StoreScene::initPageView() {
    pageView = engine::ui::PageView::create();
    if (pageView == nullptr) {
        return;
    }
    pageView->setContentSize(visibleSize);
    pageView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    pageView->setPosition(engine::Vec2(visibleOrigin.x + visibleSize.width / 2,
                                       visibleOrigin.y + visibleSize.height / 2 + 50));
    // Sets the distance for turning a page to a sixth of the screen: 200 on a screen 1200 wide.
    pageView->setCustomScrollThreshold(visibleSize.width / 6);
    pageView->setUsingCustomScrollThreshold(true);
    addChild(pageView);
}

// Wraps the card in a layout as large as the screen, so that each page holds one centred card.
// Nothing is added to cards or the page view if either part can't be made.
StoreItem* StoreScene::addCard(const std::shared_ptr<items::Item>& item) {
    auto* page = engine::ui::Layout::create();
    auto* card = StoreItem::create(item);
    if (page == nullptr || card == nullptr) {
        return nullptr;
    }
    page->setLayoutType(engine::ui::Layout::Type::RELATIVE);
    page->setContentSize(visibleSize);
    card->setScale(CARD_SCALE);
    card->setLayoutParameter(engine::ui::RelativeLayoutParameter(
        engine::ui::RelativeLayoutParameter::Align::CENTER_IN_PARENT));
    page->addChild(card);
    card->onPurchaseClick([this, page](StoreItem* clicked) { openPurchaseDialog(clicked, page); });
    cards.push_back(card);
    // The bounding box includes the scale: a card 1000 wide gives 900. initButtons then puts the
    // menu button's left edge 450 left of the centre and the inventory button's right edge 450
    // right of it.
    cardWidth = card->getBoundingBox().size.width;
    pageView->addPage(page);
    return card;
}

// Rebuilds everything from the store's current stock. cards is cleared along with the pages, since
// its pointers would otherwise outlive the cards. No store is treated like an empty stock.
void StoreScene::populatePageView() {
    if (pageView == nullptr) {
        return;
    }
    pageView->removeAllPages();
    cards.clear();
    const auto stock = store() ? store()->getItems() : std::vector<std::shared_ptr<items::Item>>();
    for (const auto& item : stock) {
        addCard(item);
    }
    if (stock.empty()) {
        // This card is only measured and never added to the scene. It has not been scaled, so the
        // factor is applied by hand to match the width addCard would give.
        if (auto* empty = StoreItem::create(nullptr)) {
            cardWidth = empty->getContentSize().width * CARD_SCALE;
        }
        showEmptyShop();
    }
}

void StoreScene::initText() {
    title = SceneChrome::addTitle(this, "store", visibleOrigin, visibleSize);
    moneyLabel =
        MoneyLabel::add(this, visibleOrigin, visibleSize, player() ? player()->getMoney() : 0);
}

void StoreScene::initButtons() {
    const float centreX = visibleOrigin.x + visibleSize.width / 2;
    const float rowY = visibleOrigin.y + visibleSize.height / 2 - 270;
    menuButton = UiUtils::createButtonState("menu_normal.png", "menu_pressed.png", "< menu", 60);
    if (menuButton != nullptr) {
        menuButton->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        menuButton->setPosition(engine::Vec2(centreX - cardWidth / 2, rowY));
        SceneChrome::onRelease(menuButton, [] { showScene(MainMenu); });
        addChild(menuButton);
    }
    inventoryButton = UiUtils::createButtonState("inventory_normal.png", "inventory_pressed.png",
                                                 "inventory", 60);
    if (inventoryButton != nullptr) {
        inventoryButton->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
        inventoryButton->setPosition(engine::Vec2(centreX + cardWidth / 2, rowY));
        SceneChrome::onRelease(inventoryButton, [] { showScene(Inventory); });
        addChild(inventoryButton);
    }
    const float arrowY = visibleOrigin.y + visibleSize.height / 2 + 50;
    leftArrow = Button::create("left.png");
    if (leftArrow != nullptr) {
        leftArrow->setPosition(
            engine::Vec2(visibleOrigin.x + leftArrow->getContentSize().width / 2 + 10, arrowY));
        leftArrow->addTouchEventListener([this](engine::Ref*, TouchType type) {
            if (type != TouchType::ENDED) {
                return;
            }
            AudioSystem::instance()->playClickSound();
            // With no pages there is nothing to scroll to. On page 0 update hides this arrow, so a
            // step to -1 is not offered.
            if (pageView != nullptr && pageView->getPageCount() > 0) {
                pageView->scrollToPage(pageView->getCurrentPageIndex() - 1);
            }
        });
        addChild(leftArrow);
    }
    rightArrow = Button::create("right.png");
    if (rightArrow != nullptr) {
        rightArrow->setPosition(engine::Vec2(visibleOrigin.x + visibleSize.width -
                                                 rightArrow->getContentSize().width / 2 - 10,
                                             arrowY));
        rightArrow->addTouchEventListener([this](engine::Ref*, TouchType type) {
            if (type != TouchType::ENDED) {
                return;
            }
            AudioSystem::instance()->playClickSound();
            if (pageView != nullptr && pageView->getPageCount() > 0) {
                pageView->scrollToPage(pageView->getCurrentPageIndex() + 1);
            }
        });
        addChild(rightArrow);
    }
}

void StoreScene::initTimer() {
    remaining = storeRemainingTime();
    formatedTime = std::make_unique<FormatedTime>();
    // Fills in the texts at once instead of waiting for the first scheduled call. It takes one
    // second off: 3600 becomes 3599.
    updateTime(1);
    schedule([this](float dt) { updateTime(dt); }, "store_countdown");
}

// Runs as the scheduled update, so the arrows follow swipes as well as their own clicks.
void StoreScene::update(float /*dt*/) {
    if (leftArrow == nullptr || rightArrow == nullptr) {
        return;
    }
    if (cards.empty() || pageView == nullptr) {
        leftArrow->setVisible(false);
        rightArrow->setVisible(false);
        return;
    }
    const int current = pageView->getCurrentPageIndex();
    leftArrow->setVisible(current != 0);
    // With three pages the right arrow disappears on index 2; with a single page both arrows are
    // hidden. The count is cast to int so that it compares with the signed index.
    rightArrow->setVisible(current != static_cast<int>(pageView->getPageCount()) - 1);
}

// Does nothing before initTimer has made formatedTime. remaining may go below zero; the cards take
// that as time run out and lock.
void StoreScene::updateTime(float dt) {
    if (!formatedTime) {
        return;
    }
    remaining -= dt;
    formatedTime->total = remaining;
    Utils::formatTime(formatedTime.get(), remaining);
    for (StoreItem* card : cards) {
        card->setTime(formatedTime.get());
    }
    // The label keeps its last text once the time has run out, and the connection message is not
    // overwritten while the store is invalid.
    if (remaining > 0 && emptyShopLabel != nullptr && storeValid()) {
        emptyShopLabel->setString(empty_shop_text + CountdownText::of(*formatedTime));
    }
}

void StoreScene::showEmptyShop() {
    // Removes an earlier label first, so repeated calls never leave two on top of each other.
    hideEmptyShop();
    emptyShopLabel = engine::Label::createWithBMFont(
        bm_font_name_yellow, storeValid() ? empty_shop_text : no_store_text);
    if (emptyShopLabel == nullptr) {
        return;
    }
    emptyShopLabel->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(1, -1), 1);
    // Shrunk further where the text would run off the screen.
    const float width = emptyShopLabel->getContentSize().width;
    // For text 1000 wide on a screen 800 wide, 900 is more than 760, so the scale is 760 / 1000 =
    // 0.76, which leaves 20 free on each side.
    emptyShopLabel->setScale(
        width * 0.9f > visibleSize.width - 40 ? (visibleSize.width - 40) / width : 0.9f);
    emptyShopLabel->setPosition(engine::Vec2(visibleOrigin.x + visibleSize.width / 2,
                                             visibleOrigin.y + visibleSize.height / 2 + 50));
    addChild(emptyShopLabel);
}

void StoreScene::hideEmptyShop() {
    if (emptyShopLabel != nullptr) {
        emptyShopLabel->removeFromParent();
        emptyShopLabel = nullptr;
    }
}

void StoreScene::lockItems() {
    const bool valid = storeValid();
    for (StoreItem* card : cards) {
        if (valid) {
            // Owned cards stay dimmed, since unlock itself checks for them.
            card->unlock();
        } else {
            card->lock();
        }
    }
}

// One dialog at a time: further clicks are ignored while one is open, as are cards without an
// item.
void StoreScene::openPurchaseDialog(StoreItem* card, engine::ui::Layout* page) {
    if (card == nullptr || !card->getItem() || purchaseDialog != nullptr) {
        return;
    }
    // A copy of the shared pointer, which the listener captures too: the item must survive the
    // removal of its card during the purchase.
    const std::shared_ptr<items::Item> item = card->getItem();
    purchaseDialog = PurchaseDialog::createWithPrice(item->getPrice(), "confirm purchase", true);
    if (purchaseDialog == nullptr) {
        return;
    }
    purchaseDialog->setPosition(visibleOrigin);
    purchaseDialog->setResultListener(
        [this, item, page, card](PurchaseDialog::PurchaseResult result) {
            // Confirm is only enabled with money enough; a stale dialog must not overspend.
            if (result == PurchaseDialog::CONFIRM && player() &&
                player()->getMoney() >= item->getPrice()) {
                Analytics::trackItemPurchase(item->getItemType());
                purchaseItem(item, page, card);
            }
            // Closes on any result, whether or not the purchase went through.
            closePurchaseDialog();
        });
    // Above the pages and the buttons.
    addChild(purchaseDialog, 10);
}

void StoreScene::closePurchaseDialog() {
    if (purchaseDialog == nullptr) {
        return;
    }
    // Out of the tree now, deleted at the end of the frame: its own button may be running the
    // listener that closes it.
    PurchaseDialog* dialog = purchaseDialog;
    purchaseDialog = nullptr;
    // The extra reference keeps the dialog alive when its parent lets go of it; autorelease gives
    // that reference back later.
    dialog->retain();
    dialog->removeFromParent();
    dialog->autorelease();
}

// Removing the page can destroy the card, so from then on card is only compared as an address and
// must not be used otherwise.
void StoreScene::purchaseItem(const std::shared_ptr<items::Item>& item, engine::ui::Layout* page,
                              StoreItem* card) {
    if (pageView != nullptr && page != nullptr) {
        pageView->removePage(page);
    }
    // Checked before the erase, while the last card can still be recognised by its pointer.
    if (cards.size() == 1 && cards.front() == card) {
        showEmptyShop();
    }
    // Without this the next tick would call setTime on a card that has left the page view.
    std::erase(cards, card);
    if (store()) {
        // Keeps a later populatePageView from putting the bought item back on show.
        store()->removeItem(item);
    }
    if (player()) {
        item->setOwned(true);
        player()->addOwnedItem(item);
        player()->removeMoney(item->getPrice());
    }
    updateThunders();
    if (inventoryButton != nullptr) {
        // Stops the pulse of an earlier purchase, so that a second one doesn't start another on
        // top. The button then fades between 150 and 255, one second for each round, to point to
        // the new item.
        inventoryButton->stopAllActions();
        inventoryButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(0.5f, 150), engine::FadeTo::create(0.5f, 255))));
    }
}

void StoreScene::updateThunders() {
    if (moneyLabel != nullptr && player()) {
        moneyLabel->setString(std::to_string(player()->getMoney()));
    }
}

// The base class sees every event first; events that carry no game event end here.
void StoreScene::onEventReceived(engine::EventCustom* event) {
    AbstractScene::onEventReceived(event);
    const events::BaseEvent* base = events::gameEventOf(event);
    if (base == nullptr) {
        return;
    }
    switch (base->getType()) {
    case events::RequestServerTimeEvent::CODE:
        // Replaces the locally counted time with the store's own, which removes any drift.
        remaining = storeRemainingTime();
        break;
    case events::StoreItemGeneretedEvent::CODE:
        // The dialog's listener holds plain pointers to a page and a card that populatePageView is
        // about to remove, so the dialog has to go first.
        closePurchaseDialog();
        remaining = storeRemainingTime();
        hideEmptyShop();
        populatePageView();
        // The new cards start unlocked, so the store's validity has to be applied to them again.
        lockItems();
        break;
    case events::ForegroundEvent::CODE:
        closePurchaseDialog();
        populatePageView();
        break;
    default:
        break;
    }
}

void StoreScene::onExit() {
    AbstractScene::onExit();
    const std::shared_ptr<Player>& profile = player();
    if (!profile) {
        return;
    }
    // Both states are taken now, so the save writes the shop as it was left, while play
    // goes on.
    Player::SavedState state = profile->savedState();
    if (store()) {
        // The callback owns copies of the profile pointer and the state, so it doesn't depend on
        // this scene still existing. Without a store the profile is saved directly.
        store()->saveInBackground([profile, state = std::move(state)] { profile->save(state); });
    } else {
        profile->save(state);
    }
}

} // namespace tavelorn
