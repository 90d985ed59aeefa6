#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "ui/ShopFixture.h"
#include "ui/StoreItem.h"
#include "ui/StoreScene.h"

namespace tavelorn {
namespace {

using items::ItemQuality;
using items::ItemType;

class StoreSceneThreadTest : public ShopFixture {};

// Leaving hands the save to the shop's save thread while play goes on: what it writes is the
// shop and the player as they were left.
TEST_F(StoreSceneThreadTest, LeavingSavesTheShopAndThePlayerAsLeft) {
    std::vector<std::shared_ptr<items::Item>> stock;
    stock.reserve(3);
    for (int i = 0; i < 3; ++i) {
        stock.push_back(makeItem(ItemType::Chest, ItemQuality::Epic, "Jade chest of Might", 100));
    }
    Store& shop = openShop(stock, true);
    player().addMoney(300);
    auto* scene = show<StoreScene>(StoreScene::createScene());
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getCards().size(), 3u);
    scene->purchaseItem(scene->getCards().front()->getItem(), scene->getPageView()->getPage(0),
                        scene->getCards().front());

    tapOn(scene->getMenuButton());
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back(), AbstractScene::MainMenu);
    director()->replaceScene(engine::Scene::create());
    frames(1);
    // The next scene goes on with the profile and the stock while the save runs.
    for (int round = 0; round < 20; ++round) {
        player().addMoney(10);
        auto later = makeItem(ItemType::Boots, ItemQuality::Normal, "Iron boots of Speed", 10);
        player().addOwnedItem(later);
        player().addEquippedItem(later);
        for (const auto& item : shop.getItems()) {
            item->setOwned(!item->isOwned());
        }
    }
    shop.waitForSave();
    EXPECT_EQ(Prefs::instance().loadData<int>("thunders", "0"), 200);
    EXPECT_EQ(Prefs::instance().loadOwnedItems().size(), 1u);
    const auto saved = Prefs::instance().loadShopItems();
    ASSERT_EQ(saved.size(), 2u);
    for (const auto& item : saved) {
        EXPECT_FALSE(item->isOwned());
    }
}

} // namespace
} // namespace tavelorn
