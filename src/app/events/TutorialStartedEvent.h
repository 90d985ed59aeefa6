#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The first touch of a tutorial run.
class TutorialStartedEvent final : public BaseEvent {
public:
    static constexpr int CODE = 17;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
