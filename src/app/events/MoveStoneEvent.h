#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The hero pushed the boulder.
class MoveStoneEvent final : public BaseEvent {
public:
    static constexpr int CODE = 28;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
