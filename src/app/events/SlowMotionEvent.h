#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// Slow motion switched on or off.
class SlowMotionEvent final : public BaseEvent {
public:
    static constexpr int code = 23;

    SlowMotionEvent() = default;
    SlowMotionEvent(bool enabled, float duration, float timeScale)
        : enabled(enabled), duration(duration), timeScale(timeScale) {}

    int getType() const override { return code; }

    bool enabled = false;
    /// Seconds of real time.
    float duration = 0.0f;
    float timeScale = 0.1f;
};

} // namespace tavelorn::events
