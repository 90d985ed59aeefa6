#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The tutorial's last step is done.
class TutorialEndedEvent final : public BaseEvent {
public:
    static constexpr int code = 18;

    int getType() const override { return code; }
};

} // namespace tavelorn::events
