#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// Show the hint of a tutorial step.
class TutorialStepEvent final : public BaseEvent {
public:
    static constexpr int CODE = 19;

    TutorialStepEvent() = default;
    explicit TutorialStepEvent(int index) : step(index) {}

    int getType() const override { return CODE; }

    /// Index of the step.
    int step = 0;
};

} // namespace tavelorn::events
