#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/events/GameEventBus.h"
#include "app/events/RequestServerTimeEvent.h"
#include "app/events/StoreItemGeneretedEvent.h"
#include "app/shared/Constants.h"
#include "app/shared/PreferenceKeys.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/math/Random.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "engine/base/storage/KeyValueStore.h"
#include "platform/Platform.h"
#include "progression/ItemGenerator.h"
#include "progression/Player.h"
#include "progression/Prefs.h"
#include "progression/Store.h"
#include "progression/StoreClock.h"
#include "support/LogCapture.h"
#include "support/RecordingHost.h"
#include "support/TempFolder.h"

namespace tavelorn {
namespace {

constexpr int server_time = 1700000000;

/// Ticks only when the test says so, and tells when the ticker has done them.
class FakeClock : public StoreClock {
public:
    long deviceTime() override { return device; }

    bool waitTick(const std::atomic<bool>& stop) override {
        std::unique_lock lock(mutex_);
        ++waits_;
        waited_.notify_all();
        permit_.wait(lock, [&] { return permits_ > 0 || stop.load(); });
        if (stop.load()) {
            return false;
        }
        --permits_;
        return true;
    }

    void wake() override {
        std::lock_guard lock(mutex_);
        permit_.notify_all();
    }

    /// Waits until the ticker has made `count` ticks in all.
    void awaitTicks(int count) {
        std::unique_lock lock(mutex_);
        waited_.wait(lock, [&] { return waits_ >= count; });
    }

    /// Lets the ticker make `count` more ticks and waits until it has.
    void tick(int count = 1) {
        std::unique_lock lock(mutex_);
        const int target = waits_ + count;
        permits_ += count;
        permit_.notify_all();
        waited_.wait(lock, [&] { return waits_ >= target; });
    }

    int ticks() {
        std::lock_guard lock(mutex_);
        return waits_;
    }

    const long device = 1800000000;

private:
    std::mutex mutex_;
    std::condition_variable permit_;
    std::condition_variable waited_;
    int waits_ = 0;
    int permits_ = 0;
};

/// Keeps the callback of each time request, for the test to answer on its own (main) thread.
class FakeTimeServer {
public:
    Store::TimeRequest requester() {
        return [this](Network::Callback callback) {
            std::lock_guard lock(mutex_);
            callbacks_.push_back(std::move(callback));
            arrived_.notify_all();
        };
    }

    /// The callback of the next request not yet taken, once it has been made.
    Network::Callback awaitRequest() {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return callbacks_.size() > taken_; });
        return callbacks_[taken_++];
    }

    size_t requests() {
        std::lock_guard lock(mutex_);
        return callbacks_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Network::Callback> callbacks_;
    size_t taken_ = 0;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::MainThreadQueue::instance().clear();
        engine::Random::seed(3);
        srand48(3);
        Platform::setHost(host);
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            game_event, [this](engine::EventCustom* event) {
                if (const auto* base = events::gameEventOf(event)) {
                    posted.push_back(base->getType());
                }
            });
    }

    void TearDown() override {
        store.reset();
        engine::MainThreadQueue::instance().clear();
        engine::Director::getInstance()->reset();
        Platform::setHost(nullptr);
    }

    /// A saved stock of one marked item and a saved restock time.
    void saveState(long restockTime) {
        marker->setItemName("saved marker");
        prefs.saveShopItems({marker});
        prefs.saveTimestamp(restockTime);
    }

    Store& make() {
        store = std::make_unique<Store>([] { return 30.0f; }, prefs, clock, server.requester());
        return *store;
    }

    /// The server time arrives, on the test's thread as on the main thread.
    void answer(NetworkResult result, long time) { server.awaitRequest()(result, time); }

    bool stockIsTheSavedOne() const {
        const auto items = store->getItems();
        return items.size() == 1 && items[0]->getItemName() == "saved marker";
    }

    int count(int code) const {
        return static_cast<int>(std::count(posted.begin(), posted.end(), code));
    }

    std::vector<testsupport::RecordingHost::Call> notifications() const {
        std::vector<testsupport::RecordingHost::Call> found;
        for (const auto& call : host->calls()) {
            if (call.name == "showNotification") {
                found.push_back(call);
            }
        }
        return found;
    }

    testsupport::TempFolder folder;
    engine::KeyValueStore kv{folder.file("prefs.db")};
    Prefs prefs{kv};
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    FakeTimeServer server;
    std::shared_ptr<testsupport::RecordingHost> host =
        std::make_shared<testsupport::RecordingHost>();
    std::shared_ptr<items::Item> marker = std::make_shared<items::Item>();
    std::unique_ptr<Store> store;
    std::vector<int> posted;
};

TEST_F(StoreTest, InvalidUntilTheServerTimeArrives) {
    saveState(server_time + 3 * 3600);
    make();
    EXPECT_FALSE(store->valid());
    EXPECT_EQ(store->remainingTime(), -1);
    EXPECT_TRUE(stockIsTheSavedOne());
    EXPECT_EQ(store->restockTime(), server_time + 3 * 3600);
}

