/*
 * Keeps the shop's stock, its countdown to the next restock and their saved copy. The saved state
 * is loaded first; the server's answer then sets the clock and starts the ticker, whose ticks find
 * a restock due and queue it for the main thread. mutex_ guards the clock and the stock,
 * threadMutex_ the thread objects, and saveMutex_ the writes. None of them is recursive, so
 * methods release mutex_ before calling others that lock it.
 */
#include "progression/Store.h"

#include <algorithm>
#include <limits>

#include "app/events/GameEventBus.h"
#include "app/events/RequestServerTimeEvent.h"
#include "app/events/StoreItemGeneretedEvent.h"
#include "engine/base/log/Log.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "platform/Platform.h"
#include "progression/ItemGenerator.h"
#include "progression/Prefs.h"
#include "progression/StoreClock.h"

namespace tavelorn {

namespace {

constexpr int restock_interval = 7200;
// A stored restock further ahead than this comes from a clock change.
constexpr int restock_horizon = 57600;

// Where long has 64 bits, 3000000000 becomes 2147483647 instead of wrapping to a negative time.
int clampToInt(long value) {
    return static_cast<int>(
        std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

Store::Store(LevelSource playerLevel)
    : Store(std::move(playerLevel), Prefs::instance(), StoreClock::system(),
            [](Network::Callback callback) { Network::requestTime(std::move(callback)); }) {}

Store::Store(LevelSource playerLevel, Prefs& prefs, std::shared_ptr<StoreClock> clock,
             TimeRequest timeRequest)
    : playerLevel_(std::move(playerLevel)), prefs_(prefs), clock_(std::move(clock)),
      timeRequest_(std::move(timeRequest)) {
    // Loaded before the request, because onServerTime compares the saved restock time with the
    // server's.
    load();
    requestTime();
}

Store::~Store() {
    shutdown();
}

void Store::shutdown() {
    // Called before locking, since stop() takes threadMutex_ itself.
    stop();
    std::lock_guard lock(threadMutex_);
    if (requestThread_.joinable()) {
        requestThread_.join();
    }
    if (saveThread_.joinable()) {
        saveThread_.join();
    }
}

bool Store::init() {
    load();
    requestTime();
    return true;
}

void Store::load() {
    const long timestamp = prefs_.loadTimestamp();
    auto items = prefs_.loadShopItems();
    std::lock_guard lock(mutex_);
    restockTime_ = clampToInt(timestamp);
    items_ = std::move(items);
}

Store::SavedState Store::savedState() const {
    SavedState state;
    std::lock_guard lock(mutex_);
    // Numbered under mutex_, so a higher serial means a later state. The items are cloned so that
    // a save thread does not share them with the game.
    state.serial = ++nextSerial_;
    state.restockTime = restockTime_;
    state.items.reserve(items_.size());
    for (const auto& item : items_) {
        state.items.push_back(item->clone());
    }
    return state;
}

void Store::save() {
    save(savedState());
}

void Store::save(const SavedState& state) {
    std::lock_guard saveLock(saveMutex_);
    // If states 4 and 5 are taken and 5 is written first, 4 is dropped here. An equal serial
    // passes, so one state can be written twice.
    if (state.serial < writtenSerial_) {
        engine::log("Store: a save of an older stock is dropped; a newer one is on disk");
        return;
    }
    writtenSerial_ = state.serial;
    prefs_.saveTimestamp(state.restockTime);
    prefs_.saveShopItems(state.items);
    prefs_.flush();
}

// The state is taken before waiting for the previous save, so it shows the moment of the call.
// `andThen` must not call a method that takes threadMutex_, such as waitForSave: another caller
// may hold that lock while joining this very thread.
void Store::saveInBackground(std::function<void()> andThen) {
    SavedState state = savedState();
    std::lock_guard lock(threadMutex_);
    if (saveThread_.joinable()) {
        saveThread_.join();
    }
    saveThread_ = std::thread([this, state = std::move(state), andThen = std::move(andThen)] {
        save(state);
        if (andThen) {
            andThen();
        }
    });
}

void Store::waitForSave() {
    std::lock_guard lock(threadMutex_);
    if (saveThread_.joinable()) {
        saveThread_.join();
    }
}

void Store::requestTime() {
    if (!timeRequest_) {
        return;
    }
    std::lock_guard lock(threadMutex_);
    if (requestRunning_.exchange(true)) {
        engine::log("Store: a time request is still running");
        return;
    }
    // A finished thread stays joinable, and assigning over it would terminate the process. The
    // flag was clear, so the old thread has no work left and the join is short.
    if (requestThread_.joinable()) {
        requestThread_.join();
    }
    const std::weak_ptr<int> alive = alive_;
    Network::Callback answer = [this, alive](NetworkResult result, long time) {
        if (!alive.expired()) {
            onServerTime(result, time);
        }
    };
    requestThread_ = std::thread([this, answer = std::move(answer)] {
        timeRequest_(answer);
        requestRunning_.store(false);
    });
}

void Store::start() {
    std::lock_guard lock(threadMutex_);
    if (running_.load()) {
        return;
    }
    if (ticker_.joinable()) {
        ticker_.join();
    }
    // Cleared before the thread starts; a flag left from the last stop() would end the new ticker
    // at once.
    stopTicker_.store(false);
    running_.store(true);
    ticker_ = std::thread([this] { update(); });
}

void Store::stop() {
    std::lock_guard lock(threadMutex_);
    running_.store(false);
    if (ticker_.joinable()) {
        // Set before wake(), or the woken wait would find the flag clear and sleep on. The ticker
        // never takes threadMutex_, so joining under it cannot deadlock, but a caller must not
        // hold mutex_, which tick() needs.
        stopTicker_.store(true);
        clock_->wake();
        ticker_.join();
    }
}

void Store::update() {
    while (!stopTicker_.load()) {
        tick();
        if (!clock_->waitTick(stopTicker_)) {
            break;
        }
    }
}

// With now_ and restockTime_ both 1000, this tick marks the restock pending and leaves now_ at
// 1001 and remaining_ at -1. The pending flag keeps later ticks from queuing it again until
// generateItems clears it.
void Store::tick() {
    bool due = false;
    {
        std::lock_guard lock(mutex_);
        const int previous = now_;
        now_ = previous + 1;
        // The time before the increment: a restock due at the current second happens now.
        if (previous >= restockTime_ && !restockPending_) {
            restockPending_ = true;
            due = true;
        }
        remaining_ = restockTime_ - now_;
    }
    if (due) {
        const std::weak_ptr<int> alive = alive_;
        engine::MainThreadQueue::instance().post([this, alive] {
            if (!alive.expired()) {
                restockIfDue();
            }
        });
    }
}

void Store::restockIfDue() {
    {
        std::lock_guard lock(mutex_);
        // Checked again because onServerTime may have restocked while this call was queued.
        if (!restockPending_) {
            return;
        }
    }
    generateItems();
}

void Store::generateItems() {
    {
        std::lock_guard lock(mutex_);
        // Set before the items are made, so ticks in the meantime count down to the new time. At
        // now_ 10000 the next restock is 17200.
        restockTime_ = now_ + restock_interval;
        restockPending_ = false;
        // The tick that found the restock due counted down to the old restock time.
        if (serverTimeValid_) {
            remaining_ = restockTime_ - now_;
        }
    }
    Platform::shopNotification(clock_->deviceTime() + restock_interval);
    auto items = items::ItemGenerator::generateItems(playerLevel_ ? playerLevel_() : 0.0f);
    {
        std::lock_guard lock(mutex_);
        items_ = std::move(items);
    }
    save();
    const std::weak_ptr<int> alive = alive_;
    engine::MainThreadQueue::instance().post([alive] {
        if (!alive.expired()) {
            events::postGameEvent(events::StoreItemGeneretedEvent());
        }
    });
}

// Matches by pointer, so pass an item obtained from getItems(), not a clone. The change is not
// saved here.
void Store::removeItem(const std::shared_ptr<items::Item>& item) {
    if (!item) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        std::erase(items_, item);
    }
    engine::log("Item with name %s deleted!", item->getItemName().c_str());
}

int Store::remainingTime() const {
    std::lock_guard lock(mutex_);
    return remaining_;
}

std::vector<std::shared_ptr<items::Item>> Store::getItems() const {
    std::lock_guard lock(mutex_);
    return items_;
}

bool Store::valid() const {
    std::lock_guard lock(mutex_);
    return serverTimeValid_;
}

int Store::serverTime() const {
    std::lock_guard lock(mutex_);
    return now_;
}

int Store::restockTime() const {
    std::lock_guard lock(mutex_);
    return restockTime_;
}

void Store::onServerTime(NetworkResult result, long time) {
    if (result == NetworkResult::Received && time <= 0) {
        engine::log("Store: no server time in the answer (%ld); the shop stays closed", time);
        result = NetworkResult::Failed;
    }
    if (result != NetworkResult::Received) {
        // A ticker left running from an earlier answer would count on from 0 and restock.
        stop();
        // Locked only after stop(), which joins a ticker that may be waiting for this mutex.
        std::lock_guard lock(mutex_);
        now_ = 0;
        restockTime_ = 0;
        serverTimeValid_ = false;
        return;
    }
    bool overdue = false;
    {
        std::lock_guard lock(mutex_);
        now_ = clampToInt(time);
        serverTimeValid_ = true;
        // At now_ 100000, a saved time of 160000 exceeds 157600 and becomes 107200, while 99999 is
        // overdue. A time equal to now_ is left to the ticker, whose first tick finds it due.
        if (restockTime_ > now_ + restock_horizon) {
            restockTime_ = now_ + restock_interval;
        } else {
            overdue = restockTime_ < now_;
        }
    }
    if (overdue) {
        generateItems();
    }
    start();
    events::postGameEvent(events::RequestServerTimeEvent());
}

} // namespace tavelorn
