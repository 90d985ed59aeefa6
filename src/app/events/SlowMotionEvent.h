#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// Slow motion switched on or off.
class SlowMotionEvent final : public BaseEvent {
public:
    static constexpr int CODE = 23;

    SlowMotionEvent() = default;
    SlowMotionEvent(bool on, float seconds, float scale)
        : enabled(on), duration(seconds), timeScale(scale) {}

    int getType() const override { return CODE; }

    bool enabled = false;
    /// Seconds of real time.
    float duration = 0.0f;
    float timeScale = 0.1f;
};

} // namespace tavelorn::events
