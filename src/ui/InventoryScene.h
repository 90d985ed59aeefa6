#pragma once

#include <memory>
#include <vector>

#include "app/scenes/AbstractScene.h"
#include "progression/Item.h"

namespace engine {
class Label;
class Scene;
class SkeletonNode;
class Sprite;
} // namespace engine

namespace engine::ui {
class Button;
class ScrollView;
class Text;
} // namespace engine::ui

namespace tavelorn {

class InventoryItem;
class PurchaseDialog;

/// The player's items: the hero dressed in the worn ones beside a scrolling grid of every owned
/// item. A tile opens the item's detail view (name, picture, properties) with buttons to wear,
/// sell and share it.
class InventoryScene : public AbstractScene {
public:
    static engine::Scene* createScene();
    static InventoryScene* create();

    bool init() override;

    /// Rebuilds the grid from the player's owned items.
    void populateListView();
    /// Marks the worn items' tiles.
    void setEquipped();
    void showItem(const std::shared_ptr<items::Item>& item);
    void hideItem();
    /// Wears the shown item, with the hero's change animation.
    void handleEquip();
    /// Asks, then sells the shown item.
    void handleSell();
    /// Dresses the hero's slot of the item for its quality.
    void animateItemChange(const std::shared_ptr<items::Item>& item);
    void updateThunders();
    /// Draws the box area with the shown item into "item.png" in the writable folder, for the
    /// host's share. False when nothing is shown or the picture could not be written.
    bool shareItem();
    void closeSellDialog();
    /// Leaves for the store, saving the player.
    void leave();

    const std::vector<InventoryItem*>& getTiles() const { return tiles; }
    const std::shared_ptr<items::Item>& getSelectedItem() const { return selectedItem; }
    engine::ui::ScrollView* getScrollView() const { return scrollView; }
    engine::ui::Text* getItemTitle() const { return itemTitle; }
    engine::ui::Button* getBackButton() const { return backButton; }
    engine::ui::Button* getEquipButton() const { return equipButton; }
    engine::ui::Button* getSellButton() const { return sellButton; }
    engine::ui::Button* getFacebookButton() const { return facebookButton; }
    engine::ui::Button* getTwitterButton() const { return twitterButton; }
    engine::ui::Button* getCloseButton() const { return closeButton; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    engine::Sprite* getBox() const { return box; }
    engine::Label* getMoneyLabel() const { return moneyLabel; }
    const std::vector<engine::ui::Text*>& getPropertyTexts() const { return propertyTexts; }
    PurchaseDialog* getSellDialog() const { return sellDialog; }

private:
    void initButtons();
    void initSkeleton();
    void initListView();
    void initItemView();

    engine::ui::ScrollView* scrollView = nullptr;
    std::vector<InventoryItem*> tiles;
    std::shared_ptr<items::Item> selectedItem;
    InventoryItem* tappedTile = nullptr;

    engine::ui::Text* caption = nullptr;
    engine::ui::Text* itemTitle = nullptr;
    engine::ui::Button* closeButton = nullptr;
    engine::Sprite* itemPicture = nullptr;
    std::vector<engine::ui::Text*> propertyTexts;
    engine::ui::Button* sellButton = nullptr;
    engine::ui::Button* equipButton = nullptr;
    engine::ui::Button* facebookButton = nullptr;
    engine::ui::Button* twitterButton = nullptr;
    engine::ui::Button* backButton = nullptr;

    engine::Sprite* box = nullptr;
    engine::Sprite* captionRule = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::SkeletonNode* skeleton = nullptr;
    engine::Label* moneyLabel = nullptr;
    PurchaseDialog* sellDialog = nullptr;
};

} // namespace tavelorn
