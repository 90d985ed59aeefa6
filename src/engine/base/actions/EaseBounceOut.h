#pragma once

#include "engine/base/actions/ActionEase.h"

namespace engine {

/// Bounces against the end like a dropped ball.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action) {
        return createEase<EaseBounceOut>(action);
    }
    EaseBounceOut* clone() const override { return create(getInnerAction()->clone()); }

protected:
    float ease(float t) const override;
};

} // namespace engine
