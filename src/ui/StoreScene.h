#pragma once

#include <memory>
#include <vector>

#include "app/scenes/AbstractScene.h"
#include "hero/FormatedTime.h"
#include "progression/Item.h"

namespace engine {
class Label;
class Scene;
} // namespace engine

namespace engine::ui {
class Button;
class Layout;
class PageView;
class Text;
} // namespace engine::ui

namespace tavelorn {

class PurchaseDialog;
class StoreItem;

/// The shop: one page per item in stock, browsed with the arrows or by swiping, each a card
/// with its price, the buy button and the time left until the stock renews. Buying asks first,
/// pays in thunders and moves the item to the player's. Leaving saves the shop and the player
/// on the shop's save thread.
class StoreScene : public AbstractScene {
public:
    static engine::Scene* createScene();
    static StoreScene* create();

    bool init() override;
    void onExit() override;
    void onEventReceived(engine::EventCustom* event) override;
    void update(float dt) override;

    /// Counts the time left down by dt and shows it on every card and the empty-shop text.
    void updateTime(float dt);
    /// Rebuilds every page from the shop's stock.
    void populatePageView();
    /// Every card locked when the shop has no server time, unlocked otherwise.
    void lockItems();
    void showEmptyShop();
    void hideEmptyShop();
    /// Pays for the item and moves it to the player: its page goes, the inventory button pulses.
    void purchaseItem(const std::shared_ptr<items::Item>& item, engine::ui::Layout* page,
                      StoreItem* card);
    void updateThunders();

    const std::vector<StoreItem*>& getCards() const { return cards; }
    engine::ui::PageView* getPageView() const { return pageView; }
    engine::ui::Button* getLeftArrow() const { return leftArrow; }
    engine::ui::Button* getRightArrow() const { return rightArrow; }
    engine::ui::Button* getMenuButton() const { return menuButton; }
    engine::ui::Button* getInventoryButton() const { return inventoryButton; }
    engine::Label* getMoneyLabel() const { return moneyLabel; }
    /// Null when the shop is not empty.
    engine::Label* getEmptyShopLabel() const { return emptyShopLabel; }
    /// Null when none is open.
    PurchaseDialog* getPurchaseDialog() const { return purchaseDialog; }
    float getRemainingTime() const { return remaining; }

    /// Opens the purchase dialog for a card, as its buy button does.
    void openPurchaseDialog(StoreItem* card, engine::ui::Layout* page);
    void closePurchaseDialog();

private:
    void initPageView();
    void initText();
    void initButtons();
    void initTimer();
    StoreItem* addCard(const std::shared_ptr<items::Item>& item);
    float storeRemainingTime() const;

    engine::ui::PageView* pageView = nullptr;
    std::vector<StoreItem*> cards;
    float cardWidth = 0.0f;
    engine::ui::Button* leftArrow = nullptr;
    engine::ui::Button* rightArrow = nullptr;
    engine::ui::Button* menuButton = nullptr;
    engine::ui::Button* inventoryButton = nullptr;
    engine::ui::Text* title = nullptr;
    engine::Label* moneyLabel = nullptr;
    engine::Label* emptyShopLabel = nullptr;
    PurchaseDialog* purchaseDialog = nullptr;
    float remaining = 0.0f;
    std::unique_ptr<FormatedTime> formatedTime;
};

} // namespace tavelorn
