/*
 * Checks that saving the shop and the profile off the main thread writes the state as it was when
 * the save began. A test takes a savedState() snapshot, hands the write to saveInBackground() and
 * goes on changing the live objects, then waits and reads the result through Prefs. The ordering
 * test needs no thread: it saves an older snapshot by hand after a newer one.
 */
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/storage/KeyValueStore.h"
#include "platform/Platform.h"
#include "progression/Player.h"
#include "progression/Prefs.h"
#include "progression/Store.h"
#include "progression/StoreClock.h"
#include "support/RecordingHost.h"
#include "support/TempFolder.h"

namespace tavelorn {
namespace {

using items::Item;
using items::ItemQuality;
using items::ItemType;

/// The shop's ticker is never started here.
class IdleClock : public StoreClock {
public:
    long deviceTime() override { return 0; }
    bool waitTick(const std::atomic<bool>&) override { return false; }
    void wake() override {}
};

// Rare quality and a single property are what the background test expects to read back, so
// changing them here breaks its checks.
std::shared_ptr<Item> makeItem(const std::string& name, int price) {
    auto item = std::make_shared<Item>(ItemType::Boots, ItemQuality::Rare, name, false, false,
                                       20.0f, price, 2, "boots_rare.png");
    item->addProperty(items::Property());
    return item;
}

// Puts the worn flag into the text, so that a changed flag shows up as a wrong name.
std::vector<std::string> names(const std::vector<std::shared_ptr<Item>>& items) {
    std::vector<std::string> result;
    result.reserve(items.size());
    for (const auto& item : items) {
        result.push_back(item->getItemName() + (item->isEquipped() ? " worn" : ""));
    }
    return result;
}

class ShopSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::setHost(host);
        std::vector<std::shared_ptr<Item>> stock;
        stock.reserve(5);
        for (int i = 0; i < 5; ++i) {
            stock.push_back(makeItem("stock " + std::to_string(i), 100 + i));
        }
        // Stock and restock time must be in storage before makeShop(), because the shop takes its
        // stock from there.
        prefs.saveShopItems(stock);
        prefs.saveTimestamp(1234);
    }
    void TearDown() override {
        // The shop goes first, while the host and prefs it works with still exist.
        shop.reset();
        Platform::setHost(nullptr);
    }

    void makeShop() {
        shop = std::make_shared<Store>([] { return 0.0f; }, prefs, std::make_shared<IdleClock>(),
                                       nullptr);
    }

    testsupport::TempFolder folder;
    engine::KeyValueStore store{folder.file("prefs.db")};
    Prefs prefs{store};
    std::shared_ptr<testsupport::RecordingHost> host =
        std::make_shared<testsupport::RecordingHost>();
    std::shared_ptr<Store> shop;
};

// The shop scene saves as it leaves while the next scene already changes the profile and the
// stock: the save must write them as they were left, whole.
TEST_F(ShopSaveTest, BackgroundSaveWritesTheStateOfItsStart) {
    makeShop();
    auto player = std::make_shared<Player>(prefs);
    player->addMoney(500);
    for (int i = 0; i < 3; ++i) {
        player->addOwnedItem(makeItem("owned " + std::to_string(i), 200));
    }
    const auto stock = shop->getItems();
    ASSERT_EQ(stock.size(), 5u);

    // Taken on the main thread before the worker starts. It must hold its own copies of the items,
    // since the loop below changes the quality and worn flag of the very objects the player owns.
    Player::SavedState state = player->savedState();
    // Capturing the shared_ptr keeps the player alive until the worker is done, and the state is
    // copied into the callback.
    shop->saveInBackground([player, state] { player->save(state); });
    // Meanwhile the main thread goes on: buying, wearing, selling.
    for (int round = 0; round < 50; ++round) {
        auto bought = makeItem("later " + std::to_string(round), 300);
        player->addOwnedItem(bought);
        player->addEquippedItem(bought);
        player->removeMoney(1);
        for (const auto& item : player->getOwnedItems()) {
            item->setItemQuality(ItemQuality::Epic);
            item->setEquipped(!item->isEquipped());
        }
        // The first five rounds empty the stock and later ones repeat removed items, yet five must
        // be saved.
        shop->removeItem(stock[round % stock.size()]);
    }
    // Without this wait the loads below would race with the worker.
    shop->waitForSave();

    const std::vector<std::string> owned = {"owned 0", "owned 1", "owned 2"};
    EXPECT_EQ(names(prefs.loadOwnedItems()), owned);
    EXPECT_EQ(prefs.loadData<int>("thunders", "0"), 500);
    for (const auto& item : prefs.loadOwnedItems()) {
        EXPECT_EQ(item->getItemQuality(), ItemQuality::Rare);
        EXPECT_EQ(item->getProperties().size(), 1u);
    }
    EXPECT_EQ(prefs.loadShopItems().size(), 5u);
    EXPECT_EQ(prefs.loadTimestamp(), 1234);
}

TEST_F(ShopSaveTest, ShutdownWaitsForTheBackgroundSave) {
    makeShop();
    auto player = std::make_shared<Player>(prefs);
    player->addMoney(77);
    Player::SavedState state = player->savedState();
    shop->saveInBackground([player, state] { player->save(state); });
    shop->shutdown();
    // Nothing else waits here, so 77 is in storage only if shutdown() lets the save finish.
    EXPECT_EQ(prefs.loadData<int>("thunders", "0"), 77);
}

// A background save that starts writing after a newer save from the main thread must not put
// the older profile back.
TEST_F(ShopSaveTest, AnOlderStateNeverOverwritesANewerSave) {
    makeShop();
    Player player(prefs);
    player.addMoney(100);
    // Holds 100. The direct save then writes 150, and saving this snapshot afterwards must be
    // dropped. The stock below follows the same rule: five items are older, four stay.
    const Player::SavedState older = player.savedState();
    player.addMoney(50);
    player.save();
    player.save(older);
    EXPECT_EQ(prefs.loadData<int>("thunders", "0"), 150);

    const Store::SavedState olderStock = shop->savedState();
    shop->removeItem(shop->getItems().front());
    shop->save();
    shop->save(olderStock);
    EXPECT_EQ(prefs.loadShopItems().size(), 4u);
}

} // namespace
} // namespace tavelorn
