#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// A rewarded video ended.
class RewardAdEvent final : public BaseEvent {
public:
    static constexpr int CODE = 29;

    RewardAdEvent() = default;
    explicit RewardAdEvent(bool watched) : success(watched) {}

    int getType() const override { return CODE; }

    /// The video was watched to the end.
    bool success = false;
};

} // namespace tavelorn::events
