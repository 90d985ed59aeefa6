#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The hero passed a checkpoint position.
class CameraOverviewEvent final : public BaseEvent {
public:
    static constexpr int CODE = 27;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
