#pragma once

#include <atomic>
#include <memory>

namespace tavelorn {

/// The time sources of the shop, separate so that tests can run its ticker on a fake clock.
class StoreClock {
public:
    virtual ~StoreClock() = default;

    /// The device clock, Unix seconds (when to show the restock notification).
    virtual long deviceTime() = 0;

    /// Blocks for one tick of the shop's clock (one second); returns false at once when `stop`
    /// is set.
    virtual bool waitTick(const std::atomic<bool>& stop) = 0;
    /// Ends a waitTick in progress early, once its `stop` has been set.
    virtual void wake() = 0;

    /// The real clocks: the system time and one-second ticks.
    static std::shared_ptr<StoreClock> system();
};

} // namespace tavelorn
