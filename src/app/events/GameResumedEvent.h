#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The pause dialog resumed the run.
class GameResumedEvent final : public BaseEvent {
public:
    static constexpr int CODE = 12;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
