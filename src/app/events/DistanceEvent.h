#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// Periodic progress of the hero.
class DistanceEvent final : public BaseEvent {
public:
    static constexpr int CODE = 6;

    DistanceEvent() = default;
    explicit DistanceEvent(int metres) : distance(metres) {}

    int getType() const override { return CODE; }

    /// Whole metres advanced from the start position.
    int distance = 0;
};

} // namespace tavelorn::events