TEST_F(StoreTest, ARestockTimeAheadIsKeptOrPulledBack) {
    struct Case {
        long saved;
        int restock;
    };
    const Case cases[] = {
        // Three hours ahead stays.
        {server_time + 3 * 3600, server_time + 3 * 3600},
        // Exactly 16 hours ahead stays, one second more is a clock change.
        {server_time + 57600, server_time + 57600},
        {server_time + 57601, server_time + 7200},
        {server_time + 17 * 3600, server_time + 7200},
    };
    for (const Case& c : cases) {
        posted.clear();
        saveState(c.saved);
        make();
        answer(NetworkResult::Received, server_time);
        EXPECT_TRUE(store->valid());
        EXPECT_EQ(store->restockTime(), c.restock) << c.saved;
        EXPECT_TRUE(stockIsTheSavedOne()) << c.saved;
        EXPECT_EQ(count(events::RequestServerTimeEvent::CODE), 1);
        clock->awaitTicks(1);
        store.reset();
        engine::MainThreadQueue::instance().drain();
        EXPECT_EQ(count(events::StoreItemGeneretedEvent::CODE), 0) << c.saved;
        clock = std::make_shared<FakeClock>();
    }
    EXPECT_TRUE(notifications().empty());
}

TEST_F(StoreTest, AnOverdueRestockHappensWhenTheTimeArrives) {
    saveState(server_time - 1);
    make();
    answer(NetworkResult::Received, server_time);
    const auto items = store->getItems();
    EXPECT_GE(items.size(), 7u);
    EXPECT_LE(items.size(), 16u);
    EXPECT_FALSE(stockIsTheSavedOne());
    EXPECT_EQ(store->restockTime(), server_time + 7200);
    // Saved at once.
    EXPECT_EQ(prefs.loadTimestamp(), server_time + 7200);
    EXPECT_EQ(prefs.loadShopItems().size(), items.size());
    // The notification is for two hours of device time ahead.
    const auto notices = notifications();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(std::get<int64_t>(notices[0].arguments[0]), clock->device + 7200);
    // The new-stock event is posted from the main-thread queue.
    EXPECT_EQ(count(events::StoreItemGeneretedEvent::CODE), 0);
    engine::MainThreadQueue::instance().drain();
    EXPECT_EQ(count(events::StoreItemGeneretedEvent::CODE), 1);
    EXPECT_EQ(count(events::RequestServerTimeEvent::CODE), 1);
}

TEST_F(StoreTest, ARestockDueNowHappensOnTheFirstTick) {
    saveState(server_time);
    make();
    answer(NetworkResult::Received, server_time);
    EXPECT_TRUE(stockIsTheSavedOne());
    clock->awaitTicks(1);
    // The ticker hands the restock to the main thread.
    EXPECT_TRUE(stockIsTheSavedOne());
    engine::MainThreadQueue::instance().drain();
    EXPECT_FALSE(stockIsTheSavedOne());
    EXPECT_EQ(store->restockTime(), server_time + 1 + 7200);
    // The countdown of the restock second is the new one, not one past the old restock time.
    EXPECT_EQ(store->remainingTime(), 7200);
    clock->tick();
    EXPECT_EQ(store->remainingTime(), 7199);
}

TEST_F(StoreTest, RemainingCountsDownByOnePerTick) {
    saveState(server_time + 100);
    make();
    EXPECT_EQ(store->remainingTime(), -1);
    answer(NetworkResult::Received, server_time);
    clock->awaitTicks(1);
    EXPECT_EQ(store->remainingTime(), 99);
    for (int expected = 98; expected > 90; --expected) {
        clock->tick();
        EXPECT_EQ(store->remainingTime(), expected);
        EXPECT_EQ(store->serverTime(), server_time + 100 - expected);
    }
}

TEST_F(StoreTest, TheStockRenewsEveryTwoHoursOfServerTime) {
    saveState(server_time - 1);
    make();
    answer(NetworkResult::Received, server_time);
    engine::MainThreadQueue::instance().drain();
    posted.clear();
    clock->awaitTicks(1);
    // The new restock time is taken from the clock of the tick that found the restock due, so
    // a cycle is 7201 ticks: 7200 up to the restock time and the one that restocks.
    for (int restock = 1; restock <= 2; ++restock) {
        // Up to the tick that reaches the restock time, nothing happens...
        clock->tick(restock == 1 ? 7199 : 7200);
        engine::MainThreadQueue::instance().drain();
        EXPECT_EQ(count(events::StoreItemGeneretedEvent::CODE), restock - 1);
        EXPECT_EQ(store->remainingTime(), 0);
        // ...the tick after it restocks.
        clock->tick();
        engine::MainThreadQueue::instance().drain();
        engine::MainThreadQueue::instance().drain();
        EXPECT_EQ(count(events::StoreItemGeneretedEvent::CODE), restock);
        EXPECT_EQ(store->restockTime(), store->serverTime() + 7200);
        EXPECT_EQ(store->remainingTime(), 7200);
    }
    EXPECT_EQ(notifications().size(), 3u);
}

