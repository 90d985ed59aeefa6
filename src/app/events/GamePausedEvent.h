#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The pause dialog opened.
class GamePausedEvent final : public BaseEvent {
public:
    static constexpr int CODE = 11;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
