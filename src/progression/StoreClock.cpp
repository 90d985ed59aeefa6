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

    bool waitTick(std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        // Nothing ever notifies the condition but a stop request, which ends the wait early.
        wake_.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; });
        return !stop.stop_requested();
    }

private:
    std::mutex mutex_;
    std::condition_variable_any wake_;
};

} // namespace

std::shared_ptr<StoreClock> StoreClock::system() {
    return std::make_shared<SystemStoreClock>();
}

} // namespace tavelorn
