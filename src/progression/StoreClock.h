#pragma once

#include <memory>
#include <stop_token>

namespace tavelorn {

/// The time sources of the shop, separate so that tests can run its ticker on a fake clock.
class StoreClock {
public:
    virtual ~StoreClock() = default;

    /// The device clock, Unix seconds (when to show the restock notification).
    virtual long deviceTime() = 0;

    /// Blocks for one tick of the shop's clock (one second); returns false at once when `stop`
    /// is requested.
    virtual bool waitTick(std::stop_token stop) = 0;

    /// The real clocks: the system time and one-second ticks.
    static std::shared_ptr<StoreClock> system();
};

} // namespace tavelorn
