#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The application returned to the foreground.
class ForegroundEvent final : public BaseEvent {
public:
    static constexpr int CODE = 24;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
