#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// Taps the hero still needs to stand up after a crash; 0 or less means none.
class TapEvent final : public BaseEvent {
public:
    static constexpr int CODE = 0;

    TapEvent() = default;
    explicit TapEvent(int count) : taps(count) {}

    int getType() const override { return CODE; }

    int taps = 0;
};

} // namespace tavelorn::events
