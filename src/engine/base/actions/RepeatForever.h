#pragma once

#include "engine/base/actions/Action.h"

namespace engine {

class ActionInterval;

/// Runs an interval action again and again until stopped. The time left over at the end of a
/// round goes into the next one, so a loop keeps its rhythm exactly.
class RepeatForever : public Action {
public:
    /// Null without an action.
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

    ActionInterval* getInnerAction() const { return inner_; }

private:
    ActionInterval* inner_ = nullptr; // retained
};

} // namespace engine
