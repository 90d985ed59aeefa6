#include "progression/StoreClock.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>

namespace tavelorn {

namespace {

class SystemStoreClock : public StoreClock {
public:
    long deviceTime() override { return static_cast<long>(std::time(nullptr)); }

    bool waitTick(const std::atomic<bool>& stop) override {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::seconds(1), [&] { return stop.load(); });
        return !stop.load();
    }

    void wake() override {
        // Under the lock, so that a wait that has just seen `stop` clear cannot miss the call.
        std::lock_guard lock(mutex_);
        wake_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
};

} // namespace

std::shared_ptr<StoreClock> StoreClock::system() {
    return std::make_shared<SystemStoreClock>();
}

} // namespace tavelorn
