#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The pause dialog opened.
class GamePausedEvent final : public BaseEvent {
public:
    static constexpr int code = 11;

    int getType() const override { return code; }
};

} // namespace tavelorn::events
