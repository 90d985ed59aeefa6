#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// A trick combo was cashed.
class ScoreEvent final : public BaseEvent {
public:
    static constexpr int CODE = 7;

    ScoreEvent() = default;
    explicit ScoreEvent(int points) : score(points) {}

    int getType() const override { return CODE; }

    /// Points of the combo.
    int score = 0;
};

} // namespace tavelorn::events
