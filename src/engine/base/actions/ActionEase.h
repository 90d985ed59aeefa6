#pragma once

#include "engine/base/actions/ActionInterval.h"
#include "engine/base/objects/CreateObject.h"

namespace engine {

/// Wraps an interval action and bends its progress through an easing curve. The curve's ends
/// are passed through exactly, so the wrapped action still ends exactly where it would.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    ~ActionEase() override;

    ActionInterval* getInnerAction() const { return inner_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    ActionEase() = default;
    virtual float ease(float t) const = 0;

    /// create() of the concrete eases: null without an action.
    template <typename T>
    static T* createEase(ActionInterval* action) {
        return createObjectWith(new T(), [action](T& ease) { return ease.initWithAction(action); });
    }

private:
    ActionInterval* inner_ = nullptr; // retained
};

} // namespace engine
