// Going to the background and back with the shop's ticker and time request running.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "app/events/BackgroundEvent.h"
#include "app/events/EventDelegate.h"
#include "app/events/GameEventBus.h"
#include "app/shared/PreferenceKeys.h"
#include "engine/base/storage/KeyValueStore.h"
#include "progression/Player.h"
#include "progression/Prefs.h"
#include "progression/Store.h"
#include "progression/StoreClock.h"
#include "rules/Game.h"
#include "support/GameSceneFixture.h"

namespace tavelorn {
namespace {

using namespace std::chrono_literals;

constexpr long server_time = 1800000000;

/// The shop's clock, one tick at a time on the test's word.
class StepClock : public StoreClock {
public:
    long deviceTime() override { return server_time; }

    bool waitTick(const std::atomic<bool>& stop) override {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return permits_ > 0 || stop.load(); });
        --waiting_;
        if (stop.load()) {
            return false;
        }
        --permits_;
        return true;
    }

    void wake() override {
        std::lock_guard lock(mutex_);
        changed_.notify_all();
    }

    /// Whether the ticker came to wait for its next tick within 5 s.
    bool awaitWaiting() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return waiting_ > 0 && permits_ == 0; });
    }

    /// One more tick, counted once the ticker waits again.
    bool tick() {
        {
            std::lock_guard lock(mutex_);
            ++permits_;
            changed_.notify_all();
        }
        return awaitWaiting();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    int permits_ = 0;
};

/// Keeps each time request's callback for the test to answer on the main thread.
class TimeServer {
public:
    Store::TimeRequest requester() {
        return [this](Network::Callback callback) {
            std::lock_guard lock(mutex_);
            callbacks_.push_back(std::move(callback));
            arrived_.notify_all();
        };
    }

    /// The next request's callback, if one comes within 5 s.
    std::optional<Network::Callback> awaitRequest() {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, 5s, [&] { return callbacks_.size() > taken_; })) {
            return std::nullopt;
        }
        return callbacks_[taken_++];
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Network::Callback> callbacks_;
    size_t taken_ = 0;
};

/// Runs a function when BackgroundEvent is posted.
class BackgroundWatcher : public EventDelegate {
public:
    explicit BackgroundWatcher(std::function<void()> onBackground)
        : onBackground_(std::move(onBackground)), listener_(events::subscribeGameEvents(this)) {}
    ~BackgroundWatcher() override { events::unsubscribeGameEvents(listener_); }
    BackgroundWatcher(const BackgroundWatcher&) = delete;
    BackgroundWatcher& operator=(const BackgroundWatcher&) = delete;

    void onEventReceived(engine::EventCustom* event) override {
        if (events::eventAs<events::BackgroundEvent>(event) != nullptr) {
            ++posts;
            onBackground_();
        }
    }

    int posts = 0;

private:
    std::function<void()> onBackground_;
    engine::EventListenerCustom* listener_;
};

class AppDelegateThreadTest : public testsupport::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        Game& game = Game::instance();
        gameStore_ = game.getStore();
        store_ = std::make_shared<Store>([] { return 0.0f; }, Prefs::instance(), clock_,
                                         server_.requester());
        game.getStore() = store_;
    }
    void TearDown() override {
        Game::instance().getStore() = gameStore_;
        store_.reset();
        GameSceneFixture::TearDown();
    }

    /// Answers the shop's next time request with `time` and waits for its ticker.
    void answer(long time) {
        std::optional<Network::Callback> callback = server_.awaitRequest();
        ASSERT_TRUE(callback) << "no time request";
        (*callback)(NetworkResult::Received, time);
        ASSERT_TRUE(clock_->awaitWaiting()) << "the ticker does not run";
    }

    std::shared_ptr<StepClock> clock_ = std::make_shared<StepClock>();
    TimeServer server_;
    std::shared_ptr<Store> store_;
    std::shared_ptr<Store> gameStore_;
};

TEST_F(AppDelegateThreadTest, BackgroundSavesShopAndPlayerBeforeTellingAnyone) {
    answer(server_time);
    const auto stock = store_->getItems();
    ASSERT_FALSE(stock.empty()) << "the first answer restocks";
    // Changes that no save has seen yet.
    store_->removeItem(stock.front());
    const std::shared_ptr<Player>& player = Game::instance().getPlayer();
    player->addMoney(4321);

    size_t savedStock = 0;
    int savedMoney = -1;
    BackgroundWatcher watcher([&] {
        engine::KeyValueStore disk(dataFile());
        Prefs saved(disk);
        savedStock = saved.loadShopItems().size();
        savedMoney = saved.loadData<int>(key_money, "-1");
    });
    AppDelegate app;
    app.applicationDidEnterBackground();
    ASSERT_EQ(watcher.posts, 1);
    EXPECT_EQ(savedStock, stock.size() - 1);
    EXPECT_EQ(savedMoney, player->getMoney());
    app.applicationWillEnterForeground();
}

TEST_F(AppDelegateThreadTest, ForegroundRestartsTheShopClock) {
    answer(server_time);
    EXPECT_EQ(store_->serverTime(), server_time + 1);
    ASSERT_TRUE(clock_->tick());
    EXPECT_EQ(store_->serverTime(), server_time + 2);

    AppDelegate app;
    app.applicationDidEnterBackground();
    // What the shop reloads on coming back.
    Prefs::instance().saveShopItems({});
    // The store takes a new request once the thread of the first has returned.
    std::this_thread::sleep_for(50ms);

    app.applicationWillEnterForeground();
    EXPECT_TRUE(store_->getItems().empty()) << "the stock was not reloaded";
    answer(server_time + 600);
    EXPECT_EQ(store_->serverTime(), server_time + 601);
    ASSERT_TRUE(clock_->tick());
    EXPECT_EQ(store_->serverTime(), server_time + 602);
}

} // namespace
} // namespace tavelorn
