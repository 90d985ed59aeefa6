#pragma once

#include "app/events/BaseEvent.h"
#include "app/shared/Vec2.h"

namespace tavelorn::events {

/// An adrenaline pick-up was collected.
class AdrenalineCollectedEvent final : public BaseEvent {
public:
    static constexpr int CODE = 13;

    AdrenalineCollectedEvent() = default;
    AdrenalineCollectedEvent(float gained, const Vec2& where) : amount(gained), position(where) {}

    int getType() const override { return CODE; }

    /// Always 100.
    float amount = 100.0f;
    /// World position of the pick-up.
    Vec2 position;
};

} // namespace tavelorn::events
