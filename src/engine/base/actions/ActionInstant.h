#pragma once

#include "engine/base/actions/FiniteTimeAction.h"

namespace engine {

/// An action of no duration: its first step applies update(1) and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() = default;

private:
    bool done_ = false;
};

} // namespace engine
