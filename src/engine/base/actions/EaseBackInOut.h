#pragma once

#include "engine/base/actions/ActionEase.h"

namespace engine {

/// Pulls back at the start and overshoots at the end.
class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action) {
        return createEase<EaseBackInOut>(action);
    }
    EaseBackInOut* clone() const override { return create(getInnerAction()->clone()); }

protected:
    float ease(float t) const override;
};

} // namespace engine
