#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// Offer a rewarded video to revive the hero.
class ShowAdDialogEvent final : public BaseEvent {
public:
    static constexpr int CODE = 30;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
