#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The last opening push on the boulder was made: the run begins.
class GameStartedEvent final : public BaseEvent {
public:
    static constexpr int CODE = 5;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
