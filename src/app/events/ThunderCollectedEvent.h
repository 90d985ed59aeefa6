#pragma once

#include "app/events/BaseEvent.h"
#include "app/shared/Vec2.h"

namespace tavelorn::events {

/// A thunder was picked up.
class ThunderCollectedEvent final : public BaseEvent {
public:
    static constexpr int CODE = 4;

    ThunderCollectedEvent() = default;
    ThunderCollectedEvent(int collected, const Vec2& where) : count(collected), position(where) {}

    int getType() const override { return CODE; }

    /// Always 1.
    int count = 1;
    /// World position of the collected thunder.
    Vec2 position;
};

} // namespace tavelorn::events
