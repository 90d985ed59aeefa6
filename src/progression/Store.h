#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "progression/Item.h"
#include "progression/Network.h"

namespace tavelorn {

class Prefs;
class StoreClock;

/// The shop: a stock of generated items renewed every two hours of server time. The server time
/// comes from a time request at start-up and is then advanced by a one-second ticker thread;
/// until it has come, the shop is not valid.
///
/// Threads: the ticker thread only advances the clock; when a restock is due it hands the
/// restock to the main thread (item generation draws from generators that only the main thread
/// may use). The time request runs on its own thread and answers on the main thread. Every
/// member is safe from any thread; save() writes a consistent copy, so the shop scene may save
/// from a worker thread.
class Store {
public:
    /// The player's rating that new stock is made for (Player::calculatePlayerLevel).
    using LevelSource = std::function<float()>;
    /// Performs a time exchange and delivers the result on the main thread, as
    /// Network::requestTime does. It runs on the store's request thread and must not call back
    /// on it: the store waits for that thread when it is destroyed.
    using TimeRequest = std::function<void(Network::Callback)>;

    /// The game's shop: the game's preferences, the real clocks and Network::requestTime.
    /// Loads the saved stock and requests the server time.
    explicit Store(LevelSource playerLevel);
    /// The same on other preferences, clocks and time source (tests).
    Store(LevelSource playerLevel, Prefs& prefs, std::shared_ptr<StoreClock> clock,
          TimeRequest timeRequest);
    /// Stops the ticker and waits for the time request.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// load() and requestTime(), e.g. on return to the foreground; true.
    bool init();
    /// Reads the saved restock time and stock.
    void load();
    /// What save() writes, taken at one moment with the items copied.
    struct SavedState {
        int restockTime = 0;
        std::vector<std::shared_ptr<items::Item>> items;
        // Order of taking: a state older than one already written is not written.
        uint64_t serial = 0;
    };
    SavedState savedState() const;

    /// Stores the restock time and the stock, then flushes.
    void save();
    /// The same for a state taken earlier; one taken before the last one written is dropped
    /// (logged).
    void save(const SavedState& state);
    /// Takes the store's state now and writes it on a save thread of the store's own, then runs
    /// `andThen` there (the player's save of a state taken by the caller just as now), so that
    /// the caller does not wait for the writes. A save still running is waited for first.
    /// shutdown() waits for it.
    void saveInBackground(std::function<void()> andThen = {});
    /// Waits for a save started by saveInBackground.
    void waitForSave();
    /// Starts a time request on its own thread, unless one is still running; the answer goes to
    /// onServerTime on the main thread.
    void requestTime();
    /// Starts the ticker, unless it runs.
    void start();
    /// Stops the ticker and waits for it (it stops at once).
    void stop();
    /// Stops the ticker and waits for a running time request and save, so that no thread of the
    /// shop outlives the process's static objects. At exit; the destructor does the same.
    void shutdown();

    /// Renews the stock: the next restock two hours of server time ahead, a notification for
    /// then, 7 to 16 new items, a save, and StoreItemGeneretedEvent on the main thread.
    /// Main thread only.
    void generateItems();
    /// Takes every occurrence of the item out of the stock (a purchase).
    void removeItem(const std::shared_ptr<items::Item>& item);

    /// Seconds until the restock after the last tick or restock; -1 before the first of them.
    int remainingTime() const;
    /// A copy of the stock.
    std::vector<std::shared_ptr<items::Item>> getItems() const;
    /// Whether a server time has been obtained.
    bool valid() const;

    /// The time request's answer. Received with a time above 0: the clock is set, a restock
    /// time more than 16 hours ahead (a clock change) is pulled back to two hours ahead, an
    /// overdue restock happens now, the ticker runs and RequestServerTimeEvent is posted.
    /// Otherwise the shop is invalid and the ticker stops. Main thread only.
    void onServerTime(NetworkResult result, long time);

    /// The server time and the next restock time, Unix seconds.
    int serverTime() const;
    int restockTime() const;

private:
    void update();
    void tick();
    void restockIfDue();

    LevelSource playerLevel_;
    Prefs& prefs_;
    std::shared_ptr<StoreClock> clock_;
    TimeRequest timeRequest_;
    // Work queued for the main thread checks this is still alive before touching the store.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    mutable std::mutex mutex_;
    int now_ = 0;
    int restockTime_ = 0;
    int remaining_ = -1;
    bool serverTimeValid_ = false;
    bool restockPending_ = false;
    std::vector<std::shared_ptr<items::Item>> items_;

    // Serialises whole saves, so that two saves cannot interleave their writes.
    std::mutex saveMutex_;
    uint64_t writtenSerial_ = 0;
    mutable std::atomic<uint64_t> nextSerial_{0};
    // Guards the two thread objects.
    std::mutex threadMutex_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopTicker_{false};
    std::thread ticker_;
    std::atomic<bool> requestRunning_{false};
    std::thread requestThread_;
    std::thread saveThread_;
};

} // namespace tavelorn
