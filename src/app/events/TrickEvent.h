#pragma once

#include "app/events/BaseEvent.h"
#include "app/events/TrickType.h"

namespace tavelorn::events {

/// The hero, a ride-on or the catapult performed a trick.
class TrickEvent final : public BaseEvent {
public:
    static constexpr int CODE = 1;

    TrickEvent() = default;
    explicit TrickEvent(TrickType performed) : trick(performed) {}

    int getType() const override { return CODE; }

    TrickType trick = TrickType::Backflip;
};

} // namespace tavelorn::events
