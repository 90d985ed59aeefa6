#pragma once

#include "app/events/BaseEvent.h"
#include "app/shared/Vec2.h"

namespace tavelorn::events {

/// A treasure chest was picked up.
class TreasureCollectedEvent final : public BaseEvent {
public:
    static constexpr int CODE = 22;

    TreasureCollectedEvent() = default;
    explicit TreasureCollectedEvent(const Vec2& where) : position(where) {}

    int getType() const override { return CODE; }

    /// World position of the chest.
    Vec2 position;
};

} // namespace tavelorn::events
