#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The run is over for good.
class EndGameEvent final : public BaseEvent {
public:
    static constexpr int CODE = 15;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
