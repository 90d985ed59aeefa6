#pragma once

#include "engine/base/actions/FiniteTimeAction.h"

namespace engine {

/// An action spread over its duration: each step adds the dt to the elapsed time and applies
/// update(elapsed / duration); the last step applies exactly update(1).
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;

    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    /// Seconds run since start; may pass the duration by the last step's overshoot.
    double getElapsed() const { return elapsed_; }

    /// Whether `time` has reached `mark`, with a tolerance of float rounding, so that 60 steps
    /// of 1/60 s count as a full second.
    static bool hasReached(double time, double mark);

protected:
    ActionInterval() = default;

private:
    double elapsed_ = 0.0;
    bool done_ = false;
};

} // namespace engine
