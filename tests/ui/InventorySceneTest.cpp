/*
 * Runs the inventory scene against a player whose items are set up by hand, and checks tile
 * layout, item details, equipping, selling, sharing and going back. A test first gives the player
 * items through own, then opens the scene, because the tiles follow the order in which items were
 * added. Taps or direct calls then move the scene between its list, a shown item and the sell
 * dialog. Results are read from the scene's widgets and skeleton as well as from the player.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/storage/FileUtils.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "engine/render/textures/Image.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "ui/InventoryItem.h"
#include "ui/InventoryScene.h"
#include "ui/ShopFixture.h"
#include "ui/dialogs/PurchaseDialog.h"

namespace tavelorn {
namespace {

using items::Item;
using items::ItemQuality;
using items::ItemType;

class InventorySceneTest : public ShopFixture {
protected:
    InventoryScene* showInventory() { return show<InventoryScene>(InventoryScene::createScene()); }

    std::shared_ptr<Item> own(ItemType type, ItemQuality quality, bool worn = false,
                              const std::string& name = "Amber boots of Luck") {
        // The returned pointer is the very item the player holds, so tests can compare it with the
        // selected or equipped item by identity. A worn item is added to the owned list first and
        // the equipped list second, so it appears in both.
        auto item = makeItem(type, quality, name, 1000);
        item->setOwned(true);
        player().addOwnedItem(item);
        if (worn) {
            player().addEquippedItem(item);
        }
        return item;
    }

    static std::string attachment(InventoryScene* scene, const std::string& slot) {
        // Clothing is checked by the name of the picture hanging in a skeleton slot: a normal
        // helmet puts "helmet_normal" into the slot "helmet".
        return scene->getSkeleton()->getAttachmentName(slot);
    }

    std::string sharedPicture() const {
        return engine::FileUtils::getInstance().getWritablePath() + "item.png";
    }
};

TEST_F(InventorySceneTest, TilesFillColumnsOfTwo) {
    // Five tiles: three columns, top, bottom, top, bottom, top; eleven run past the view.
    for (int count : {5, 11}) {
        SCOPED_TRACE(count);
        // Tops the player up and does not start over: the items of the first case remain, so the
        // second adds only six to reach eleven.
        while (player().getOwnedItems().size() < static_cast<size_t>(count)) {
            own(ItemType::Chest, ItemQuality::Normal);
        }
        InventoryScene* scene = showInventory();
        ASSERT_NE(scene, nullptr);
        const auto& tiles = scene->getTiles();
        ASSERT_EQ(tiles.size(), static_cast<size_t>(count));
        const engine::Size tile = tiles[0]->getBoundingBox().size;
        for (size_t i = 0; i < tiles.size(); ++i) {
            // Tiles run down a column before moving right. Index 3 gives column 1 and the bottom
            // row, so x is tile.width + 15 and y is 10; index 4 opens column 2 at the top.
            const auto column =
                static_cast<float>(i / 2); // NOLINT(bugprone-integer-division): whole columns
            EXPECT_FLOAT_EQ(tiles[i]->getPositionX(), column * (tile.width + 10) + 5) << i;
            EXPECT_FLOAT_EQ(tiles[i]->getPositionY(), i % 2 == 0 ? 240 - tile.height : 10) << i;
        }
        // Rounds up, so an odd last tile still gets a column: 5 tiles make 3 columns and 11 make
        // 6. For 11 the width is 5 * (tile.width + 10) + tile.width + 20.
        const auto columns =
            static_cast<float>((count + 1) / 2); // NOLINT(bugprone-integer-division): whole columns
        const float laidOut = (columns - 1) * (tile.width + 10) + tile.width + 20;
        // The scroll view's inner container is never narrower than the view.
        EXPECT_FLOAT_EQ(scene->getScrollView()->getInnerContainerSize().width,
                        std::max(laidOut, scene->getScrollView()->getContentSize().width));
        if (count == 5) {
            EXPECT_FLOAT_EQ(laidOut, 2 * (tile.width + 10) + tile.width + 20);
        } else {
            // Makes sure this case really is wider than the view; otherwise the maximum above
            // would hide a wrong laid-out width.
            EXPECT_GT(laidOut, scene->getScrollView()->getContentSize().width);
        }
    }
}

TEST_F(InventorySceneTest, LongNamesGetTheSmallerTitle) {
    struct Case {
        size_t length;
        float fontSize;
    };
    // The two lengths sit on either side of the limit: 25 characters keep the large font and 26
    // get the small one.
    for (const Case& c : {Case{25, 50.0f}, Case{26, 40.0f}}) {
        SCOPED_TRACE(c.length);
        auto item = own(ItemType::Wrist, ItemQuality::Rare, false, std::string(c.length, 'a'));
        InventoryScene* scene = showInventory();
        ASSERT_NE(scene, nullptr);
        scene->showItem(item);
        EXPECT_EQ(scene->getItemTitle()->getString(), item->getItemName());
        EXPECT_FLOAT_EQ(scene->getItemTitle()->getFontSize(), c.fontSize);
        scene->hideItem();
        // Leaves the player without items, so the next case again starts with a single one.
        player().removeItem(item);
    }
}

TEST_F(InventorySceneTest, EquippingDressesTheHeroAndClosesTheItem) {
    // Owned first and already worn, so it is tile 0 and the hero wears it when the scene opens.
    auto first = own(ItemType::Helmet, ItemQuality::Normal, true);
    auto second = own(ItemType::Helmet, ItemQuality::Epic);
    InventoryScene* scene = showInventory();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(attachment(scene, "helmet"), "helmet_normal");
    ASSERT_EQ(scene->getTiles().size(), 2u);
    EXPECT_TRUE(scene->getTiles()[0]->isEquipped());

    tapOn(scene->getTiles()[1]);
    ASSERT_EQ(scene->getSelectedItem(), second);
    tapOn(scene->getEquipButton());
    EXPECT_EQ(scene->getSelectedItem(), nullptr);
    // Both items are helmets, so the new one replaces the old one and does not join it in the
    // equipped list.
    EXPECT_EQ(player().getEquippedItems(), std::vector<std::shared_ptr<Item>>{second});
    EXPECT_FALSE(first->isEquipped());
    EXPECT_EQ(attachment(scene, "helmet"), "helmet_epic");
    // The tiles of the open scene must swap their marks by themselves, since the scene is not
    // shown again after the change.
    EXPECT_FALSE(scene->getTiles()[0]->isEquipped());
    EXPECT_TRUE(scene->getTiles()[1]->isEquipped());
    ASSERT_NE(scene->getSkeleton()->getCurrent(1), nullptr);

    // Wearing what is worn only closes the item.
    tapOn(scene->getTiles()[1]);
    ASSERT_EQ(scene->getSelectedItem(), second);
    tapOn(scene->getEquipButton());
    EXPECT_EQ(scene->getSelectedItem(), nullptr);
    EXPECT_EQ(player().getEquippedItems(), std::vector<std::shared_ptr<Item>>{second});
}

TEST_F(InventorySceneTest, SellingWornBootsBaresTheFeet) {
    // Takes tile 0, which puts the boots at tile 1 and leaves one item behind after the sale.
    own(ItemType::Chest, ItemQuality::Normal);
    auto boots = own(ItemType::Boots, ItemQuality::Rare, true);
    player().addMoney(10);
    InventoryScene* scene = showInventory();
    ASSERT_NE(scene, nullptr);
    // One pair of boots dresses two slots, so both feet are checked before and after the sale.
    EXPECT_EQ(attachment(scene, "left_foot"), "foot_rare_left");
    EXPECT_EQ(attachment(scene, "right_foot"), "foot_rare_right");

    tapOn(scene->getTiles()[1]);
    ASSERT_EQ(scene->getSelectedItem(), boots);
    tapOn(scene->getSellButton());
    PurchaseDialog* dialog = scene->getSellDialog();
    ASSERT_NE(dialog, nullptr);
    tapOn(dialog->getConfirmButton());
    frames(1);

    EXPECT_EQ(scene->getSellDialog(), nullptr);
    // Bare feet are the attachments that carry the same names as their slots.
    EXPECT_EQ(attachment(scene, "left_foot"), "left_foot");
    EXPECT_EQ(attachment(scene, "right_foot"), "right_foot");
    EXPECT_EQ(scene->getTiles().size(), 1u);
    EXPECT_EQ(player().getOwnedItems().size(), 1u);
    EXPECT_TRUE(player().getEquippedItems().empty());
    // The local pointer keeps the boots alive after the player has dropped them, so their price
    // can still be read. The 10 coins given earlier show that the price is added to the balance
    // and does not replace it.
    EXPECT_EQ(player().getMoney(), 10 + boots->getSellPrice());
    EXPECT_EQ(scene->getMoneyLabel()->getString(), std::to_string(10 + boots->getSellPrice()));
    EXPECT_EQ(scene->getSelectedItem(), nullptr);
}

TEST_F(InventorySceneTest, ShareDrawsTheBoxIntoItemPng) {
    auto item = own(ItemType::Boots, ItemQuality::Epic);
    InventoryScene* scene = showInventory();
    ASSERT_NE(scene, nullptr);
    // A picture left by an earlier run would break the check that nothing is written, and could
    // pass for the new one later.
    std::filesystem::remove(sharedPicture());

    // Nothing shown, nothing shared.
    tapOn(scene->getFacebookButton());
    EXPECT_FALSE(std::filesystem::exists(sharedPicture()));

    scene->showItem(item);
    // Gives the item box time to settle before it is drawn and measured.
    frames(30);
    tapOn(scene->getFacebookButton());
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(sharedPicture()));
    const engine::Size box = scene->getBox()->getBoundingBox().size;
    // Image sizes are whole pixels, so the fraction of the box size is cut off: a width of 300.7
    // would have to give 300.
    EXPECT_EQ(picture.getWidth(), static_cast<int>(box.width));
    EXPECT_EQ(picture.getHeight(), static_cast<int>(box.height));
    bool shared = false;
    for (const auto& call : host()->calls()) {
        shared = shared || call.name == "facebookShareItem";
    }
    EXPECT_TRUE(shared);
}

TEST_F(InventorySceneTest, BackClosesTheItemThenLeavesForTheStore) {
    auto item = own(ItemType::Chest, ItemQuality::Epic);
    InventoryScene* scene = showInventory();
    ASSERT_NE(scene, nullptr);
    scene->showItem(item);
    tapOn(scene->getBackButton());
    EXPECT_EQ(scene->getSelectedItem(), nullptr);
    // The first press is used up by closing the item, so no other scene has been asked for yet.
    EXPECT_TRUE(shown_.empty());
    tapOn(scene->getBackButton());
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_.front(), AbstractScene::Store);
    // Read back from the stored preferences and not from the player, so this shows the item has
    // been saved by the time the scene is left.
    EXPECT_EQ(Prefs::instance().loadOwnedItems().size(), 1u);
}

// The back key undoes one step at a time: the sell dialog, then the item, then the scene.
TEST_F(InventorySceneTest, BackKeyClosesTheDialogThenTheItemThenLeaves) {
    auto item = own(ItemType::Wrist, ItemQuality::Normal);
    InventoryScene* scene = showInventory();
    ASSERT_NE(scene, nullptr);
    scene->showItem(item);
    // Opens the sell dialog for the shown item directly, without depending on a tap hitting the
    // button.
    scene->handleSell();
    ASSERT_NE(scene->getSellDialog(), nullptr);

    tapKey(engine::KeyCode::KEY_BACK);
    frames(1);
    EXPECT_EQ(scene->getSellDialog(), nullptr);
    EXPECT_EQ(scene->getSelectedItem(), item);
    // Closing the dialog with the key counts as a refusal: the item stays selected and is not
    // sold.
    EXPECT_EQ(player().getOwnedItems().size(), 1u);
    tapKey(engine::KeyCode::KEY_BACK);
    EXPECT_EQ(scene->getSelectedItem(), nullptr);
    EXPECT_TRUE(shown_.empty());
    tapKey(engine::KeyCode::KEY_BACK);
    // Has to be fatal, because calling front() on an empty vector is undefined.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_.front(), AbstractScene::Store);
}

} // namespace
} // namespace tavelorn
