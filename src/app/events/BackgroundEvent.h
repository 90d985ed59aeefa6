#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The application went to the background, after audio was paused and the store and player saved.
class BackgroundEvent final : public BaseEvent {
public:
    static constexpr int CODE = 25;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
