#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// A spare life brought the hero back.
class SaveLifeEvent final : public BaseEvent {
public:
    static constexpr int CODE = 26;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
