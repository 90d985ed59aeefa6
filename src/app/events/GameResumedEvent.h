#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The pause dialog resumed the run.
class GameResumedEvent final : public BaseEvent {
public:
    static constexpr int code = 12;

    int getType() const override { return code; }
};

} // namespace tavelorn::events
