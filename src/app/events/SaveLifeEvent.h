#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// A spare life brought the hero back.
class SaveLifeEvent final : public BaseEvent {
public:
    static constexpr int code = 26;

    int getType() const override { return code; }
};

} // namespace tavelorn::events
