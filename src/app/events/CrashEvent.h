#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The hero crashed.
class CrashEvent final : public BaseEvent {
public:
    static constexpr int CODE = 2;

    CrashEvent() = default;
    explicit CrashEvent(int covered) : distance(covered) {}

    int getType() const override { return CODE; }

    /// Horizontal distance covered since the previous crash, truncated toward zero.
    int distance = 0;
};

} // namespace tavelorn::events
