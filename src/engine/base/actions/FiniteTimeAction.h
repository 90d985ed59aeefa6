#pragma once

#include "engine/base/actions/Action.h"

namespace engine {

/// An action with a known duration in seconds (0 for instant actions), which sequences,
/// spawns and repeats can compose.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    FiniteTimeAction* clone() const override = 0;

protected:
    FiniteTimeAction() = default;
    void setDuration(float duration) { duration_ = duration > 0.0f ? duration : 0.0f; }

private:
    float duration_ = 0.0f;
};

} // namespace engine
