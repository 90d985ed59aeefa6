#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The tutorial's last step is done.
class TutorialEndedEvent final : public BaseEvent {
public:
    static constexpr int CODE = 18;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
