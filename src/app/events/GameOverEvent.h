#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The hero died with no life left.
class GameOverEvent final : public BaseEvent {
public:
    static constexpr int CODE = 14;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
