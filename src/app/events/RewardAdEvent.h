#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// A rewarded video ended.
class RewardAdEvent final : public BaseEvent {
public:
    static constexpr int code = 29;

    RewardAdEvent() = default;
    explicit RewardAdEvent(bool watched) : success(watched) {}

    int getType() const override { return code; }

    /// The video was watched to the end.
    bool success = false;
};

} // namespace tavelorn::events
