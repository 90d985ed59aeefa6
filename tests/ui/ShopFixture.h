#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/sprites/SpriteFrameCache.h"
#include "progression/Item.h"
#include "progression/NetworkResult.h"
#include "progression/Player.h"
#include "progression/Prefs.h"
#include "progression/Store.h"
#include "progression/StoreClock.h"
#include "rules/Game.h"
#include "ui/MenuFixture.h"

namespace tavelorn {

/// The shop's and the inventory's scenes on a player and a shop of the test's own, in the test's
/// saved data. The shop asks no time server; a test gives it a server time or leaves it invalid.
class ShopFixture : public MenuFixture {
protected:
    static constexpr int SERVER_TIME = 1700000000;

    void SetUp() override {
        MenuFixture::SetUp();
        // The stars and the rules live on the run's sheet, which the game has loaded by then.
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("gameplay_sheets_0.plist");
        Game& game = Game::instance();
        gamePlayer_ = game.getPlayer();
        gameStore_ = game.getStore();
        game.getPlayer() = std::make_shared<Player>();
    }

    void TearDown() override {
        // The scene leaves first: the shop's scene saves as it goes.
        director()->replaceScene(engine::Scene::create());
        frames(1);
        Game& game = Game::instance();
        if (game.getStore()) {
            game.getStore()->shutdown();
        }
        game.getStore() = gameStore_;
        game.getPlayer() = gamePlayer_;
        MenuFixture::TearDown();
    }

    static Player& player() { return *Game::instance().getPlayer(); }

    static std::shared_ptr<items::Item> makeItem(items::ItemType type, items::ItemQuality quality,
                                                 const std::string& name, int price) {
        auto item = std::make_shared<items::Item>(type, quality, name, false, false, 20.0f, price,
                                                  2, imageFor(type, quality));
        items::Property property;
        property.setPropertyValue(2.0f);
        item->addProperty(property);
        return item;
    }

    /// A shop holding `stock`, valid with the restock `secondsLeft` ahead when `valid`.
    Store& openShop(const std::vector<std::shared_ptr<items::Item>>& stock, bool valid,
                    int secondsLeft = 3600) {
        Prefs::instance().saveShopItems(stock);
        Prefs::instance().saveTimestamp(SERVER_TIME + secondsLeft);
        auto shop =
            std::make_shared<Store>([] { return player().calculatePlayerLevel(); },
                                    Prefs::instance(), std::make_shared<OneTickClock>(), nullptr);
        Game::instance().getStore() = shop;
        if (valid) {
            shop->onServerTime(NetworkResult::Received, SERVER_TIME);
            // The ticker's one tick gives the time left; then it is stopped, so the scene counts
            // down alone.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (shop->remainingTime() < 0 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            shop->stop();
        }
        return *shop;
    }

private:
    /// Lets the shop's ticker tick once, then ends it.
    class OneTickClock : public StoreClock {
    public:
        long deviceTime() override { return SERVER_TIME; }
        bool waitTick(const std::atomic<bool>&) override { return false; }
        void wake() override {}
    };

    static std::string imageFor(items::ItemType type, items::ItemQuality quality) {
        static const char* const stems[] = {"chest", "head", "wrist", "boots"};
        static const char* const suffixes[] = {"", "_normal.png", "_rare.png", "_epic.png"};
        return std::string(stems[static_cast<int>(type) & 3]) +
               suffixes[static_cast<int>(quality) & 3];
    }

    std::shared_ptr<Player> gamePlayer_;
    std::shared_ptr<Store> gameStore_;
};

} // namespace tavelorn
