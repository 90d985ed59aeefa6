#pragma once

#include "engine/base/actions/ActionInterval.h"

namespace engine {

/// Runs an action a number of times; its duration is that many times the action's. Time left
/// over at the end of one round starts the next, and every round ends with exactly update(1),
/// so the end state after n rounds is exact.
class Repeat : public ActionInterval {
public:
    /// Null without an action.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool initWithAction(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    FiniteTimeAction* inner_ = nullptr; // retained
    unsigned times_ = 0;
    unsigned completed_ = 0;
};

} // namespace engine
