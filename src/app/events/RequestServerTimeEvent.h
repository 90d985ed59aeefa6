#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The store took a server-time reply and restarted its countdown.
class RequestServerTimeEvent final : public BaseEvent {
public:
    static constexpr int CODE = 10;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