TEST_F(StoreTest, AFailedRequestLeavesTheShopInvalid) {
    struct Case {
        NetworkResult result;
        long time;
    };
    const Case cases[] = {
        {NetworkResult::HostNotFound, 0},
        {NetworkResult::Failed, 0},
        // A time source that says "received" without a time is no better.
        {NetworkResult::Received, 0},
        {NetworkResult::Received, -5},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        saveState(server_time + 100);
        make();
        answer(c.result, c.time);
        EXPECT_FALSE(store->valid()) << c.time;
        EXPECT_EQ(store->remainingTime(), -1) << c.time;
        EXPECT_EQ(store->restockTime(), 0) << c.time;
        EXPECT_EQ(clock->ticks(), 0) << c.time;
        EXPECT_TRUE(posted.empty()) << c.time;
        EXPECT_TRUE(stockIsTheSavedOne()) << c.time;
        if (c.result == NetworkResult::Received) {
            EXPECT_TRUE(log.contains("Store: no server time in the answer")) << c.time;
        }
    }
}

TEST_F(StoreTest, AFailureAfterASuccessStopsTheTicker) {
    saveState(server_time + 100);
    make();
    answer(NetworkResult::Received, server_time);
    clock->awaitTicks(1);
    store->requestTime();
    answer(NetworkResult::Failed, 0);
    EXPECT_FALSE(store->valid());
    const int ticks = clock->ticks();
    // A running ticker would count on from 0 and restock at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(clock->ticks(), ticks);
    engine::MainThreadQueue::instance().drain();
    EXPECT_TRUE(stockIsTheSavedOne());
}

TEST_F(StoreTest, OneTimeRequestAtATime) {
    make();
    server.awaitRequest();
    // The first request has returned (the fake keeps its callback), so a second may start.
    for (int i = 0; i < 100 && server.requests() < 2; ++i) {
        store->requestTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server.requests(), 2u);
}

TEST_F(StoreTest, PurchasesLeaveTheStockAndTheStockSurvivesARestart) {
    saveState(server_time - 1);
    make();
    answer(NetworkResult::Received, server_time);
    const auto items = store->getItems();
    testsupport::LogCapture log;
    store->removeItem(items[0]);
    EXPECT_TRUE(log.contains("Item with name " + items[0]->getItemName() + " deleted!"));
    EXPECT_EQ(store->getItems().size(), items.size() - 1);
    store->save();
    store.reset();
    make();
    EXPECT_EQ(store->getItems().size(), items.size() - 1);
    EXPECT_EQ(store->restockTime(), server_time + 7200);
}

TEST_F(StoreTest, WorkQueuedForADestroyedStoreDoesNothing) {
    saveState(server_time);
    make();
    answer(NetworkResult::Received, server_time);
    clock->awaitTicks(1);
    store.reset();
    EXPECT_GT(engine::MainThreadQueue::instance().drain(), 0u);
    EXPECT_EQ(count(events::StoreItemGeneretedEvent::CODE), 0);
}

// The shop scene saves the store and the player on a worker thread while the main thread goes
// on buying, wearing and restocking and the ticker ticks: ThreadSanitizer watches, and every
// save must hold a whole stock.
TEST_F(StoreTest, SavingOnAWorkerWhileTheGameGoesOn) {
    saveState(server_time - 1);
    Player player(prefs);
    player.addMoney(100000);
    store = std::make_unique<Store>([&player] { return player.calculatePlayerLevel(); }, prefs,
                                    clock, server.requester());
    answer(NetworkResult::Received, server_time);
    std::atomic<bool> done{false};
    std::thread saver([&] {
        while (!done.load()) {
            store->save();
            player.save();
            const auto saved = prefs.loadShopItems();
            ASSERT_LE(saved.size(), 16u);
        }
    });
    std::thread ticker([&] {
        for (int i = 0; i < 200; ++i) {
            clock->tick();
        }
    });
    for (int round = 0; round < 200; ++round) {
        auto items = store->getItems();
        if (!items.empty()) {
            items[0]->setOwned(true);
            store->removeItem(items[0]);
            player.addOwnedItem(items[0]);
            player.addEquippedItem(items[0]);
            player.removeMoney(items[0]->getPrice());
        }
        if (round % 50 == 0) {
            store->generateItems();
        }
        engine::MainThreadQueue::instance().drain();
    }
    ticker.join();
    done.store(true);
    saver.join();
    store->save();
    EXPECT_EQ(prefs.loadShopItems().size(), store->getItems().size());
}

} // namespace
} // namespace tavelorn
