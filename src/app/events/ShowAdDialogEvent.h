#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// Offer a rewarded video to revive the hero.
class ShowAdDialogEvent final : public BaseEvent {
public:
    static constexpr int code = 30;

    int getType() const override { return code; }
};

} // namespace tavelorn::events
